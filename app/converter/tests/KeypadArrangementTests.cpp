/*
 * Checks how a saved key order becomes the six keypad rows. An order is a flat list of ids; slot()
 * turns a position into row and column, placements() pairs the usable ids with their slots, and
 * arrange() moves those keys within the rows it is given. Unusable entries must neither lose nor
 * double a key.
 */
#include <gtest/gtest.h>

#include "app/converter/KeypadArrangement.hpp"
#include "app/preferences/SharedConstants.hpp"

namespace {

using Rows = KeypadArrangement::Rows;
using Ids = std::vector<std::string>;

TEST(KeypadArrangement, TheDefaultOrderGivesTheSixRows) {
    const Rows expected = {Ids{"ac", "swap", "bckspace"}, Ids{"7", "8", "9", "÷"},
                           Ids{"4", "5", "6", "×"},       Ids{"1", "2", "3", "−"},
                           Ids{"0", ".", "%", "+"},       Ids{"a_setting", "a_more", "a_history", "a_eqlto"}};
    EXPECT_EQ(KeypadArrangement::defaultRows(), expected);
    EXPECT_EQ(KeypadArrangement::arrange(expected, defaultBasicKeypadOrder()), expected);
}

TEST(KeypadArrangement, PositionsMapToRowsOfThreeThenFour) {
    struct Case {
        std::size_t position;
        std::optional<KeypadArrangement::Slot> slot;
    };
    // Row 0 takes positions 0 to 2; from 3 on, p lies in row 1 + (p - 3) / 4, column (p - 3) % 4.
    // So 14 gives 11 / 4 = 2 and remainder 3: row 3, column 3. Position 23 is the first past the
    // end.
    const Case cases[] = {{0, {{0, 0}}},  {2, {{0, 2}}},  {3, {{1, 0}}},     {6, {{1, 3}}},
                          {7, {{2, 0}}},  {11, {{3, 0}}}, {14, {{3, 3}}},    {15, {{4, 0}}},
                          {19, {{5, 0}}}, {22, {{5, 3}}}, {23, std::nullopt}};
    for (const Case& c : cases)
        EXPECT_EQ(KeypadArrangement::slot(c.position), c.slot) << c.position;
    EXPECT_TRUE(KeypadArrangement::opensDownwards(3));
    EXPECT_FALSE(KeypadArrangement::opensDownwards(4));
}

TEST(KeypadArrangement, AFunctionKeyMovedUpSwapsPlacesWithTheKeyThere) {
    Ids order = defaultBasicKeypadOrder();
    std::swap(order[0], order[19]); // the settings key to the top left, all clear to the bottom
    const Rows rows = KeypadArrangement::arrange(KeypadArrangement::defaultRows(), order);
    EXPECT_EQ(rows[0], (Ids{"a_setting", "swap", "bckspace"}));
    EXPECT_EQ(rows[5], (Ids{"ac", "a_more", "a_history", "a_eqlto"}));
    const auto placements = KeypadArrangement::placements(order);
    EXPECT_EQ(placements.front(), (KeypadArrangement::Placement{"a_setting", {0, 0}}));
}

TEST(KeypadArrangement, OnlyTheFirst23KnownFirstOccurrencesArePlaced) {
    Ids order = defaultBasicKeypadOrder();
    order.push_back("7"); // position 23: ignored
    order.push_back("bogus");
    EXPECT_EQ(KeypadArrangement::placements(order).size(), 23u);
    EXPECT_EQ(KeypadArrangement::arrange(KeypadArrangement::defaultRows(), order),
              KeypadArrangement::defaultRows());

    // An unknown id and a repeated one take their positions but place nothing; the keys they
    // displace stay where they were.
    Ids odd = defaultBasicKeypadOrder();
    // These two replace "7" and "8". Of 23 entries 21 can be placed: "bogus" is unknown, and "ac"
    // already has position 0.
    odd[3] = "bogus";
    odd[4] = "ac";
    const auto placements = KeypadArrangement::placements(odd);
    EXPECT_EQ(placements.size(), 21u);
    const Rows rows = KeypadArrangement::arrange(KeypadArrangement::defaultRows(), odd);
    EXPECT_EQ(rows[0], (Ids{"ac", "swap", "bckspace"}));
    EXPECT_EQ(rows[1], (Ids{"7", "8", "9", "÷"}));
    std::size_t keys = 0;
    for (const auto& row : rows)
        keys += row.size();
    EXPECT_EQ(keys, 23u);
}

TEST(KeypadArrangement, AShortOrderMovesOnlyTheKeysItNames) {
    // The ASCII "-" is not the keypad's "−", so it uses up position 1 and moves nothing. "+" goes
    // in at index 0 and "a_eqlto" at index 2, pushing "swap" and "bckspace" right. Row 0 grows to
    // five keys while rows 4 and 5 shrink to three.
    const Rows rows = KeypadArrangement::arrange(KeypadArrangement::defaultRows(), {"+", "-", "a_eqlto"});
    EXPECT_EQ(rows[0], (Ids{"+", "ac", "a_eqlto", "swap", "bckspace"}));
    EXPECT_EQ(rows[4], (Ids{"0", ".", "%"}));
    EXPECT_EQ(rows[5], (Ids{"a_setting", "a_more", "a_history"}));
}

} // namespace
