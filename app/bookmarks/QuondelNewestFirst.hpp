#pragma once
// The order of saved conversions everywhere: newest `created_date` first, records of equal dates
// in the order they came.
#include <algorithm>
#include <vector>

#include "app/bookmarks/QuondelTapeItem.hpp"

inline void sortNewestFirst(std::vector<QuondelTapeItem>& items) {
    // Records mostly come oldest first with distinct dates; turning those round is enough.
    const bool ascending = std::adjacent_find(items.begin(), items.end(), [](const auto& a, const auto& b) {
                               return !(a.created_date < b.created_date);
                           }) == items.end();
    if (ascending) {
        std::reverse(items.begin(), items.end());
        return;
    }
    std::stable_sort(items.begin(), items.end(), [](const QuondelTapeItem& a, const QuondelTapeItem& b) {
        return a.created_date > b.created_date;
    });
}

// The same order for records that come the last inserted first.
inline void sortNewestFirstFromLastInserted(std::vector<QuondelTapeItem>& items) {
    // Records mostly come with distinct dates, newest first already.
    const bool descending = std::adjacent_find(items.begin(), items.end(), [](const auto& a, const auto& b) {
                                return !(a.created_date > b.created_date);
                            }) == items.end();
    if (descending) return;
    std::reverse(items.begin(), items.end());
    sortNewestFirst(items);
}
