/*
 * Sends made-up touches and keys to a window and checks who receives them: a view, a gesture
 * recogniser, a key command or a context menu. Touches enter in window coordinates, the hit test
 * picks a view, and recognisers on that view or on its ancestors may then claim the touch. Views,
 * callbacks and handlers append what they get to vectors, so the order of events is checked along
 * with their content. Waits are made by advancing a virtual clock, so a press lasts exactly as
 * long as its test says.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/testing/Testing.hpp"
#include "platform/ui/Application.hpp"
#include "platform/ui/ContextMenuInteraction.hpp"
#include "platform/ui/LongPressGestureRecognizer.hpp"
#include "platform/ui/PanGestureRecognizer.hpp"
#include "platform/ui/PencilInteraction.hpp"
#include "platform/ui/SwipeGestureRecognizer.hpp"
#include "platform/ui/TapGestureRecognizer.hpp"
#include "platform/ui/TextField.hpp"
#include "platform/ui/ViewController.hpp"
#include "platform/ui/Window.hpp"

using namespace ui;

namespace {

// Keeps the touch callbacks as strings in order of arrival. Only "began" carries a position: the x
// of the first touch in this view's own coordinates, cut to an integer, which shows that the
// window's point was converted on its way down.
class TouchLog : public View {
  public:
    using View::View;
    void touchesBegan(const std::vector<Touch>& t) override {
        events.push_back("began " + std::to_string(int(t[0].location(this).x)));
    }
    void touchesMoved(const std::vector<Touch>&) override { events.push_back("moved"); }
    void touchesEnded(const std::vector<Touch>&) override { events.push_back("ended"); }
    void touchesCancelled(const std::vector<Touch>&) override { events.push_back("cancelled"); }
    std::vector<std::string> events;
};

// The clock is declared before the window, so the window is built after it and destroyed before
// it.
struct InputTest : ::testing::Test {
    varnel_testing::VirtualTime time;
    std::shared_ptr<Window> window = std::make_shared<Window>(Rect{0, 0, 400, 800});
    // The first responder and the shared application outlive a single test. Without this a text
    // field left in editing would still be the responder when the next test sends its keys.
    void TearDown() override {
        if (auto r = Responder::currentFirstResponder()) r->resignFirstResponder();
        Application::shared().reset();
    }
};

} // namespace

TEST_F(InputTest, TouchesReachTheDeepestVisibleInteractiveView) {
    auto outer = make<TouchLog>(Rect{50, 50, 200, 200});
    // On the window this view spans 70 to 120 on both axes. `hidden` has the same frame and is
    // added later, so it would lie on top and take the tap if hidden views counted.
    auto inner = make<TouchLog>(Rect{20, 20, 50, 50});
    auto hidden = make<TouchLog>(Rect{20, 20, 50, 50});
    hidden->setHidden(true);
    auto passive = make<TouchLog>(Rect{100, 100, 50, 50});
    passive->setUserInteractionEnabled(false);
    window->addSubview(outer);
    outer->addSubview(inner);
    outer->addSubview(hidden);
    outer->addSubview(passive);
    window->tap(Point{80, 80});
    // The offsets of both ancestors come off the tap's x: 80 - 50 - 20 = 10.
    EXPECT_EQ(inner->events, (std::vector<std::string>{"began 10", "ended"}));
    EXPECT_TRUE(outer->events.empty());
    window->tap(Point{160, 160}); // through the passive view to the outer one
    // The tap lies inside the passive view, which spans 150 to 200, yet the outer view gets it at
    // 160 - 50 = 110.
    EXPECT_EQ(outer->events, (std::vector<std::string>{"began 110", "ended"}));
    // A rotated view is hit where it is drawn.
    auto rotated = make<TouchLog>(Rect{300, 300, 100, 20});
    // A quarter turn about the centre (350, 310) stands the bar upright, over x 340 to 360 and y
    // 260 to 360. So (350, 350) hits it though it lies outside the unturned frame, and (390, 310)
    // misses it though it lies inside.
    rotated->setTransform(AffineTransform::rotation(M_PI / 2));
    window->addSubview(rotated);
    EXPECT_EQ(window->hitTest(Point{350, 350}), rotated);
    EXPECT_NE(window->hitTest(Point{390, 310}), rotated);
}

// Four recognisers compete for the touches of one view. The tap counters run on through the whole
// test, so a later expectation includes the earlier taps.
TEST_F(InputTest, RecognisersTapLongPressPanSwipe) {
    auto view = make<TouchLog>(Rect{0, 0, 400, 400});
    window->addSubview(view);
    int taps = 0, doubleTaps = 0;
    std::vector<GestureState> longStates, panStates;
    Point translation;
    auto tap = std::make_shared<TapGestureRecognizer>([&](GestureRecognizer&) { ++taps; });
    auto doubleTap = std::make_shared<TapGestureRecognizer>([&](GestureRecognizer&) { ++doubleTaps; });
    doubleTap->numberOfTapsRequired = 2;
    auto longPress = std::make_shared<LongPressGestureRecognizer>(
        [&](GestureRecognizer& g) { longStates.push_back(g.state()); });
    auto pan = std::make_shared<PanGestureRecognizer>([&](GestureRecognizer& g) {
        panStates.push_back(g.state());
        // Overwritten at each callback, so after the drag it holds the value reported with the
        // last state.
        translation = static_cast<PanGestureRecognizer&>(g).translation(nullptr);
    });
    view->addGestureRecognizer(tap);
    view->addGestureRecognizer(doubleTap);
    view->addGestureRecognizer(longPress);
    view->addGestureRecognizer(pan);

    window->tap(Point{100, 100});
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(view->events.back(), "cancelled"); // the recognised tap cancels the view's touch
    // A short gap, so that the two taps still pair up as a double tap.
    time.advance(0.1);
    window->tap(Point{100, 100});
    EXPECT_EQ(doubleTaps, 1);
    EXPECT_EQ(taps, 2); // without requireToFail the single tap fires on each tap

    // Idle time parts the coming press from the pair of taps before it.
    time.advance(1);
    window->sendTouch(TouchPhase::began, Point{100, 100});
    // The finger rests past the recogniser's default wait, so the press has begun before the
    // 3-point move, which is then reported as a change.
    time.advance(0.6);
    window->sendTouch(TouchPhase::moved, Point{103, 100});
    window->sendTouch(TouchPhase::ended, Point{103, 100});
    EXPECT_EQ(longStates,
              (std::vector<GestureState>{GestureState::began, GestureState::changed, GestureState::ended}));
    EXPECT_EQ(taps, 2); // the long press took the touch

    // No time passes during this drag, so the long press cannot begin. The 4-point move is too
    // short to start a pan, the move to (140, 120) begins it and the next one changes it.
    // Translation counts from where the touch went down, not from where the pan was recognised:
    // 160 - 100 = 60 and 130 - 100 = 30.
    window->sendTouch(TouchPhase::began, Point{100, 100});
    window->sendTouch(TouchPhase::moved, Point{104, 100});
    window->sendTouch(TouchPhase::moved, Point{140, 120});
    window->sendTouch(TouchPhase::moved, Point{160, 130});
    window->sendTouch(TouchPhase::ended, Point{160, 130});
    EXPECT_EQ(panStates,
              (std::vector<GestureState>{GestureState::began, GestureState::changed, GestureState::ended}));
    EXPECT_EQ(translation, (Point{60, 30}));

    // Lies below the first view, so the four recognisers above take no part in the swipes.
    auto other = make<View>(Rect{0, 400, 400, 400});
    window->addSubview(other);
    int lefts = 0;
    auto swipe = std::make_shared<SwipeGestureRecognizer>([&](GestureRecognizer&) { ++lefts; });
    swipe->direction = swipeLeft;
    other->addGestureRecognizer(swipe);
    // 100 to the left with a drift of 5 still counts as a left swipe.
    window->sendTouch(TouchPhase::began, Point{300, 600});
    window->sendTouch(TouchPhase::moved, Point{200, 605});
    window->sendTouch(TouchPhase::ended, Point{200, 605});
    window->sendTouch(TouchPhase::began, Point{100, 600}); // rightwards: not this one
    window->sendTouch(TouchPhase::moved, Point{250, 600});
    window->sendTouch(TouchPhase::ended, Point{250, 600});
    EXPECT_EQ(lefts, 1);
}

namespace {

// Answers yes for whichever pair of recognisers is asked about. `respondsTo` reports the questions
// this class answers, which `answeredBy` derives from the type.
class SharesTouches : public GestureRecognizerDelegate {
  public:
    bool respondsTo(Op op) const override { return answeredBy<SharesTouches>().contains(op); }
    bool shouldRecognizeSimultaneously(GestureRecognizer&, GestureRecognizer&) override { return true; }
};

} // namespace

// A press highlight: begins with the touch, leaves the view its touches and, through its own
// delegate, lets the scroll pan of an ancestor begin too.
TEST_F(InputTest, APressFromTheFirstTouchSharesItWhenItsDelegateSaysSo) {
    auto parent = make<TouchLog>(Rect{0, 0, 400, 400});
    auto tile = make<TouchLog>(Rect{50, 50, 100, 100});
    window->addSubview(parent);
    parent->addSubview(tile);
    std::vector<GestureState> pressStates, panStates;
    auto press = std::make_shared<LongPressGestureRecognizer>(
        [&](GestureRecognizer& g) { pressStates.push_back(g.state()); });
    // With no minimum duration the press begins at touch down, before the clock has moved.
    press->minimumPressDuration = 0;
    // A recognised gesture would otherwise cancel the view's touch, as the tap does in the test
    // above, and the tile would log "cancelled" instead of "ended".
    press->setCancelsTouchesInView(false);
    // This local pointer keeps the delegate alive through the first two touches.
    auto delegate = std::make_shared<SharesTouches>();
    press->setDelegate(delegate);
    auto pan =
        std::make_shared<PanGestureRecognizer>([&](GestureRecognizer& g) { panStates.push_back(g.state()); });
    tile->addGestureRecognizer(press);
    parent->addGestureRecognizer(pan);

    window->sendTouch(TouchPhase::began, Point{100, 100});
    EXPECT_EQ(pressStates, std::vector<GestureState>{GestureState::began}); // no wait
    window->sendTouch(TouchPhase::ended, Point{100, 100});
    EXPECT_EQ(pressStates, (std::vector<GestureState>{GestureState::began, GestureState::ended}));
    EXPECT_EQ(tile->events, (std::vector<std::string>{"began 50", "ended"})); // not cancelled

    // The pan sits on the parent while the press on the tile has already begun. It starts at 140,
    // since the move of 4 is too short, changes at 170 and ends.
    window->sendTouch(TouchPhase::began, Point{100, 100});
    for (double x : {104.0, 140.0, 170.0})
        window->sendTouch(TouchPhase::moved, Point{x, 100});
    window->sendTouch(TouchPhase::ended, Point{170, 100});
    EXPECT_EQ(panStates,
              (std::vector<GestureState>{GestureState::began, GestureState::changed, GestureState::ended}));

    // Without a delegate that lets them share, the press holds the touch alone.
    press->setDelegate(std::weak_ptr<GestureRecognizerDelegate>{});
    // Emptied so that the last check speaks of the third touch alone.
    panStates.clear();
    window->sendTouch(TouchPhase::began, Point{100, 100});
    for (double x : {104.0, 140.0, 170.0})
        window->sendTouch(TouchPhase::moved, Point{x, 100});
    window->sendTouch(TouchPhase::ended, Point{170, 100});
    EXPECT_TRUE(panStates.empty());
}

namespace {

// Offers five commands whose handlers log a word each. Two of them share "z" and differ only in
// modifiers, with the shifted one listed first, so picking the right one depends on comparing the
// whole modifier set.
class Keyed : public ViewController {
  public:
    std::vector<KeyCommand> keyCommands() const override {
        // `keyCommands` is const but the handlers write to `log`. The cast is defined because the
        // controller is created non-const, and the handlers hold a bare pointer, so they may run
        // only while the controller lives.
        auto self = const_cast<Keyed*>(this);
        return {KeyCommand::make("c", modifierCommand,
                                 [self](const KeyCommand&) { self->log.push_back("copy"); }),
                KeyCommand::make("z", modifierCommand | modifierShift,
                                 [self](const KeyCommand&) { self->log.push_back("redo"); }),
                KeyCommand::make("z", modifierCommand,
                                 [self](const KeyCommand&) { self->log.push_back("undo"); }),
                KeyCommand::make("1", modifierNone, [self](const KeyCommand&) { self->log.push_back("1"); }),
                KeyCommand::make(KeyCommand::inputReturn, modifierNone,
                                 [self](const KeyCommand&) { self->log.push_back("return"); })};
    }
    std::vector<std::string> log;
};

} // namespace

TEST_F(InputTest, KeyCommandsMatchInputAndExactModifierSets) {
    auto vc = std::make_shared<Keyed>();
    window->setRootViewController(vc);
    window->makeKeyAndVisible();
    EXPECT_TRUE(window->sendKey({"c", modifierCommand}));
    EXPECT_TRUE(window->sendKey({"z", modifierCommand}));
    EXPECT_TRUE(window->sendKey({"z", modifierCommand | modifierShift}));
    // Holding one modifier more than the command names is no match, and neither is holding one
    // less.
    EXPECT_FALSE(window->sendKey({"c", modifierCommand | modifierAlternate}));
    EXPECT_FALSE(window->sendKey({"c", modifierNone}));
    EXPECT_TRUE(window->sendKey({"1", modifierNone}));
    EXPECT_TRUE(window->sendKey({KeyCommand::inputReturn, modifierNone}));
    EXPECT_EQ(vc->log, (std::vector<std::string>{"copy", "undo", "redo", "1", "return"}));
    EXPECT_EQ(window->availableKeyCommands().size(), 5u);

    // A text field being edited takes plain typing; commands with modifiers still reach the screen.
    auto field = make<TextField>(Rect{0, 0, 200, 40});
    vc->view()->addSubview(field);
    // From here "1" is typed into the field instead of running the command of the same key. "2" is
    // typed and removed by the backspace, which leaves "1".
    ASSERT_TRUE(field->becomeFirstResponder());
    EXPECT_TRUE(window->sendKey({"1", modifierNone}));
    EXPECT_TRUE(window->sendKey({"2", modifierNone}));
    EXPECT_TRUE(window->sendKey({KeyCommand::inputBackspace, modifierNone}));
    EXPECT_TRUE(window->sendKey({"c", modifierCommand}));
    EXPECT_EQ(field->text(), "1");
    EXPECT_EQ(vc->log.back(), "copy");
}

// The provider is asked with a point and returns no menu for y above 200. The press at y = 100
// gets one, and after 0.6 s of holding the menu is up.
TEST_F(InputTest, ALongPressOpensTheContextMenuOfItsPlace) {
    auto view = make<View>(Rect{0, 0, 400, 400});
    window->addSubview(view);
    ContextMenuInteraction::attach(*view, [](Point p) -> std::optional<Menu> {
        if (p.y > 200) return std::nullopt;
        return Menu{"", {}, "", 0, {Action{"Share", {}, "", 0, Action::State::off, {}}}};
    });
    window->sendTouch(TouchPhase::began, Point{100, 100});
    time.advance(0.6);
    window->sendTouch(TouchPhase::ended, Point{100, 100});
    ASSERT_TRUE(window->presentedMenu());
    EXPECT_EQ(window->accessibleTexts().back(), "Share");
    window->dismissMenu();
    // Dismissing the menu leaves the interaction attached to the view.
    EXPECT_EQ(view->interactions().size(), 1u);
}

// Needs neither window nor clock, since `didTap` is called directly and runs the handler at once.
TEST(PencilInteraction, DoubleTapRunsTheHandler) {
    PencilInteraction pencil;
    int taps = 0;
    pencil.onTap = [&](PencilInteraction&) { ++taps; };
    pencil.didTap();
    EXPECT_EQ(taps, 1);
}
