/*
 * Checks the strip of detected amounts and its cells: which cell is marked, what a pick does and
 * in which order, and where a cell's colours and text size come from. The fixture holds one list
 * and three amounts. A test hands over the amounts, sets the selected id and lays the list out
 * before it asks for cells. The selection is kept as an amount's id, while picks arrive as an
 * index.
 */
#include <gtest/gtest.h>

#include "app/detected-numbers/DetectedNumbersView.hpp"
#include "app/detected-numbers/NumberCell.hpp"
#include "app/preferences/ThemeManager.hpp"
#include "app/scanner/tests/support/ScannerTestSupport.hpp"

using scanner_testing::ScannerTest;

namespace {

// Keeps the picked indexes in order; during runs inside the callback, so a test can look at the
// list while the pick is still under way.
struct Picks : DetectedNumbersViewDelegate {
    std::vector<int> indexes;
    std::function<void()> during;
    void didSelectDetectedNumber(int index) override {
        indexes.push_back(index);
        if (during) during();
    }
};

// The same text fills both text arguments, so nullopt makes an amount without either, as the empty
// cell case needs.
DetectedCurrencyObject amount(double number, std::optional<std::string> text) {
    return DetectedCurrencyObject(number, text, text, std::nullopt, std::nullopt, std::nullopt, 0.9f);
}

class NumberListTest : public ScannerTest {
  protected:
    std::shared_ptr<DetectedNumbersView> list = DetectedNumbersView::make(ui::Rect{0, 0, 320, 56});
    std::vector<DetectedCurrencyObject> amounts{amount(12.99, "12.99"), amount(1299, "1299"),
                                                amount(7, std::nullopt)};

    void layout() { list->layoutIfNeeded(); }
    // Null when the collection view has no such cell or it is of another type; selection() counts
    // that as not selected.
    std::shared_ptr<NumberCell> cell(int item) {
        return std::dynamic_pointer_cast<NumberCell>(list->collectionView()->cellForItem({0, item}));
    }
    // An item counts as selected only if the cell's flag and its border of width 1 agree, so a
    // cell that updates just one of the two reads as false.
    std::vector<bool> selection() {
        std::vector<bool> out;
        for (int i = 0; i < 3; ++i)
            out.push_back(cell(i) && cell(i)->isSelected() &&
                          cell(i)->container()->layer().borderWidth() == 1);
        return out;
    }
};

} // namespace

TEST_F(NumberListTest, ShowsEachAmountsTextAndMarksTheSelectedOne) {
    layout();
    EXPECT_EQ(list->collectionView()->numberOfItems(0), 0); // an empty strip still has its lines
    EXPECT_EQ(list->dividerView()->frame().height(), 1);
    EXPECT_EQ(list->dividerViewTop()->frame().origin.y, 0);

    list->setTableObjectArray(amounts);
    list->setSelectedUUID(amounts[1].id());
    layout();
    ASSERT_EQ(list->collectionView()->numberOfItems(0), 3);
    EXPECT_EQ(cell(0)->numberLbl()->text(), "12.99");
    EXPECT_EQ(cell(2)->numberLbl()->text(), ""); // no formatted text: an empty cell
    EXPECT_EQ(selection(), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(cell(1)->container()->layer().borderColor(), ThemeManager::tintColor());
    EXPECT_GT(cell(1)->frame().width(), cell(2)->frame().width()); // cells size to their text

    list->setSelectedUUID("not-in-the-list");
    layout();
    EXPECT_EQ(selection(), (std::vector<bool>{false, false, false}));
}

TEST_F(NumberListTest, APickTellsTheDelegateFirstThenMarksThePick) {
    auto picks = std::make_shared<Picks>();
    list->setDelegate(picks);
    list->setTableObjectArray(amounts);
    list->setSelectedUUID(amounts[0].id());
    layout();
    // While the delegate hears of item 2 the list must still name item 0; the new id is checked
    // after the call.
    picks->during = [&] { EXPECT_EQ(list->selectedUUID(), amounts[0].id()); };
    list->collectionView()->delegate()->didSelectItem(*list->collectionView(), {0, 2});
    layout();
    EXPECT_EQ(picks->indexes, std::vector<int>{2});
    EXPECT_EQ(feedback->kinds, std::vector<int>{0});
    EXPECT_EQ(list->selectedUUID(), amounts[2].id());
    EXPECT_EQ(selection(), (std::vector<bool>{false, false, true}));

    // Without a delegate a pick still marks the amount and plays the tap.
    picks.reset();
    // Calls the list's own method with a plain index. The second 0 below is this pick's tap, added
    // to the one already recorded.
    list->didSelectItem(1);
    EXPECT_EQ(list->selectedUUID(), amounts[1].id());
    EXPECT_EQ(feedback->kinds, (std::vector<int>{0, 0}));
}

TEST_F(NumberListTest, CellColoursAndTextSizeFollowThePlace) {
    // The theme is set before each cell is made, since the colour is checked on fresh cells: mode
    // 1 is light, 0 is dark.
    settings->setThemeModeSelected(1);
    EXPECT_EQ(NumberCell::make()->container()->backgroundColor(), ThemeManager::backgroundColor());
    settings->setThemeModeSelected(0);
    EXPECT_EQ(NumberCell::make()->container()->backgroundColor(), ThemeManager::secondaryBackgroundColor());
    settings->writeBothWithoutStamp(foundation::PropertyValue(true), "isAccessFromSafariExtension");
    const auto extension = NumberCell::make();
    EXPECT_TRUE(extension->fromExtension());
    EXPECT_NE(extension->container()->backgroundColor(), ThemeManager::secondaryBackgroundColor());

    // The font is asked for again after each device change. Comparing the ratio, 22 / 14 or about
    // 1.57, leaves out any factor common to both sizes.
    device::setCurrent(*device::profileNamed("iPhone SE (1st generation)"));
    const double phone = NumberCell::numberFont().pointSize;
    device::setCurrent(*device::profileNamed("iPad Pro (12.9-inch) (6th generation)"));
    const double pad = NumberCell::numberFont().pointSize;
    EXPECT_NEAR(pad / phone, 22.0 / 14.0, 1e-9);
}
