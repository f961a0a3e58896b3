/*
 * Builds search entries from saved conversions: records are filtered, put newest first, then
 * turned one by one into an entry whose description spells out the sum. The number formatting is
 * done here too, without regard to locale.
 */
#include "app/bookmarks/QuondelSearchEntries.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "app/bookmarks/QuondelNewestFirst.hpp"

bool isSearchIndexed(const QuondelTapeItem& item) {
    return !item.isDeleted && !item.isPrivate && !item.title.empty();
}

search_index::SearchableItem makeSearchableItem(const QuondelTapeItem& item) {
    search_index::SearchableItem entry;
    // The currency is part of the identifier, so changing a record's input currency gives it a new
    // entry rather than altering the old one.
    entry.uniqueIdentifier = item.inputCurrency + "?" + item.uuid;
    entry.domainIdentifier = kQuondelSearchDomain;
    auto& attributes = entry.attributeSet;
    attributes.contentType = search_index::kContentTypeJSON;
    attributes.title = item.title;
    // For 2 BTC at a rate of 40000 into USD this reads "2.0 BTC = 80000.0 USD".
    attributes.contentDescription = doubleDescription(item.inputValue) + " " + item.inputCurrency + " = " +
                                    doubleDescription(item.inputValue * item.conversionRate) + " " +
                                    item.outputCurrency;
    attributes.keywords = {"Varnel", item.title};
    return entry;
}

std::vector<search_index::SearchableItem> makeSearchableItems(const std::vector<QuondelTapeItem>& items) {
    std::vector<QuondelTapeItem> kept;
    std::copy_if(items.begin(), items.end(), std::back_inserter(kept), isSearchIndexed);
    sortNewestFirst(kept);
    std::vector<search_index::SearchableItem> entries;
    entries.reserve(kept.size());
    for (const auto& item : kept)
        entries.push_back(makeSearchableItem(item));
    return entries;
}

std::string doubleDescription(double value) {
    char buffer[64];
    const double magnitude = std::fabs(value);
    // Zero stays in fixed form and gives "0.0". Very large values must take the exponent form,
    // since 1e300 written out would not fit the buffer.
    const bool exponent = std::isfinite(value) && value != 0 && (magnitude < 1e-4 || magnitude >= 1e16);
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value,
                                exponent ? std::chars_format::scientific : std::chars_format::fixed);
    std::string text(buffer, result.ptr);
    // Infinities and NaN are left without ".0".
    if (std::isfinite(value) && !exponent && text.find('.') == std::string::npos) text += ".0";
    return text;
}
