#include <gtest/gtest.h>

#include "platform/testing/Testing.hpp"
#include "platform/ui/Animation.hpp"
#include "platform/ui/Application.hpp"
#include "platform/ui/ViewController.hpp"
#include "platform/ui/Window.hpp"

using namespace ui;

namespace {

std::vector<std::string>* journal = nullptr;

class Logged : public ViewController {
  public:
    explicit Logged(std::string name) : name_(std::move(name)) {}
    void viewDidLoad() override { log("viewDidLoad"); }
    void viewWillAppear(bool) override { log("viewWillAppear"); }
    void viewDidAppear(bool) override { log("viewDidAppear"); }
    void viewWillDisappear(bool) override { log("viewWillDisappear"); }
    void viewDidDisappear(bool) override { log("viewDidDisappear"); }
    void willMoveToParent(ViewController* p) override {
        log(p ? "willMoveToParent" : "willMoveToParent(nil)");
    }
    void didMoveToParent(ViewController* p) override { log(p ? "didMoveToParent" : "didMoveToParent(nil)"); }
    bool prefersStatusBarHidden() const override { return hidesStatusBar; }
    bool hidesStatusBar = false;

  private:
    void log(const std::string& what) {
        if (journal) journal->push_back(name_ + "." + what);
    }
    std::string name_;
};

class ControllerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        journal = &events;
        window = std::make_shared<Window>(Rect{0, 0, 390, 844});
    }
    void TearDown() override {
        journal = nullptr;
        Application::shared().reset();
    }
    void show(std::shared_ptr<ViewController> root) {
        window->setRootViewController(root);
        window->makeKeyAndVisible();
        events.clear();
    }
    varnel_testing::VirtualTime time;
    std::vector<std::string> events;
    std::shared_ptr<Window> window;
};

using Events = std::vector<std::string>;

} // namespace

TEST_F(ControllerTest, RootAppearsWhenTheWindowBecomesVisible) {
    auto a = std::make_shared<Logged>("A");
    window->setRootViewController(a);
    EXPECT_EQ(events, (Events{"A.viewDidLoad"}));
    window->makeKeyAndVisible();
    EXPECT_EQ(events, (Events{"A.viewDidLoad", "A.viewWillAppear", "A.viewDidAppear"}));
}

TEST_F(ControllerTest, PresentAndDismissFullScreenInThePlatformsOrder) {
    auto a = std::make_shared<Logged>("A");
    show(a);
    auto b = std::make_shared<Logged>("B");
    b->setModalPresentationStyle(ModalPresentationStyle::fullScreen);
    int completions = 0;
    a->present(b, true, [&] { ++completions; });
    EXPECT_EQ(events, (Events{"B.viewDidLoad", "A.viewWillDisappear", "B.viewWillAppear"}));
    EXPECT_EQ(completions, 0);
    time.advance(1);
    EXPECT_EQ(events, (Events{"B.viewDidLoad", "A.viewWillDisappear", "B.viewWillAppear", "B.viewDidAppear",
                              "A.viewDidDisappear"}));
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(a->presentedViewController(), b);
    EXPECT_EQ(b->presentingViewController(), a);
    events.clear();
    b->dismiss(false, [&] { ++completions; });
    EXPECT_EQ(events,
              (Events{"B.viewWillDisappear", "A.viewWillAppear", "B.viewDidDisappear", "A.viewDidAppear"}));
    EXPECT_EQ(completions, 2);
    EXPECT_EQ(a->presentedViewController(), nullptr);
    EXPECT_EQ(b->viewIfLoaded()->window(), nullptr);
}

TEST_F(ControllerTest, SheetLeavesThePresenterOnScreen) {
    auto a = std::make_shared<Logged>("A");
    show(a);
    auto b = std::make_shared<Logged>("B");
    a->present(b, false);
    EXPECT_EQ(events, (Events{"B.viewDidLoad", "B.viewWillAppear", "B.viewDidAppear"}));
    ASSERT_TRUE(b->presentationController());
    EXPECT_EQ(b->presentationController()->presentationStyle(), ModalPresentationStyle::pageSheet);
    Rect f = b->view()->frame();
    EXPECT_GT(f.minY(), 0);
    EXPECT_EQ(f.width(), 390);
    // A second presentation on a presenting controller is refused with a message.
    varnel_testing::ConsoleCapture console;
    a->present(std::make_shared<Logged>("C"), false);
    ASSERT_FALSE(console.lines().empty());
    EXPECT_NE(console.lines().front().find("which is already presenting"), std::string::npos);
}

TEST_F(ControllerTest, PushAndPopInThePlatformsOrder) {
    auto a = std::make_shared<Logged>("A");
    auto nav = std::make_shared<NavigationController>(a);
    show(nav);
    auto b = std::make_shared<Logged>("B");
    nav->pushViewController(b, true);
    time.advance(1);
    EXPECT_EQ(events,
              (Events{"B.willMoveToParent", "B.viewDidLoad", "A.viewWillDisappear", "B.viewWillAppear",
                      "A.viewDidDisappear", "B.viewDidAppear", "B.didMoveToParent"}));
    EXPECT_EQ(nav->viewControllers().size(), 2u);
    EXPECT_EQ(b->navigationController(), nav.get());
    events.clear();
    EXPECT_EQ(nav->popViewController(false), b);
    EXPECT_EQ(events, (Events{"B.willMoveToParent(nil)", "B.viewWillDisappear", "A.viewWillAppear",
                              "B.viewDidDisappear", "A.viewDidAppear", "B.didMoveToParent(nil)"}));
    EXPECT_EQ(nav->topViewController(), a);
    EXPECT_EQ(nav->popViewController(false), nullptr); // the root stays
}

TEST_F(ControllerTest, ContainmentForwardsAppearanceToChildren) {
    auto parent = std::make_shared<Logged>("P");
    show(parent);
    auto child = std::make_shared<Logged>("C");
    parent->addChild(child);
    parent->view()->addSubview(child->view());
    child->didMoveToParent(parent.get());
    EXPECT_EQ(events, (Events{"C.willMoveToParent", "C.viewDidLoad", "C.viewWillAppear", "C.viewDidAppear",
                              "C.didMoveToParent"}));
    events.clear();
    child->willMoveToParent(nullptr);
    child->view()->removeFromSuperview();
    child->removeFromParent();
    EXPECT_EQ(events, (Events{"C.willMoveToParent(nil)", "C.viewWillDisappear", "C.viewDidDisappear",
                              "C.didMoveToParent(nil)"}));
    EXPECT_TRUE(parent->children().empty());
}

namespace {

class PopoverDelegate : public AdaptivePresentationControllerDelegate {
  public:
    bool respondsTo(Op op) const override {
        return op == Op::adaptivePresentationStyle || op == Op::presentationControllerDidDismiss;
    }
    ModalPresentationStyle adaptivePresentationStyle(PresentationController&,
                                                     const TraitCollection&) override {
        return ModalPresentationStyle::none;
    }
    void presentationControllerDidDismiss(PresentationController&) override { ++dismissed; }
    int dismissed = 0;
};

class SlideAnimator : public ViewControllerAnimatedTransitioning {
  public:
    double transitionDuration(const TransitionContext&) override { return 0.5; }
    void animateTransition(TransitionContext& ctx) override {
        ++runs;
        auto to = ctx.toView();
        if (to) {
            ctx.containerView()->addSubview(to);
            to->setFrame(ctx.finalFrame(*ctx.toViewController()));
        }
        auto* context = &ctx;
        View::animate(
            0.5,
            [&] {
                if (to) to->setAlpha(1);
            },
            [context](bool) { context->completeTransition(true); });
    }
    int runs = 0;
};

class Card : public PresentationController {
  public:
    using PresentationController::PresentationController;
    Rect frameOfPresentedViewInContainerView() const override { return Rect{0, 400, 390, 444}; }
    void presentationTransitionWillBegin() override { ++willBegin; }
    int willBegin = 0;
};

class Transitioning : public ViewControllerTransitioningDelegate {
  public:
    bool respondsTo(Op) const override { return true; }
    std::shared_ptr<PresentationController> presentationController(std::shared_ptr<ViewController> presented,
                                                                   std::shared_ptr<ViewController> presenting,
                                                                   std::shared_ptr<ViewController>) override {
        card = std::make_shared<Card>(presented, presenting);
        return card;
    }
    std::shared_ptr<ViewControllerAnimatedTransitioning>
    animationControllerForPresented(std::shared_ptr<ViewController>, std::shared_ptr<ViewController>,
                                    std::shared_ptr<ViewController>) override {
        return animator;
    }
    std::shared_ptr<ViewControllerAnimatedTransitioning>
    animationControllerForDismissed(std::shared_ptr<ViewController>) override {
        return animator;
    }
    std::shared_ptr<Card> card;
    std::shared_ptr<SlideAnimator> animator = std::make_shared<SlideAnimator>();
};

} // namespace

TEST_F(ControllerTest, PresentationRecordsStyleSourceAndAdaptation) {
    auto a = std::make_shared<Logged>("A");
    show(a);
    auto source = make<View>(Rect{100, 200, 40, 30});
    a->view()->addSubview(source);
    auto pop = std::make_shared<Logged>("Pop");
    pop->setModalPresentationStyle(ModalPresentationStyle::popover);
    pop->setPreferredContentSize(Size{200, 150});
    auto delegate = std::make_shared<PopoverDelegate>();
    auto ppc = pop->popoverPresentationController();
    ASSERT_TRUE(ppc);
    ppc->setSourceView(source);
    ppc->setSourceRect(source->bounds());
    ppc->setDelegate(delegate);
    a->present(pop, false);
    EXPECT_EQ(pop->presentationController(), ppc);
    EXPECT_EQ(ppc->presentationStyle(), ModalPresentationStyle::popover);
    EXPECT_EQ(ppc->adaptivePresentationStyle(),
              ModalPresentationStyle::popover); // the delegate kept it a popover
    EXPECT_EQ(ppc->sourceView(), source);
    EXPECT_EQ(ppc->arrowDirection(), arrowUp);
    EXPECT_EQ(pop->view()->frame().minY(), 230 + 13);
    // A tap outside dismisses it and tells the delegate.
    window->tap(Point{20, 700});
    EXPECT_EQ(a->presentedViewController(), nullptr);
    EXPECT_EQ(delegate->dismissed, 1);

    // Without the delegate a popover adapts to a sheet in a compact width.
    auto pop2 = std::make_shared<Logged>("Pop2");
    pop2->setModalPresentationStyle(ModalPresentationStyle::popover);
    pop2->popoverPresentationController()->setSourceView(source);
    a->present(pop2, false);
    EXPECT_EQ(pop2->presentationController()->adaptivePresentationStyle(), ModalPresentationStyle::pageSheet);
    a->dismiss(false);
}

TEST_F(ControllerTest, CustomPresentationUsesTheDelegatesControllerAndAnimators) {
    auto a = std::make_shared<Logged>("A");
    show(a);
    auto b = std::make_shared<Logged>("B");
    auto transitioning = std::make_shared<Transitioning>();
    b->setModalPresentationStyle(ModalPresentationStyle::custom);
    b->setTransitioningDelegate(transitioning);
    bool done = false;
    a->present(b, true, [&] { done = true; });
    ASSERT_TRUE(transitioning->card);
    EXPECT_EQ(b->presentationController(), transitioning->card);
    EXPECT_EQ(transitioning->card->willBegin, 1);
    EXPECT_EQ(b->view()->frame(), (Rect{0, 400, 390, 444}));
    EXPECT_FALSE(done);
    time.advance(0.6);
    EXPECT_TRUE(done);
    EXPECT_EQ(b->appearance(), ViewController::Appearance::appeared);
    EXPECT_EQ(a->appearance(), ViewController::Appearance::appeared); // a custom card leaves the presenter
    done = false;
    a->dismiss(true, [&] { done = true; });
    time.advance(0.6);
    EXPECT_TRUE(done);
    EXPECT_EQ(transitioning->animator->runs, 2);
}

TEST_F(ControllerTest, TraitsSizeTransitionsAndStatusBar) {
    auto a = std::make_shared<Logged>("A");
    show(a);
    EXPECT_EQ(a->traitCollection().horizontalSizeClass, UserInterfaceSizeClass::compact);
    EXPECT_EQ(a->traitCollection().verticalSizeClass, UserInterfaceSizeClass::regular);
    EXPECT_FALSE(window->isStatusBarHidden());
    a->hidesStatusBar = true;
    EXPECT_TRUE(window->isStatusBarHidden());

    struct Sized : Logged {
        using Logged::Logged;
        void viewWillTransitionToSize(Size s, TransitionCoordinator&) override { sizes.push_back(s); }
        void traitCollectionDidChange(const TraitCollection& previous) override {
            previousClasses.push_back(previous.verticalSizeClass);
        }
        std::vector<Size> sizes;
        std::vector<UserInterfaceSizeClass> previousClasses;
    };
    auto s = std::make_shared<Sized>("S");
    window->setRootViewController(s);
    window->transitionToSize(Size{844, 390});
    ASSERT_EQ(s->sizes.size(), 1u);
    EXPECT_EQ(s->sizes[0], (Size{844, 390}));
    EXPECT_EQ(s->traitCollection().verticalSizeClass, UserInterfaceSizeClass::compact);
    EXPECT_EQ(s->traitCollection().horizontalSizeClass, UserInterfaceSizeClass::regular);
    ASSERT_FALSE(s->previousClasses.empty());
    EXPECT_EQ(s->previousClasses[0], UserInterfaceSizeClass::regular);
    EXPECT_EQ(s->view()->frame().size, (Size{844, 390}));
    device::setWindowSize(std::nullopt);
}

namespace {
class AppDelegate : public ApplicationDelegate {
  public:
    bool respondsTo(Op op) const override { return op != Op::willTerminate; }
    bool willFinishLaunching(const LaunchOptions&) override { return log("willFinish"); }
    bool didFinishLaunching(const LaunchOptions&) override { return log("didFinish"); }
    void didBecomeActive() override { log("active"); }
    void willResignActive() override { log("resign"); }
    void didEnterBackground() override { log("background"); }
    void willEnterForeground() override { log("foreground"); }
    bool openURL(const std::string& url) override { return log("open " + url); }
    void performActionForShortcutItem(const ShortcutItem& item, std::function<void(bool)> done) override {
        log("shortcut " + item.type);
        done(true);
    }
    bool continueUserActivity(const UserActivity& a) override { return log("continue " + a.activityType); }
    bool log(const std::string& s) {
        events.push_back(s);
        return true;
    }
    std::vector<std::string> events;
};
} // namespace

TEST_F(ControllerTest, ApplicationLifeCycle) {
    auto d = std::make_shared<AppDelegate>();
    auto& app = Application::shared();
    app.setDelegate(d);
    LaunchOptions options;
    options.shortcutItem = ShortcutItem{"com.example.paste", "Paste", {}, {}, {}};
    EXPECT_TRUE(app.launch(options));
    app.enterBackground();
    app.becomeActive();
    EXPECT_TRUE(app.open("quondel://forexPage/"));
    EXPECT_TRUE(app.continueActivity(UserActivity{"com.example.home", "", {}, std::nullopt, true}));
    EXPECT_EQ(d->events, (Events{"willFinish", "didFinish", "active", "shortcut com.example.paste", "resign",
                                 "background", "foreground", "active", "open quondel://forexPage/",
                                 "continue com.example.home"}));
    EXPECT_EQ(app.applicationState(), ApplicationState::active);
}

TEST_F(ControllerTest, TransitionCoordinatorRunsAlongsideAnimationsAndCompletions) {
    auto a = std::make_shared<Logged>("A");
    show(a);
    auto b = std::make_shared<Logged>("B");
    struct Dimming : PresentationController {
        using PresentationController::PresentationController;
        void presentationTransitionWillBegin() override {
            auto coordinator = presentingViewController()->transitionCoordinator();
            ASSERT_TRUE(coordinator);
            dim = make<View>(containerView()->bounds());
            dim->setAlpha(0);
            containerView()->insertSubview(dim, 0);
            coordinator->animateAlongsideTransition([d = dim] { d->setAlpha(1); }, [this] { ++completions; });
        }
        std::shared_ptr<View> dim;
        int completions = 0;
    };
    struct Delegate : ViewControllerTransitioningDelegate {
        bool respondsTo(Op op) const override { return op == Op::presentationController; }
        std::shared_ptr<PresentationController>
        presentationController(std::shared_ptr<ViewController> presented,
                               std::shared_ptr<ViewController> presenting,
                               std::shared_ptr<ViewController>) override {
            return made = std::make_shared<Dimming>(presented, presenting);
        }
        std::shared_ptr<Dimming> made;
    };
    auto delegate = std::make_shared<Delegate>();
    b->setModalPresentationStyle(ModalPresentationStyle::custom);
    b->setTransitioningDelegate(delegate);
    a->present(b, true);
    ASSERT_TRUE(delegate->made);
    EXPECT_EQ(delegate->made->dim->alpha(), 1);
    EXPECT_EQ(delegate->made->dim->presentationAlpha(), 0);
    EXPECT_TRUE(a->transitionCoordinator());
    time.advance(0.2);
    EXPECT_GT(delegate->made->dim->presentationAlpha(), 0);
    time.advance(1);
    EXPECT_EQ(delegate->made->completions, 1);
    EXPECT_FALSE(a->transitionCoordinator());

    // A property animator with a spring, and the view's layer stopping its animations.
    auto v = make<View>(Rect{0, 0, 10, 10});
    auto animator = std::make_shared<ViewPropertyAnimator>(0.4, 0.8, [&] { v->setCenter(Point{100, 100}); });
    int ends = 0;
    animator->addCompletion(
        [&](ViewPropertyAnimator::Position p) { ends += p == ViewPropertyAnimator::Position::end; });
    animator->startAnimation();
    EXPECT_TRUE(animator->isRunning());
    time.advance(0.5);
    EXPECT_EQ(ends, 1);
    bool blinkFinished = true;
    int blinkEnds = 0;
    View::animate(
        0.5, 0, repeatOption | autoreverse, [&] { v->setAlpha(0); },
        [&](bool f) { ++blinkEnds, blinkFinished = f; });
    time.advance(3);
    EXPECT_EQ(blinkEnds, 0); // repeats for ever
    v->layer().removeAllAnimations();
    foundation::RunLoop::main().runUntilIdle();
    EXPECT_EQ(blinkEnds, 1);
    EXPECT_FALSE(blinkFinished);
}
