/*
 * Drives the keypad screen by calling its gesture, segment and reset handlers directly, then
 * compares the order it shows with the order in the settings. The basic and the widget keypad each
 * have a stored order, and the selected segment decides which one is shown, edited and reset.
 * Observers of the theme mode stand in for the other screens that must refresh.
 */
#include <memory>
#include <string>
#include <vector>

#include "app/preferences/SharedConstants.hpp"
#include "app/preferences/ThemeManager.hpp"
#include "app/preferences/UserDefaultsManager.hpp"
#include "app/settings/KBCell.hpp"
#include "app/settings/KBReorderVC.hpp"
#include "app/settings/tests/support/SettingsTestSupport.hpp"

using settings_testing::SettingsTest;

namespace {

class KBReorderTest : public SettingsTest {
  protected:
    std::shared_ptr<KBReorderVC> vc = std::make_shared<KBReorderVC>();
    // The screen is open before a test body runs, so orders that a test stores itself are brought
    // in through segment().
    void SetUp() override { open(vc); }

    // A missing cell gives a point at -1, -1 instead of a null dereference.
    ui::Point centreOf(int item) {
        auto cell = vc->collectionView()->cellForItem({0, item});
        return cell ? cell->frame().center() : ui::Point{-1, -1};
    }
    std::string title(int item) {
        auto cell = std::dynamic_pointer_cast<KBCell>(vc->collectionView()->cellForItem({0, item}));
        return cell ? cell->keyBtn()->title(ui::stateNormal).value_or("") : "";
    }
    // Sets the index and then calls the handler by hand; the single feedback counted after one
    // call shows that the handler ran once.
    void segment(int index) {
        vc->segementColontrol()->setSelectedSegmentIndex(index);
        vc->segmentControlValueShanged();
        settle();
    }
};

} // namespace

TEST_F(KBReorderTest, DraggingAKeyStoresTheNewOrder) {
    ASSERT_EQ(vc->tableArray(), defaultBasicKeypadOrder());
    EXPECT_EQ(title(0), "AC");
    EXPECT_EQ(title(3), "7");
    // 3 wide keys on top, then four to a row.
    EXPECT_GT(vc->collectionView()->cellForItem({0, 0})->frame().width(),
              vc->collectionView()->cellForItem({0, 3})->frame().width());

    vc->handleLongGesture(ui::GestureState::began, centreOf(3));
    ASSERT_TRUE(vc->currentDragIndexpath());
    vc->handleLongGesture(ui::GestureState::changed, centreOf(0));
    vc->handleLongGesture(ui::GestureState::ended, centreOf(0));
    settle();
    // A drop moves the key and does not swap it: 7 leaves index 3 for index 0, and the three keys
    // before it each shift one place right.
    auto expected = defaultBasicKeypadOrder();
    expected.erase(expected.begin() + 3);
    expected.insert(expected.begin(), "7");
    EXPECT_EQ(vc->tableArray(), expected);
    EXPECT_EQ(settings->storedBasicKeypadOrder(), expected);
    EXPECT_FALSE(vc->currentDragIndexpath());
    EXPECT_EQ(vc->resetButton()->titleColor(ui::stateNormal), ThemeManager::tintColor())
        << "off its defaults";

    // A press on empty space lifts nothing; a cancelled drag moves nothing.
    vc->handleLongGesture(ui::GestureState::began, {-50, -50});
    EXPECT_FALSE(vc->currentDragIndexpath());
    vc->handleLongGesture(ui::GestureState::began, centreOf(1));
    vc->handleLongGesture(ui::GestureState::changed, centreOf(5));
    vc->handleLongGesture(ui::GestureState::cancelled, centreOf(5));
    // The order is still the one from the first drag, so cancelling undoes just the drag in
    // progress.
    EXPECT_EQ(vc->tableArray(), expected);
}

TEST_F(KBReorderTest, SegmentsEditTheirOwnOrderAndRestoreDefaultsResetsOnlyTheShownOne) {
    // Both orders are made to differ from their defaults, and in different places, so a reset of
    // the wrong one would show.
    auto basic = defaultBasicKeypadOrder();
    std::swap(basic[0], basic[1]);
    settings->setStoredBasicKeypadOrder(basic);
    auto compact = defaultWidgetKeypadOrder();
    std::swap(compact[3], compact[4]);
    UserDefaultsManager::setStoredWidgetKeypadOrder(compact);
    settings->setFontScaleFactor(2);

    feedback->kinds.clear();
    segment(1);
    EXPECT_EQ(vc->tableArray(), compact);
    EXPECT_EQ(feedback->kinds, std::vector<int>{0});
    EXPECT_EQ(title(14), "bkmrk");

    int pokes = 0;
    auto token = settings->observe(UserDefaultsManager::Property::themeModeSelected, [&] { ++pokes; });
    vc->resetBtnTapped();
    EXPECT_EQ(UserDefaultsManager::storedWidgetKeypadOrder(), defaultWidgetKeypadOrder());
    EXPECT_EQ(settings->storedBasicKeypadOrder(), basic) << "the basic order is not shown, so it stays";
    EXPECT_EQ(settings->fontScaleFactor(), 0);
    // The reset changes both the order and the text size but announces a single theme change.
    EXPECT_EQ(pokes, 1);
    EXPECT_EQ(feedback->kinds.back(), 0);
    // The button is dimmed although the basic order is still changed, because it judges the order
    // on show.
    EXPECT_EQ(vc->resetButton()->titleColor(ui::stateNormal),
              ThemeManager::tintColor().withAlphaComponent(0.2));

    segment(0);
    EXPECT_EQ(vc->tableArray(), basic);
    EXPECT_EQ(vc->resetButton()->titleColor(ui::stateNormal), ThemeManager::tintColor());
}

TEST_F(KBReorderTest, TheStepperSetsTheTextSizeAndRefreshesEveryScreen) {
    int pokes = 0;
    auto token = settings->observe(UserDefaultsManager::Property::themeModeSelected, [&] { ++pokes; });
    auto stepper = vc->textSizeStepper();
    stepper->increaseBtnTapped();
    EXPECT_EQ(settings->fontScaleFactor(), 1);
    // A lower bound, so the test does not fix how many refreshes one step causes.
    EXPECT_GE(pokes, 1);
    stepper->decreaseBtnTapped();
    stepper->decreaseBtnTapped();
    // One step up and two down go 1, 0, -1, so the factor may fall below its default of 0.
    EXPECT_EQ(settings->fontScaleFactor(), -1);
}
