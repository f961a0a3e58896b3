/*
 * Checks how an alert lays out its actions, draws lines between them, and orders feedback,
 * dismissal and closures, on a phone and on a pad. Each test picks a device with show, fills the
 * alert through add, and calls present, which also lets the opening animation finish. Closures
 * append their titles to ran and played feedback is recorded, so a test can tell what happened and
 * in which order. Time is virtual: whatever is checked before the next advance must have happened
 * at once.
 */
#include <gtest/gtest.h>

#include "app/interface-kit/HKAlertController.hpp"
#include "app/interface-kit/HKAlertGroupDividerView.hpp"
#include "app/interface-kit/tests/support/FreshSettings.hpp"
#include "app/interface-kit/tests/support/KindRecorder.hpp"
#include "app/interface-kit/tests/support/PresenterWindow.hpp"
#include "app/preferences/ThemeManager.hpp"
#include "platform/device/DeviceProfile.hpp"
#include "platform/ui/Application.hpp"
#include "platform/ui/Window.hpp"

using graphics::Color;

namespace {

// Members are constructed in declaration order, so virtual time and fresh settings are in place
// before the alert is made. Tests that need another title, message or header replace alert before
// adding actions.
struct AlertTest : ::testing::Test, PresenterWindow {
    // Adds to whatever alert points to at the time of the call. The closure holds its own copy of
    // the title, so ran lists titles in the order the closures ran.
    std::shared_ptr<HKAlertAction> add(const std::string& title, HKAlertActionStyle style,
                                       bool immediate = false) {
        auto action = HKAlertAction::make(title, style, immediate, [this, title] { ran.push_back(title); });
        alert->addAction(action);
        return action;
    }
    void present() {
        HKAlertController::presentAlert(alert, *presenter, presenter->view());
        time.advance(1);
    }

    varnel_testing::VirtualTime time;
    FreshSettings settings;
    RecordedFeedback feedback;
    std::shared_ptr<HKAlertController> alert = HKAlertController::make("Share", "Pick one", nullptr);
    std::vector<std::string> ran;
};

} // namespace

TEST_F(AlertTest, ActionsJoinTheirGroupsAndTheSheetSitsAtTheBottom) {
    show("iPhone 14");
    add("Copy", HKAlertActionStyle::defaultStyle);
    alert->addGroupDivider(HKAlertGroupDividerView::make());
    add("Paste", HKAlertActionStyle::defaultStyle);
    auto cancel = add("Cancel", HKAlertActionStyle::cancel);
    EXPECT_EQ(alert->cancelAction(), cancel);
    // Title, message, Copy, divider, Paste.
    EXPECT_EQ(alert->alertTopActionStackView()->arrangedSubviews().size(), 5u);
    // Cancel is alone in the bottom stack although it was added last, after the divider: its style
    // decides the stack.
    EXPECT_EQ(alert->alertBottomActionStackView()->arrangedSubviews().size(), 1u);
    present();
    // Presenting plays one feedback of its own, which is why later tests clear the record before
    // they tap.
    EXPECT_EQ(feedback.kinds(), (std::vector<int>{8}));
    // A null target converts to window coordinates, so the edges can be compared with the screen
    // size.
    const graphics::Rect sheet =
        alert->alertContainerView()->convertRectTo(alert->alertContainerView()->bounds(), nullptr);
    EXPECT_EQ(sheet.minX(), 10);
    EXPECT_EQ(sheet.width(), 390 - 20);
    // The screen is 844 high with a bottom inset of 34, and the margin is 10, so the sheet ends at
    // 800.
    EXPECT_EQ(sheet.maxY(), 844 - 34 - 10);
    // Title, message, Copy, divider, Paste and Cancel add up to 246, which puts the top edge at
    // 800 - 246 = 554.
    EXPECT_EQ(sheet.height(), 40 + 35 + 55 + 6 + 55 + 55);
    EXPECT_EQ(alert->alertContainerView()->layer().cornerRadius(), 14);
    EXPECT_EQ(cancel->titleColor(ui::stateNormal), ThemeManager::tintColor());
}

// Two rules meet here: a destructive action has a clear border whatever follows it, and a plain
// one loses its line when the action below is destructive. Keep stands above Erase and is clear;
// Share has nothing below it and keeps its colour.
TEST_F(AlertTest, NoLineSeparatesAnActionFromADestructiveOneBelowIt) {
    show("iPhone 14");
    auto first = add("Delete", HKAlertActionStyle::destructive);
    auto second = add("Delete all", HKAlertActionStyle::destructive);
    auto plain = add("Keep", HKAlertActionStyle::defaultStyle);
    auto third = add("Erase", HKAlertActionStyle::destructive);
    auto last = add("Share", HKAlertActionStyle::defaultStyle);
    present();
    const Color clear{0, 0, 0, 0};
    EXPECT_EQ(first->borderView()->backgroundColor(), clear);
    EXPECT_EQ(second->borderView()->backgroundColor(), clear);
    EXPECT_EQ(plain->borderView()->backgroundColor(), clear);
    EXPECT_EQ(third->borderView()->backgroundColor(), clear);
    EXPECT_EQ(last->borderView()->backgroundColor(), ThemeManager::elevatedBackgroundColor());
    EXPECT_EQ(first->backgroundColor(), (Color{1, 0.22, 0.22, 1}));
    EXPECT_EQ(first->titleColor(ui::stateNormal), (Color{1, 1, 1, 1}));
    EXPECT_EQ(alert->alertTitleLabel()->textColor(), last->titleColor(ui::stateNormal));
}

TEST_F(AlertTest, ActionsPlayTheirFeedbackCloseThenRunTheirClosure) {
    show("iPhone 14");
    auto keep = add("Keep", HKAlertActionStyle::defaultStyle);
    auto erase = add("Erase", HKAlertActionStyle::destructive);
    add("Cancel", HKAlertActionStyle::cancel);
    present();
    // Drops the feedback played by presenting, so the next check sees just that of the tap.
    feedback.kinds().clear();
    erase->sendActions(ui::touchUpInside);
    EXPECT_EQ(feedback.kinds(), (std::vector<int>{5}));
    EXPECT_TRUE(ran.empty()); // after the dismissal
    time.advance(1);
    EXPECT_EQ(ran, (std::vector<std::string>{"Erase"}));
    EXPECT_EQ(presenter->presentedViewController(), nullptr);

    // An immediate action closes without animation: its closure runs at once.
    alert = HKAlertController::make(std::nullopt, std::nullopt, nullptr);
    // The add goes to the new alert, but ran still holds "Erase" from the first half, hence the
    // check of back() below. No time is advanced after this tap, which proves the closure did not
    // wait for an animation.
    auto now = add("Now", HKAlertActionStyle::defaultStyle, true);
    present();
    feedback.kinds().clear();
    now->sendActions(ui::touchUpInside);
    EXPECT_EQ(feedback.kinds(), (std::vector<int>{0}));
    EXPECT_EQ(ran.back(), "Now");
    EXPECT_EQ(presenter->presentedViewController(), nullptr);
}

TEST_F(AlertTest, ATapOutsideTheButtonsRunsTheCancelClosureWithoutFeedback) {
    show("iPhone 14");
    add("Copy", HKAlertActionStyle::defaultStyle);
    add("Cancel", HKAlertActionStyle::cancel);
    present();
    feedback.kinds().clear();
    // The point is midway across the 390 wide screen and far above the sheet. Title, message, Copy
    // and Cancel take 185 points, so the sheet starts at 800 - 185 = 615.
    window->tap({195, 100});
    time.advance(1);
    EXPECT_EQ(ran, (std::vector<std::string>{"Cancel"}));
    EXPECT_TRUE(feedback.kinds().empty());
    EXPECT_EQ(presenter->presentedViewController(), nullptr);

    // Without a cancel action the tap only closes.
    alert = HKAlertController::make(std::nullopt, std::nullopt, nullptr);
    add("Copy", HKAlertActionStyle::defaultStyle);
    present();
    window->tap({195, 100});
    time.advance(1);
    // The one entry is "Cancel" from the first tap; a count still at 1 shows that Copy's closure
    // did not run.
    EXPECT_EQ(ran.size(), 1u);
    EXPECT_EQ(presenter->presentedViewController(), nullptr);
}

TEST_F(AlertTest, OnAPadItIsAPopoverWithoutCancelGroupHeaderOrMargins) {
    show("iPad Pro (12.9-inch) (6th generation)");
    auto header = ui::make<ui::View>(graphics::Rect{0, 0, 200, 80});
    // A real header is passed so that the check for a hidden header container means something.
    alert = HKAlertController::make(std::nullopt, std::nullopt, header);
    add("Copy", HKAlertActionStyle::defaultStyle);
    auto paste = add("Paste", HKAlertActionStyle::defaultStyle);
    add("Cancel", HKAlertActionStyle::cancel);
    present();
    EXPECT_EQ(alert->modalPresentationStyle(), ui::ModalPresentationStyle::popover);
    EXPECT_TRUE(alert->alertBottomContainerView()->isHidden());
    EXPECT_TRUE(alert->alertHeaderContainerView()->isHidden());
    EXPECT_EQ(alert->alertExternalMarigin(), 0);
    EXPECT_EQ(alert->alertContainerView()->layer().cornerRadius(), 0);
    // Paste is the last visible action here, and its line is clear, unlike that of the last plain
    // action on a phone.
    EXPECT_EQ(paste->borderView()->backgroundColor(), (Color{0, 0, 0, 0}));
    // Just Copy and Paste count: the 80 point header and the Cancel row add nothing to the
    // popover's height.
    EXPECT_EQ(alert->preferredContentSize().height, 55 + 55);

    // On a pad an action closes without animation and its closure runs at once.
    paste->sendActions(ui::touchUpInside);
    // Checked without advancing time, although the action was not created as immediate.
    EXPECT_EQ(ran, (std::vector<std::string>{"Paste"}));
}
