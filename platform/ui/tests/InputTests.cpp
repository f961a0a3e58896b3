#include <gtest/gtest.h>

#include "platform/testing/Testing.hpp"
#include "platform/ui/Animation.hpp"
#include "platform/ui/Application.hpp"
#include "platform/ui/Controls.hpp"
#include "platform/ui/Gesture.hpp"
#include "platform/ui/Services.hpp"
#include "platform/ui/ViewController.hpp"
#include "platform/ui/Window.hpp"

using namespace ui;

namespace {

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

struct InputTest : ::testing::Test {
    varnel_testing::VirtualTime time;
    std::shared_ptr<Window> window = std::make_shared<Window>(Rect{0, 0, 400, 800});
    void TearDown() override {
        if (auto r = Responder::currentFirstResponder()) r->resignFirstResponder();
        Application::shared().reset();
    }
};

} // namespace

TEST_F(InputTest, TouchesReachTheDeepestVisibleInteractiveView) {
    auto outer = make<TouchLog>(Rect{50, 50, 200, 200});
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
    EXPECT_EQ(inner->events, (std::vector<std::string>{"began 10", "ended"}));
    EXPECT_TRUE(outer->events.empty());
    window->tap(Point{160, 160}); // through the passive view to the outer one
    EXPECT_EQ(outer->events, (std::vector<std::string>{"began 110", "ended"}));
    // A rotated view is hit where it is drawn.
    auto rotated = make<TouchLog>(Rect{300, 300, 100, 20});
    rotated->setTransform(AffineTransform::rotation(M_PI / 2));
    window->addSubview(rotated);
    EXPECT_EQ(window->hitTest(Point{350, 350}), rotated);
    EXPECT_NE(window->hitTest(Point{390, 310}), rotated);
}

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
        translation = static_cast<PanGestureRecognizer&>(g).translation(nullptr);
    });
    view->addGestureRecognizer(tap);
    view->addGestureRecognizer(doubleTap);
    view->addGestureRecognizer(longPress);
    view->addGestureRecognizer(pan);

    window->tap(Point{100, 100});
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(view->events.back(), "cancelled"); // the recognised tap cancels the view's touch
    time.advance(0.1);
    window->tap(Point{100, 100});
    EXPECT_EQ(doubleTaps, 1);
    EXPECT_EQ(taps, 2); // without requireToFail the single tap fires on each tap

    time.advance(1);
    window->sendTouch(TouchPhase::began, Point{100, 100});
    time.advance(0.6);
    window->sendTouch(TouchPhase::moved, Point{103, 100});
    window->sendTouch(TouchPhase::ended, Point{103, 100});
    EXPECT_EQ(longStates,
              (std::vector<GestureState>{GestureState::began, GestureState::changed, GestureState::ended}));
    EXPECT_EQ(taps, 2); // the long press took the touch

    window->sendTouch(TouchPhase::began, Point{100, 100});
    window->sendTouch(TouchPhase::moved, Point{104, 100});
    window->sendTouch(TouchPhase::moved, Point{140, 120});
    window->sendTouch(TouchPhase::moved, Point{160, 130});
    window->sendTouch(TouchPhase::ended, Point{160, 130});
    EXPECT_EQ(panStates,
              (std::vector<GestureState>{GestureState::began, GestureState::changed, GestureState::ended}));
    EXPECT_EQ(translation, (Point{60, 30}));

    auto other = make<View>(Rect{0, 400, 400, 400});
    window->addSubview(other);
    int lefts = 0;
    auto swipe = std::make_shared<SwipeGestureRecognizer>([&](GestureRecognizer&) { ++lefts; });
    swipe->direction = swipeLeft;
    other->addGestureRecognizer(swipe);
    window->sendTouch(TouchPhase::began, Point{300, 600});
    window->sendTouch(TouchPhase::moved, Point{200, 605});
    window->sendTouch(TouchPhase::ended, Point{200, 605});
    window->sendTouch(TouchPhase::began, Point{100, 600}); // rightwards: not this one
    window->sendTouch(TouchPhase::moved, Point{250, 600});
    window->sendTouch(TouchPhase::ended, Point{250, 600});
    EXPECT_EQ(lefts, 1);
}

TEST_F(InputTest, ButtonsSendTheirActionsAndKeepTapsFromAncestors) {
    auto container = make<View>(Rect{0, 0, 400, 400});
    window->addSubview(container);
    int containerTaps = 0;
    container->addGestureRecognizer(
        std::make_shared<TapGestureRecognizer>([&](GestureRecognizer&) { ++containerTaps; }));
    auto button = make<Button>(Rect{10, 10, 100, 44});
    button->setTitle(std::string("Go"), stateNormal);
    std::vector<unsigned> sent;
    button->addTarget([&](Control&) { sent.push_back(touchDown); }, touchDown);
    button->addTarget([&](Control&) { sent.push_back(touchUpInside); }, touchUpInside);
    button->addTarget([&](Control&) { sent.push_back(touchUpOutside); }, touchUpOutside);
    container->addSubview(button);
    window->tap(Point{50, 30});
    EXPECT_EQ(sent, (std::vector<unsigned>{touchDown, touchUpInside}));
    EXPECT_EQ(containerTaps, 0);
    sent.clear();
    window->sendTouch(TouchPhase::began, Point{50, 30});
    window->sendTouch(TouchPhase::moved, Point{300, 300});
    window->sendTouch(TouchPhase::ended, Point{300, 300});
    EXPECT_EQ(sent, (std::vector<unsigned>{touchDown, touchUpOutside}));
    button->setEnabled(false);
    sent.clear();
    window->tap(Point{50, 30});
    EXPECT_TRUE(sent.empty());
    window->tap(Point{300, 300});
    EXPECT_EQ(containerTaps, 1);

    // A menu as the primary action opens instead of the action.
    auto menuButton = make<Button>(Rect{10, 100, 100, 44});
    std::string picked;
    menuButton->setMenu(
        Menu{"", {}, "", 0, {Action{"Copy", {}, "copy", 0, Action::State::off, [&](const Action& a) {
                                        picked = a.title;
                                    }}}});
    menuButton->setShowsMenuAsPrimaryAction(true);
    container->addSubview(menuButton);
    window->tap(Point{50, 120});
    ASSERT_TRUE(window->presentedMenu());
    EXPECT_TRUE(window->performMenuAction("Copy"));
    EXPECT_EQ(picked, "Copy");
    EXPECT_FALSE(window->presentedMenu());
}

namespace {
class Keyed : public ViewController {
  public:
    std::vector<KeyCommand> keyCommands() const override {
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
    EXPECT_FALSE(window->sendKey({"c", modifierCommand | modifierAlternate}));
    EXPECT_FALSE(window->sendKey({"c", modifierNone}));
    EXPECT_TRUE(window->sendKey({"1", modifierNone}));
    EXPECT_TRUE(window->sendKey({KeyCommand::inputReturn, modifierNone}));
    EXPECT_EQ(vc->log, (std::vector<std::string>{"copy", "undo", "redo", "1", "return"}));
    EXPECT_EQ(window->availableKeyCommands().size(), 5u);

    // A text field being edited takes plain typing; commands with modifiers still reach the screen.
    auto field = make<TextField>(Rect{0, 0, 200, 40});
    vc->view()->addSubview(field);
    ASSERT_TRUE(field->becomeFirstResponder());
    EXPECT_TRUE(window->sendKey({"1", modifierNone}));
    EXPECT_TRUE(window->sendKey({"2", modifierNone}));
    EXPECT_TRUE(window->sendKey({KeyCommand::inputBackspace, modifierNone}));
    EXPECT_TRUE(window->sendKey({"c", modifierCommand}));
    EXPECT_EQ(field->text(), "1");
    EXPECT_EQ(vc->log.back(), "copy");
}

namespace {
class FieldDelegate : public TextFieldDelegate {
  public:
    bool respondsTo(Op op) const override {
        return op == Op::shouldChangeCharacters || op == Op::shouldReturn || op == Op::didBeginEditing;
    }
    bool shouldChangeCharacters(TextField&, graphics::TextRange, const std::string& s) override {
        return s.find_first_not_of("0123456789.") == std::string::npos;
    }
    bool textFieldShouldReturn(TextField& f) override {
        f.resignFirstResponder();
        ++returns;
        return false;
    }
    void textFieldDidBeginEditing(TextField&) override { ++began; }
    int returns = 0, began = 0;
};
} // namespace

TEST_F(InputTest, TextFieldAsksItsDelegateAndPasteboardHoldsText) {
    auto field = make<TextField>(Rect{0, 0, 200, 40});
    window->addSubview(field);
    auto d = std::make_shared<FieldDelegate>();
    field->setDelegate(d);
    int changes = 0;
    field->addTarget([&](Control&) { ++changes; }, editingChanged);
    window->tap(Point{10, 10});
    EXPECT_TRUE(field->isFirstResponder());
    EXPECT_EQ(d->began, 1);
    for (auto k : {"4", "x", "2", ".", "5"})
        window->sendKey({k, modifierNone});
    EXPECT_EQ(field->text(), "42.5");
    EXPECT_EQ(changes, 4);
    window->sendKey({KeyCommand::inputReturn, modifierNone});
    EXPECT_EQ(d->returns, 1);
    EXPECT_FALSE(field->isFirstResponder());

    auto& board = Pasteboard::general();
    long before = board.changeCount();
    board.setString(std::string("12.5"));
    EXPECT_EQ(board.string(), std::optional<std::string>("12.5"));
    EXPECT_TRUE(board.hasStrings());
    EXPECT_EQ(board.changeCount(), before + 1);
    std::string desktop;
    board.setBridge(Pasteboard::Bridge{[] { return std::optional<std::string>("from desktop"); },
                                       [&](const std::string& s) { desktop = s; }});
    EXPECT_EQ(board.string(), std::optional<std::string>("from desktop"));
    board.setString(std::string("out"));
    EXPECT_EQ(desktop, "out");
    board.setBridge(std::nullopt);
    board.clear();
    EXPECT_FALSE(board.hasStrings());

    haptics::clearLog();
    ImpactFeedbackGenerator(ImpactFeedbackGenerator::Style::light).impactOccurred();
    NotificationFeedbackGenerator().notificationOccurred(NotificationFeedbackGenerator::Type::error);
    SelectionFeedbackGenerator().selectionChanged();
    EXPECT_EQ(haptics::log(), (std::vector<std::string>{"impact.light", "notification.error", "selection"}));
}

TEST(Animation, CompletionRunsOnceWhenTheClockPassesTheEnd) {
    varnel_testing::VirtualTime time;
    auto v = make<View>(Rect{0, 0, 100, 100});
    int calls = 0;
    bool finishedFlag = false;
    View::animate(
        0.5, 0.25, curveLinear,
        [&] {
            v->setAlpha(0);
            v->setCenter(Point{150, 50});
        },
        [&](bool finished) {
            ++calls;
            finishedFlag = finished;
        });
    EXPECT_EQ(v->alpha(), 0); // the model value is set at once
    EXPECT_EQ(v->presentationAlpha(), 1);
    time.advance(0.5); // halfway through (after the delay)
    EXPECT_NEAR(v->presentationAlpha(), 0.5, 1e-9);
    EXPECT_NEAR(v->presentationCenter().x, 100, 1e-9);
    EXPECT_EQ(calls, 0);
    time.advance(0.26);
    foundation::RunLoop::main().runUntilIdle();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(finishedFlag);
    time.advance(5);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(v->presentationAlpha(), 0);

    // Taken over by a new animation of the same property: the first ends unfinished, once.
    int first = 0, second = 0;
    bool firstFinished = true;
    View::animate(
        1, [&] { v->setAlpha(1); }, [&](bool f) { ++first, firstFinished = f; });
    time.advance(0.5);
    View::animate(
        1, [&] { v->setAlpha(0.2); }, [&](bool) { ++second; });
    time.advance(2);
    EXPECT_EQ(first, 1);
    EXPECT_FALSE(firstFinished);
    EXPECT_EQ(second, 1);

    // Keyframes chain; a spring ends at its target.
    View::animateKeyframes(1, 0, 0, [&] {
        View::addKeyframe(0, 0.5, [&] { v->setCenter(Point{200, 50}); });
        View::addKeyframe(0.5, 0.5, [&] { v->setCenter(Point{200, 250}); });
    });
    time.advance(0.25);
    EXPECT_NEAR(v->presentationCenter().x, 175, 1e-9);
    time.advance(0.5);
    EXPECT_NEAR(v->presentationCenter().y, 150, 1e-9);
    int springDone = 0;
    View::animateSpring(
        0.4, 0, 0.5, 0, 0, [&] { v->setTransform(AffineTransform::scale(2, 2)); },
        [&](bool) { ++springDone; });
    time.advance(0.5);
    EXPECT_EQ(springDone, 1);
    EXPECT_EQ(v->presentationTransform(), AffineTransform::scale(2, 2));
    // Without animations (duration 0) the completion still comes, on the next turn.
    int instant = 0;
    View::animate(
        0, [&] { v->setAlpha(0.5); }, [&](bool f) { instant += f; });
    EXPECT_EQ(instant, 0);
    foundation::RunLoop::main().runUntilIdle();
    EXPECT_EQ(instant, 1);
}

TEST(Animation, DynamicAnimatorDropsItemsOntoTheFloor) {
    varnel_testing::VirtualTime time;
    auto reference = make<View>(Rect{0, 0, 300, 600});
    auto item = make<View>(Rect{100, 0, 40, 40});
    reference->addSubview(item);
    auto animator = std::make_shared<DynamicAnimator>(reference);
    bool paused = false;
    animator->onPause = [&] { paused = true; };
    auto collision = std::make_shared<CollisionBehavior>(std::vector<std::shared_ptr<View>>{item});
    collision->translatesReferenceBoundsIntoBoundary = true;
    animator->addBehavior(std::make_shared<GravityBehavior>(std::vector<std::shared_ptr<View>>{item}));
    animator->addBehavior(collision);
    EXPECT_TRUE(animator->isRunning());
    time.advance(0.3);
    EXPECT_GT(item->frame().minY(), 20);
    time.advance(5);
    EXPECT_NEAR(item->frame().maxY(), 600, 0.5);
    EXPECT_TRUE(paused);
    EXPECT_FALSE(animator->isRunning());
}

TEST(Animation, LayerAnimationsRunOnTheClockAndTellTheirDelegate) {
    varnel_testing::VirtualTime time;
    auto layer = std::make_shared<ShapeLayer>();
    layer->setStrokeEnd(1);
    int stops = 0;
    bool finished = false;
    BasicAnimation draw;
    draw.keyPath = "strokeEnd";
    draw.fromValue = 0;
    draw.toValue = 1;
    draw.duration = 2;
    draw.onStop = [&](bool f) { ++stops, finished = f; };
    layer->addAnimation(draw, "draw");
    time.advance(0.5);
    EXPECT_NEAR(layer->presentationValue("strokeEnd"), 0.25, 1e-9);
    time.advance(2);
    EXPECT_EQ(stops, 1);
    EXPECT_TRUE(finished);
    EXPECT_TRUE(layer->animationKeys().empty());
    EXPECT_EQ(layer->presentationValue("strokeEnd"), 1);

    BasicAnimation spin;
    spin.keyPath = "transform.rotation.z";
    spin.toValue = 2 * M_PI;
    spin.duration = 1;
    spin.repeatCount = HUGE_VAL;
    spin.onStop = [&](bool f) { ++stops, finished = f; };
    layer->addAnimation(spin, "spin");
    time.advance(10.25);
    EXPECT_NEAR(layer->presentationValue("transform.rotation.z"), M_PI / 2, 1e-6);
    layer->removeAnimation("spin");
    foundation::RunLoop::main().runUntilIdle();
    EXPECT_EQ(stops, 2);
    EXPECT_FALSE(finished);
}

#include "platform/ui/Interactions.hpp"

TEST_F(InputTest, ContextMenusPencilAndSheetSwipeDown) {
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
    EXPECT_EQ(view->interactions().size(), 1u);

    PencilInteraction pencil;
    int taps = 0;
    pencil.onTap = [&](PencilInteraction&) { ++taps; };
    pencil.didTap();
    EXPECT_EQ(taps, 1);

    auto root = std::make_shared<ViewController>();
    window->setRootViewController(root);
    window->makeKeyAndVisible();
    auto sheet = std::make_shared<ViewController>();
    root->present(sheet, false);
    ASSERT_EQ(root->presentedViewController(), sheet);
    window->sendTouch(TouchPhase::began, Point{200, 300});
    for (double y = 320; y <= 520; y += 40)
        window->sendTouch(TouchPhase::moved, Point{200, y});
    window->sendTouch(TouchPhase::ended, Point{200, 520});
    EXPECT_EQ(root->presentedViewController(), nullptr);
    // A screen that is modal in presentation stays.
    sheet->setModalInPresentation(true);
    root->present(sheet, false);
    window->sendTouch(TouchPhase::began, Point{200, 300});
    for (double y = 320; y <= 520; y += 40)
        window->sendTouch(TouchPhase::moved, Point{200, y});
    window->sendTouch(TouchPhase::ended, Point{200, 520});
    EXPECT_EQ(root->presentedViewController(), sheet);
}

#include "platform/ui/Bars.hpp"

namespace {
class SearchLog : public SearchBarDelegate {
  public:
    bool respondsTo(Op op) const override {
        return op == Op::textDidChange || op == Op::searchButtonClicked || op == Op::cancelButtonClicked;
    }
    void textDidChange(SearchBar&, const std::string& t) override { texts.push_back(t); }
    void searchButtonClicked(SearchBar&) override { ++searches; }
    void cancelButtonClicked(SearchBar&) override { ++cancels; }
    std::vector<std::string> texts;
    int searches = 0, cancels = 0;
};
} // namespace

TEST_F(InputTest, SearchBarSegmentsPagesAndShareSheet) {
    auto root = std::make_shared<ViewController>();
    window->setRootViewController(root);
    window->makeKeyAndVisible();
    auto bar = make<SearchBar>();
    bar->setFrame(Rect{0, 100, 400, 56});
    bar->setShowsCancelButton(true);
    auto log = std::make_shared<SearchLog>();
    bar->setDelegate(log);
    root->view()->addSubview(bar);
    ASSERT_TRUE(window->tapAccessibilityIdentifier("searchField"));
    window->sendKey({"e", modifierNone});
    window->sendKey({"u", modifierNone});
    window->sendKey({KeyCommand::inputReturn, modifierNone});
    EXPECT_EQ(log->texts, (std::vector<std::string>{"e", "eu"}));
    EXPECT_EQ(log->searches, 1);
    ASSERT_TRUE(window->tapAccessibilityIdentifier("searchCancel"));
    EXPECT_EQ(log->cancels, 1);

    auto segments = make<SegmentedControl>(std::vector<std::string>{"Day", "Week", "Month"});
    segments->setFrame(Rect{0, 200, 300, 32});
    segments->setSelectedSegmentIndex(0);
    int changes = 0;
    segments->addTarget([&](Control&) { ++changes; }, valueChanged);
    root->view()->addSubview(segments);
    window->tap(Point{250, 210});
    EXPECT_EQ(segments->selectedSegmentIndex(), 2);
    window->tap(Point{250, 210});
    EXPECT_EQ(changes, 1);

    auto pages = make<PageControl>();
    pages->setNumberOfPages(3);
    pages->setFrame(Rect{0, 300, 400, 26});
    root->view()->addSubview(pages);
    window->tap(Point{390, 310});
    EXPECT_EQ(pages->currentPage(), 1);

    auto share = std::make_shared<ActivityViewController>(
        std::vector<ActivityViewController::Item>{{std::string("1 EUR = 1.08 USD"), {}, {}}});
    std::optional<std::string> done;
    share->completionWithItemsHandler = [&](std::optional<std::string> type, bool completed) {
        done = completed ? type : std::string("cancelled");
    };
    root->present(share, false);
    share->complete("com.apple.UIKit.activity.CopyToPasteboard");
    EXPECT_EQ(done, std::optional<std::string>("com.apple.UIKit.activity.CopyToPasteboard"));
    EXPECT_EQ(Pasteboard::general().string(), std::optional<std::string>("1 EUR = 1.08 USD"));
    EXPECT_EQ(root->presentedViewController(), nullptr);
    Pasteboard::general().clear();
}
