#pragma once
// The search-index entries of saved conversions: one per titled, non-private, live record, found
// by its title and the app's name.
#include <string>
#include <vector>

#include "app/bookmarks/QuondelTapeItem.hpp"
#include "platform/search-index/SearchableItem.hpp"

inline constexpr const char* kQuondelSearchDomain = "com.halvenworks.quondel";

// True for a record that gets an entry: not deleted, not private, with a title (blanks count).
bool isSearchIndexed(const QuondelTapeItem& item);
// The entry of a record: "<inputCurrency>?<uuid>", JSON content, its title, "<value> <input> =
// <value × rate> <output>", and the keywords "Varnel" and the title.
search_index::SearchableItem makeSearchableItem(const QuondelTapeItem& item);
// Entries for the records that qualify, newest first (equal dates keep their order).
std::vector<search_index::SearchableItem> makeSearchableItems(const std::vector<QuondelTapeItem>& items);

// A number as a 64-bit float's plain text: the shortest decimal that reads back to the same value,
// ".0" after a whole number (90 gives "90.0"), exponent form below 1e-4 and from 1e16 on.
std::string doubleDescription(double value);
