// The window's desktop input at the UI layer: Ctrl as the command key, the list of key commands,
// Escape's cancel, the wheel scrolling what is under the pointer, and pans that leave a sideways
// drag to the views inside a vertical scroll view.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/testing/Testing.hpp"
#include "platform/ui/AlertController.hpp"
#include "platform/ui/ScrollView.hpp"
#include "platform/ui/SwipeGestureRecognizer.hpp"
#include "platform/ui/ViewController.hpp"
#include "platform/ui/Window.hpp"
#include "platform/ui/tests/support/Touches.hpp"

using namespace ui;

namespace {

// A screen with three key commands that share one closure, which notes the input of the command
// that ran. The tests read from ran both which command ran and that none did.
struct Commands : ViewController {
    std::vector<std::string> ran;
    std::vector<KeyCommand> keyCommands() const override {
        // keyCommands is const but the closure has to write to ran, hence the cast. It keeps a
        // plain pointer, so the commands must not be run after this controller is gone.
        auto self = const_cast<Commands*>(this);
        auto run = [self](const KeyCommand& k) { self->ran.push_back(k.input); };
        auto undo = KeyCommand::make("z", modifierCommand, run, "Undo");
        undo.discoverabilityTitle = "Undo";
        auto pencil = KeyCommand::make("d", modifierControl, run);
        return {undo, pencil, KeyCommand::make(KeyCommand::inputEscape, modifierNone, run, "All Clear")};
    }
};

// Compares whole strings, so "Undo" is not found inside a longer label.
bool has(const std::vector<std::string>& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

} // namespace

TEST(DesktopInput, CtrlRunsCommandCommandsAndHeldListsThem) {
    auto window = uitest::makeWindow();
    auto screen = std::make_shared<Commands>();
    window->setRootViewController(screen);
    // The undo command is declared with modifierCommand and the next one with modifierControl, yet
    // both are sent with Ctrl, so Ctrl has to match either.
    EXPECT_TRUE(window->sendKey({"z", modifierControl}));
    EXPECT_TRUE(window->sendKey({"d", modifierControl}));
    EXPECT_EQ(screen->ran, (std::vector<std::string>{"z", "d"}));
    // A key that no command claims is reported as unhandled.
    EXPECT_FALSE(window->sendKey({"q", modifierControl}));

    window->showKeyCommandList();
    auto texts = window->accessibleTexts();
    EXPECT_TRUE(has(texts, "Keyboard Shortcuts"));
    // The list shows a readable form: "z" with modifierCommand becomes "Ctrl+Z", and the escape
    // input becomes "Esc".
    EXPECT_TRUE(has(texts, "Ctrl+Z"));
    EXPECT_TRUE(has(texts, "Undo"));
    EXPECT_TRUE(has(texts, "Esc"));
    // Escape closes the list and nothing else.
    EXPECT_TRUE(window->sendKey({KeyCommand::inputEscape, modifierNone}));
    EXPECT_FALSE(window->isShowingKeyCommandList());
    // Still the two entries from before: the screen has an Escape command of its own, but the open
    // list used up the key. The next Escape reaches it.
    EXPECT_EQ(screen->ran.size(), 2u);
    EXPECT_TRUE(window->sendKey({KeyCommand::inputEscape, modifierNone}));
    EXPECT_EQ(screen->ran.back(), KeyCommand::inputEscape);
}

TEST(DesktopInput, EscapeRunsTheTopAlertsCancelBeforeTheScreensCommand) {
    varnel_testing::VirtualTime time;
    auto window = uitest::makeWindow();
    auto screen = std::make_shared<Commands>();
    window->setRootViewController(screen);
    window->makeKeyAndVisible();
    auto alert = std::make_shared<AlertController>(std::string("Title"), std::string("Message"),
                                                   AlertController::Style::alert);
    bool cancelled = false;
    alert->addAction(
        AlertAction("Cancel", AlertAction::Style::cancel, [&](const AlertAction&) { cancelled = true; }));
    screen->present(alert, false);
    time.advance(1);
    // Both the alert's cancel action and the screen's "All Clear" could answer this key.
    EXPECT_TRUE(window->sendKey({KeyCommand::inputEscape, modifierNone}));
    // Time runs on before the checks, so the result does not depend on whether the handler runs at
    // once or after the alert has gone.
    time.advance(1);
    EXPECT_TRUE(cancelled);
    EXPECT_TRUE(screen->ran.empty());
}

TEST(DesktopInput, TheWheelScrollsTheInnermostScrollViewThatCanMoveWithItsIndicator) {
    varnel_testing::VirtualTime time;
    auto window = uitest::makeWindow();
    auto outer = make<ScrollView>(Rect{0, 0, 320, 480});
    // Automatic insets could shift the resting offset, and the checks below compare exact offsets
    // counted from 0.
    outer->setContentInsetAdjustmentBehavior(ScrollView::ContentInsetAdjustmentBehavior::never);
    outer->setContentSize({320, 2000});
    auto inner = make<ScrollView>(Rect{0, 0, 320, 200});
    inner->setContentInsetAdjustmentBehavior(ScrollView::ContentInsetAdjustmentBehavior::never);
    // The content is as high as the frame, so there is no vertical travel, but 1000 - 320 = 680
    // points of sideways travel.
    inner->setContentSize({1000, 200}); // scrolls sideways only
    outer->addSubview(inner);
    window->addSubview(outer);
    window->layoutIfNeeded();
    // The pointer is over both scroll views. The inner one cannot move vertically, so the outer
    // one takes the whole 120.
    EXPECT_TRUE(window->scrollWheel({100, 100}, {0, 120}));
    EXPECT_EQ(outer->contentOffset().y, 120);
    EXPECT_TRUE(outer->isShowingScrollIndicators());
    EXPECT_TRUE(outer->scrollIndicatorFrames().vertical);
    // With the outer view scrolled by 120, the inner one now covers window y -120 to 80, so the
    // pointer has to be at 50 to hit it; the earlier 100 would miss.
    EXPECT_TRUE(window->scrollWheel({100, 50}, {80, 0}));
    EXPECT_EQ(inner->contentOffset().x, 80);
    // Never past the ends.
    window->scrollWheel({100, 300}, {0, -1000});
    EXPECT_EQ(outer->contentOffset().y, 0);
    time.advance(1);
    EXPECT_FALSE(outer->isShowingScrollIndicators());
}

TEST(DesktopInput, ASidewaysDragInAVerticalScrollViewIsLeftToASwipeInside) {
    varnel_testing::VirtualTime time;
    auto window = uitest::makeWindow();
    auto scroll = make<ScrollView>(Rect{0, 0, 320, 480});
    scroll->setContentInsetAdjustmentBehavior(ScrollView::ContentInsetAdjustmentBehavior::never);
    scroll->setContentSize({320, 2000});
    auto row = make<View>(Rect{0, 100, 320, 60});
    int swiped = 0;
    auto swipe = std::make_shared<SwipeGestureRecognizer>([&](GestureRecognizer&) { ++swiped; });
    swipe->direction = swipeLeft;
    row->addGestureRecognizer(swipe);
    scroll->addSubview(row);
    window->addSubview(scroll);
    window->layoutIfNeeded();
    std::vector<Point> left, down;
    // Thirteen points, 8 apart, make a drag of 96 points. The first path runs from x 250 to 154 at
    // y 130, inside the row. The second goes up the screen from y 130 to 34, which moves the
    // content's offset down.
    for (int i = 0; i <= 12; ++i) {
        left.push_back({250.0 - i * 8, 130});
        down.push_back({160, 130.0 - i * 8});
    }
    uitest::drag(*window, time, left);
    EXPECT_EQ(swiped, 1);
    EXPECT_EQ(scroll->contentOffset().y, 0);
    uitest::drag(*window, time, down);
    // Still 1 from the first drag: the vertical one starts on the same row but goes to the scroll
    // view.
    EXPECT_EQ(swiped, 1);
    EXPECT_GT(scroll->contentOffset().y, 0);
}
