/*
 * Sends simulated touches to a key whose popup opens after a hold, and checks what runs, what is
 * shown and which feedback is recorded. The fixture puts the key into a window and runs the clock
 * by hand, so a hold is a touch followed by an advance of virtual time. Three records carry the
 * results: the count of the key's own action, the names of the items that ran, and the recorded
 * feedback. Touches use window coordinates, and a touch that began has to be ended, cancelled or
 * closed by the owner before the next one starts.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "app/preferences/UserDefaultsManager.hpp"
#include "app/quick-actions/KTQuickActionButton.hpp"
#include "app/quick-actions/tests/support/FeedbackRecorder.hpp"
#include "platform/foundation/Shared.hpp"
#include "platform/testing/Testing.hpp"
#include "platform/ui/Control.hpp"
#include "platform/ui/View.hpp"
#include "platform/ui/Window.hpp"

using quick_actions_testing::FeedbackRecorder;
using ui::Point;
using ui::TouchPhase;

namespace {

// A key at the bottom right of a keypad's rows, with three items above it.
class PopupKeyTest : public ::testing::Test {
  protected:
    // Members are built in this order and destroyed in reverse, so the temporary home and the
    // virtual clock exist before the settings and views made below them, and outlive them.
    varnel_testing::TempHome home;
    varnel_testing::VirtualTime time;
    std::shared_ptr<UserDefaultsManager> settings = UserDefaultsManager::makeFresh();
    // Takes the settings made on the line above, so it must stay declared after them.
    foundation::Shared<UserDefaultsManager>::Override scopedSettings{settings};
    FeedbackRecorder feedback;

    // The popup goes into the content view while the rows view below it is dimmed. Since they are
    // separate, the rows can fade to 0.1 while the popup stays fully opaque.
    std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>(ui::Rect{0, 0, 320, 568});
    std::shared_ptr<ui::View> content = ui::make<ui::View>(ui::Rect{0, 0, 320, 568});
    std::shared_ptr<ui::View> rows = ui::make<ui::View>(ui::Rect{0, 0, 320, 568});
    std::shared_ptr<KTQuickActionButton> key = KTQuickActionButton::make();
    std::vector<std::shared_ptr<KTQuickActionView>> items;
    // Names of the items in the order their handlers ran; it accumulates over several popups
    // within one test.
    std::vector<std::string> ran;
    int ownActions = 0;

    void SetUp() override {
        window->addSubview(content);
        content->addSubview(rows);
        key->setFrame({240, 400, 80, 60});
        rows->addSubview(key);
        key->setTargetForPopup(content);
        key->setDimmingView(rows);
        key->setIsPopupDisabled(false);
        key->addTarget(
            content, [this](ui::Control&) { ++ownActions; }, ui::touchUpInside);
        key->setImage(graphics::Image::systemImage("gearshape"), ui::stateNormal);
        for (std::string name : {"first", "second", "third"}) {
            auto item = KTQuickActionView::initWithImage(
                std::nullopt, [this, name](KTQuickActionView&) { ran.push_back(name); });
            item->setHintString("hint " + name);
            key->addAction(item);
            items.push_back(item);
        }
        // The three items differ on purpose: the second has haptics turned on, the third has no
        // hint, and the first keeps its defaults.
        items[1]->setDisableHaptic(false);
        items[2]->setHintString(std::nullopt);
    }

    // The key's frame is 80 by 60 at (240, 400) and its parents start at the origin, so the centre
    // is 240 + 40 and 400 + 30.
    Point keyCentre() const { return {280, 430}; }
    // The centre of an item as laid out (upwards: the last item sits on the key).
    Point itemCentre(std::size_t i) const {
        // Converted to window coordinates because touches are sent to the window. The result is
        // meaningful once the popup has been laid out, so call this after hold().
        const ui::Rect r = items[i]->convertRectTo(items[i]->bounds(), window.get());
        return {r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2};
    }
    // Leaves the finger down on the key. The popup opens somewhere between 0.35 s, where the tap
    // test still finds the timer running, and the 0.45 s used here.
    void hold() {
        window->sendTouch(TouchPhase::began, keyCentre());
        time.advance(0.45);
    }
};

TEST_F(PopupKeyTest, ATapRunsTheKeysOwnActionAndOpensNothing) {
    window->sendTouch(TouchPhase::began, keyCentre());
    // Just short of the hold time: the timer is still pending, so lifting the finger now counts as
    // a tap.
    time.advance(0.35);
    EXPECT_TRUE(key->isTimerRunning());
    window->sendTouch(TouchPhase::ended, keyCentre());
    EXPECT_EQ(ownActions, 1);
    EXPECT_TRUE(key->isPopupHidden());
    EXPECT_FALSE(key->isTimerRunning());
    EXPECT_TRUE(feedback.kinds().empty());
    EXPECT_TRUE(ran.empty());
}

TEST_F(PopupKeyTest, HoldingOpensThePopupOnceDimsTheRowsAndSuppressesTheKeysAction) {
    hold();
    EXPECT_FALSE(key->isPopupHidden());
    EXPECT_FALSE(key->isTimerRunning());
    EXPECT_EQ(feedback.kinds(), (std::vector<int>{15}));
    EXPECT_DOUBLE_EQ(rows->alpha(), 0.1);
    EXPECT_DOUBLE_EQ(key->popupView()->alpha(), 1);
    EXPECT_FALSE(key->backgroundImage(ui::stateHighlighted));
    // Holding on for another second must not open the popup again, which would add a second 15 to
    // the feedback.
    time.advance(1);
    EXPECT_EQ(feedback.kinds(), (std::vector<int>{15}));

    // Lifting the finger over no item runs nothing; the key's own action stays suppressed.
    window->sendTouch(TouchPhase::ended, keyCentre());
    EXPECT_EQ(ownActions, 0);
    EXPECT_TRUE(ran.empty());
    EXPECT_TRUE(key->isPopupHidden());
    EXPECT_DOUBLE_EQ(rows->alpha(), 1);
    EXPECT_TRUE(key->image(ui::stateNormal));

    // The suspended action is back for the next tap.
    window->tap(keyCentre());
    EXPECT_EQ(ownActions, 1);
}

TEST_F(PopupKeyTest, SlidingSelectsOnceAnItemChangesAndReleasingRunsThatItem) {
    hold();
    // Drops the feedback of the opening, so that the counts below come from sliding alone.
    feedback.clear();
    // Upwards the last item added lies next to the key.
    EXPECT_LT(itemCentre(0).y, itemCentre(1).y);
    // The key's top edge is at y 400, so the third item's centre has to lie less than 55 points
    // above it.
    EXPECT_LT(itemCentre(2).y, 400);
    EXPECT_GT(itemCentre(2).y, 400 - 55);

    window->sendTouch(TouchPhase::moved, itemCentre(2));
    EXPECT_EQ(key->popupTitle()->alpha(), 0); // the third item has no hint
    window->sendTouch(TouchPhase::moved, {itemCentre(2).x + 3, itemCentre(2).y - 3});
    window->sendTouch(TouchPhase::moved, itemCentre(1));
    // Three moves give two selections: entering the third item, then the second. The move by 3
    // points stays inside the third item and does not count.
    EXPECT_EQ(feedback.selections(), 2);
    EXPECT_EQ(key->popupTitle()->text(), "hint second");
    EXPECT_EQ(key->popupTitle()->alpha(), 1);
    EXPECT_TRUE(items[1]->isHighlighted());
    EXPECT_FALSE(items[2]->isHighlighted());

    window->sendTouch(TouchPhase::ended, itemCentre(1));
    EXPECT_EQ(ran, (std::vector<std::string>{"second"}));
    // The sound comes from the second item, the one with haptics turned on.
    EXPECT_EQ(feedback.sounds(), (std::vector<std::uint32_t>{1520}));
    EXPECT_EQ(ownActions, 0);
    EXPECT_FALSE(items[1]->isHighlighted());

    // The next popup: touching the item selected last plays no selection feedback.
    feedback.clear();
    hold();
    // The last selection outlives the closed popup, so entering the second item again is no
    // change.
    window->sendTouch(TouchPhase::moved, itemCentre(1));
    EXPECT_EQ(feedback.kinds(), (std::vector<int>{15}));
    EXPECT_EQ(feedback.selections(), 0);
    window->sendTouch(TouchPhase::moved, itemCentre(0));
    window->sendTouch(TouchPhase::ended, itemCentre(0));
    EXPECT_EQ(ran, (std::vector<std::string>{"second", "first"}));
    EXPECT_TRUE(feedback.sounds().empty()); // the first item runs silently
}

TEST_F(PopupKeyTest, ACancelledTouchOrTheOwnerClosingRunsNoItem) {
    hold();
    window->sendTouch(TouchPhase::moved, itemCentre(0));
    // The finger is over an item here, yet a cancelled touch must not count as a release on it.
    window->sendTouch(TouchPhase::cancelled, itemCentre(0));
    EXPECT_TRUE(ran.empty());
    EXPECT_TRUE(key->isPopupHidden());
    EXPECT_DOUBLE_EQ(rows->alpha(), 1);

    hold();
    window->sendTouch(TouchPhase::moved, itemCentre(1));
    // The owner closes the popup while the finger is still down; the release that follows must
    // find no item to run.
    key->hidePopup();
    EXPECT_TRUE(ran.empty());
    EXPECT_TRUE(key->isPopupHidden());
    EXPECT_FALSE(key->isTimerRunning());
    EXPECT_FALSE(items[1]->isHighlighted());
    window->sendTouch(TouchPhase::ended, itemCentre(1));
    EXPECT_TRUE(ran.empty());

    // Neither way of closing may leave the key's own action suspended.
    window->tap(keyCentre());
    EXPECT_EQ(ownActions, 1);
}

TEST_F(PopupKeyTest, ADownwardPopupReversesItsItemsOnceAndRoundsItsOuterEdge) {
    key->setShowPopupAtBottom(true);
    // Drops the built popup so that the next hold builds it in the new direction.
    key->setPopupView(nullptr);
    hold();
    EXPECT_TRUE(key->isPopupReversed());
    const auto& arranged = key->popupStackView()->arrangedSubviews();
    EXPECT_EQ(arranged.front(), items[2]);
    EXPECT_EQ(arranged.back(), items[0]);
    // The last item added still lies next to the key, now below it.
    EXPECT_GT(itemCentre(2).y, 460);
    // The key ends at y 460, which is 400 + 60. The stack runs from top to bottom, so the third
    // item has to come first to lie next to the key.
    EXPECT_LT(itemCentre(2).y, itemCentre(0).y);
    EXPECT_TRUE(items[0]->borderAtTop());
    // The first item is now farthest from the key, so it carries the rounded lower corners while
    // the middle item stays square.
    EXPECT_EQ(items[0]->layer().cornerRadius(), KTQuickActionButton::cornerRadius);
    EXPECT_EQ(items[0]->layer().maskedCorners(),
              unsigned(graphics::minXMaxYCorner | graphics::maxXMaxYCorner));
    EXPECT_EQ(items[1]->layer().cornerRadius(), 0);
    window->sendTouch(TouchPhase::ended, keyCentre());

    // A rebuild in the same direction does not reverse them back; turning upwards does.
    key->setPopupView(nullptr);
    hold();
    window->sendTouch(TouchPhase::ended, keyCentre());
    // Reversing on every rebuild would put the first item back at the front here.
    EXPECT_EQ(key->popupStackView()->arrangedSubviews().front(), items[2]);
    key->setShowPopupAtBottom(false);
    key->setPopupView(nullptr);
    hold();
    window->sendTouch(TouchPhase::ended, keyCentre());
    EXPECT_FALSE(key->isPopupReversed());
    EXPECT_EQ(key->popupStackView()->arrangedSubviews().front(), items[0]);
}

TEST_F(PopupKeyTest, ADisabledPopupKeyIsAPlainKey) {
    key->setIsPopupDisabled(true);
    // With the popup disabled the same hold starts no timer, so the release still runs the key's
    // own action.
    hold();
    EXPECT_TRUE(key->isPopupHidden());
    EXPECT_FALSE(key->isTimerRunning());
    window->sendTouch(TouchPhase::ended, keyCentre());
    EXPECT_EQ(ownActions, 1);
    EXPECT_TRUE(feedback.kinds().empty());
}

} // namespace
