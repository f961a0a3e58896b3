#pragma once
// Where the keypad's keys go for a stored order: 23 keys with fixed ids in six rows (3, then five
// rows of 4). Position p of the order names the key at row and index of p; positions past 23 are
// ignored, ids that name no key are skipped, and an id seen before is skipped too (it keeps its
// first place). A key the order does not name stays where it was.
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class KeypadArrangement {
  public:
    KeypadArrangement() = delete;

    static constexpr std::size_t keyCount = 23;
    static constexpr std::size_t rowCount = 6;
    using Rows = std::array<std::vector<std::string>, rowCount>;

    // The 23 key ids, in the default order.
    static const std::vector<std::string>& keyIds();
    static bool isKeyId(std::string_view id);
    // The four function keys: settings, custom actions, view and equal.
    static bool isFunctionKey(std::string_view id);

    struct Slot {
        std::size_t row = 0; // 0 is the top row
        std::size_t index = 0;
        bool operator==(const Slot&) const = default;
    };
    // The slot of order position p; none from 23 on.
    static std::optional<Slot> slot(std::size_t position);
    // Function keys in the top four rows open their popup below themselves.
    static bool opensDownwards(std::size_t row) { return row < 4; }

    // The rows of the default order.
    static Rows defaultRows();

    struct Placement {
        std::string id;
        Slot slot;
        bool operator==(const Placement&) const = default;
    };
    // The keys the order places, in order: known ids, first occurrences, positions below 23.
    static std::vector<Placement> placements(const std::vector<std::string>& order);
    // `rows` after placing each key of the order: taken out of its row and inserted at its index
    // (at the row's end when the row is shorter).
    static Rows arrange(Rows rows, const std::vector<std::string>& order);
};
