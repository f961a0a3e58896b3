/*
 * Turns a stored key order into key positions on the keypad and rebuilds the rows from them. Each
 * order position maps to a fixed row and index, invalid and repeated ids are filtered out, and
 * arrange() then moves the remaining keys one at a time through its own copy of the rows.
 */
#include "app/converter/KeypadArrangement.hpp"

#include <algorithm>
#include <set>

#include "app/preferences/SharedConstants.hpp"

namespace {

// Entry r is the position of row r's first key. The extra last entry ends the last row and must
// equal keyCount. Position 8 is below 11 but not below 7, so it gives row 2, index 8 - 7 = 1.
constexpr std::size_t rowStarts[KeypadArrangement::rowCount + 1] = {0, 3, 7, 11, 15, 19, 23};

} // namespace

const std::vector<std::string>& KeypadArrangement::keyIds() {
    return defaultBasicKeypadOrder();
}

bool KeypadArrangement::isKeyId(std::string_view id) {
    const auto& ids = keyIds();
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

bool KeypadArrangement::isFunctionKey(std::string_view id) {
    return id == "a_setting" || id == "a_more" || id == "a_history" || id == "a_eqlto";
}

std::optional<KeypadArrangement::Slot> KeypadArrangement::slot(std::size_t position) {
    for (std::size_t row = 0; row < rowCount; ++row)
        if (position < rowStarts[row + 1]) return Slot{row, position - rowStarts[row]};
    return std::nullopt;
}

KeypadArrangement::Rows KeypadArrangement::defaultRows() {
    Rows rows;
    const auto& ids = keyIds();
    for (std::size_t p = 0; p < ids.size(); ++p)
        rows[slot(p)->row].push_back(ids[p]);
    return rows;
}

std::vector<KeypadArrangement::Placement>
KeypadArrangement::placements(const std::vector<std::string>& order) {
    std::vector<Placement> result;
    std::set<std::string, std::less<>> seen;
    for (std::size_t p = 0; p < order.size() && p < keyCount; ++p) {
        const std::string& id = order[p];
        if (!isKeyId(id) || !seen.insert(id).second) continue;
        // The slot follows p, not the number of results: after one skipped id at position 0, the
        // next key still goes to index 1. As p is below keyCount, slot(p) has a value.
        result.push_back({id, *slot(p)});
    }
    return result;
}

KeypadArrangement::Rows KeypadArrangement::arrange(Rows rows, const std::vector<std::string>& order) {
    for (const Placement& placement : placements(order)) {
        // The key is removed before the row's size is read, because it may leave this same row and
        // shorten it; a stale size could put the insert past the end.
        for (auto& row : rows)
            row.erase(std::remove(row.begin(), row.end(), placement.id), row.end());
        auto& row = rows[placement.slot.row];
        const std::size_t index = std::min(placement.slot.index, row.size());
        row.insert(row.begin() + static_cast<std::ptrdiff_t>(index), placement.id);
    }
    return rows;
}
