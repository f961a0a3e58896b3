#pragma once
// A row (or item) in a section of a table or collection view.
#include <compare>

namespace ui {

struct IndexPath {
    int section = 0;
    int row = 0; // also the item of collection views
    int item() const { return row; }
    auto operator<=>(const IndexPath&) const = default;
};

} // namespace ui
