/*
 * Presents view controllers over one another and checks the outcome in frames, in the records of
 * test delegates and in rendered pixels. Popovers, sheets, custom cards, action sheets and share
 * sheets go through present() on a controller shown in the fixture's window. Delegates and sources
 * are set before that call, because the style, the controller and the place are settled while it
 * runs. Unanimated presentations are checked at once; animated ones move as the test advances the
 * virtual clock.
 */
#include <gtest/gtest.h>

#include "platform/device/DeviceProfile.hpp"
#include "platform/testing/Testing.hpp"
#include "platform/ui/ActivityViewController.hpp"
#include "platform/ui/AlertController.hpp"
#include "platform/ui/Animation.hpp"
#include "platform/ui/Pasteboard.hpp"
#include "platform/ui/PopoverPresentationController.hpp"
#include "platform/ui/PresentationController.hpp"
#include "platform/ui/Renderer.hpp"
#include "platform/ui/ScrollView.hpp"
#include "platform/ui/SystemColors.hpp"
#include "platform/ui/TransitionContext.hpp"
#include "platform/ui/TransitionCoordinator.hpp"
#include "platform/ui/ViewController.hpp"
#include "platform/ui/ViewControllerAnimatedTransitioning.hpp"
#include "platform/ui/ViewControllerTransitioningDelegate.hpp"
#include "platform/ui/Window.hpp"
#include "platform/ui/tests/support/Controllers.hpp"
#include "platform/ui/tests/support/Pixels.hpp"

using namespace ui;

using uitest::ControllerTest;
using uitest::Events;
using uitest::Logged;

namespace {

// Answering none keeps a popover a popover where a compact width would turn it into a sheet. The
// count lets a test see that a dismissal by touch was reported.
class PopoverDelegate : public AdaptivePresentationControllerDelegate {
  public:
    bool respondsTo(Op op) const override { return answeredBy<PopoverDelegate>().contains(op); }
    ModalPresentationStyle adaptivePresentationStyle(PresentationController&,
                                                     const TraitCollection&) override {
        return ModalPresentationStyle::none;
    }
    void presentationControllerDidDismiss(PresentationController&) override { ++dismissed; }
    int dismissed = 0;
};

// Serves presenting and dismissing alike. Where the context has no view coming in, nothing is
// added or placed, but the half second animation still runs, because its completion is what ends
// the transition.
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
        // The completion runs after this method has returned, so it takes a pointer by value; the
        // context has to live until then.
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
    // The lower part of a 390 by 844 window: 400 + 444 = 844.
    Rect frameOfPresentedViewInContainerView() const override { return Rect{0, 400, 390, 444}; }
    void presentationTransitionWillBegin() override { ++willBegin; }
    int willBegin = 0;
};

// The card is made on request and kept, so the test can compare it with the controller in use. One
// animator is returned for both directions, so its run count covers the presentation and the
// dismissal.
class Transitioning : public ViewControllerTransitioningDelegate {
  public:
    bool respondsTo(Op op) const override { return answeredBy<Transitioning>().contains(op); }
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

class KeepPopover : public AdaptivePresentationControllerDelegate {
  public:
    bool respondsTo(Op op) const override { return answeredBy<KeepPopover>().contains(op); }
    ModalPresentationStyle adaptivePresentationStyle(PresentationController&,
                                                     const TraitCollection&) override {
        return ModalPresentationStyle::none;
    }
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
    // The popover controller configured before the presentation is the one the presentation uses,
    // so settings made early take hold.
    EXPECT_EQ(pop->presentationController(), ppc);
    EXPECT_EQ(ppc->presentationStyle(), ModalPresentationStyle::popover);
    EXPECT_EQ(ppc->adaptivePresentationStyle(),
              ModalPresentationStyle::popover); // the delegate kept it a popover
    EXPECT_EQ(ppc->sourceView(), source);
    EXPECT_EQ(ppc->arrowDirection(), arrowUp);
    // The source ends at 200 + 30 = 230 and the arrow takes 13 points between it and the popover.
    EXPECT_EQ(pop->view()->frame().minY(), 230 + 13);
    // A tap outside dismisses it and tells the delegate.
    window->tap(Point{20, 700});
    // The tap landed below the popover, which spans y 243 to 393.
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
    // The card exists as soon as present() returns; the animation after it waits for the clock.
    ASSERT_TRUE(transitioning->card);
    EXPECT_EQ(b->presentationController(), transitioning->card);
    EXPECT_EQ(transitioning->card->willBegin, 1);
    EXPECT_EQ(b->view()->frame(), (Rect{0, 400, 390, 444}));
    EXPECT_FALSE(done);
    // Just past the animator's 0.5 seconds, after which completeTransition lets the completion
    // run.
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

TEST_F(ControllerTest, TransitionCoordinatorRunsAlongsideAnimationsAndCompletions) {
    auto a = std::make_shared<Logged>("A");
    show(a);
    auto b = std::make_shared<Logged>("B");
    struct Dimming : PresentationController {
        using PresentationController::PresentationController;
        // The coordinator is asked for here, while the transition is being set up; once the
        // transition is over the presenter no longer has one.
        void presentationTransitionWillBegin() override {
            auto coordinator = presentingViewController()->transitionCoordinator();
            ASSERT_TRUE(coordinator);
            dim = make<View>(containerView()->bounds());
            dim->setAlpha(0);
            // At the bottom of the container, so the dimming does not cover the presented view.
            containerView()->insertSubview(dim, 0);
            // The animation block holds the view itself, while the completion reaches the
            // controller through a plain this, so the controller has to outlive the transition;
            // the delegate's made keeps it.
            coordinator->animateAlongsideTransition([d = dim] { d->setAlpha(1); }, [this] { ++completions; });
        }
        std::shared_ptr<View> dim;
        int completions = 0;
    };
    struct Delegate : ViewControllerTransitioningDelegate {
        bool respondsTo(Op op) const override { return answeredBy<Delegate>().contains(op); }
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
    // The alpha itself is at its end value at once; presentationAlpha is what shows on screen and
    // moves with the clock.
    EXPECT_EQ(delegate->made->dim->alpha(), 1);
    EXPECT_EQ(delegate->made->dim->presentationAlpha(), 0);
    EXPECT_TRUE(a->transitionCoordinator());
    time.advance(0.2);
    EXPECT_GT(delegate->made->dim->presentationAlpha(), 0);
    time.advance(1);
    EXPECT_EQ(delegate->made->completions, 1);
    EXPECT_FALSE(a->transitionCoordinator());
}

TEST_F(ControllerTest, PopoverArrowPointsAtItsSourceInThePopoversColour) {
    device::setCurrent(*device::profileNamed("iPhone 14"));
    auto root = std::make_shared<ViewController>();
    root->view()->setBackgroundColor(Color{0, 0, 0, 1});
    show(root);
    auto source = make<View>(Rect{100, 200, 40, 30});
    root->view()->addSubview(source);
    auto pop = std::make_shared<ViewController>();
    pop->setModalPresentationStyle(ModalPresentationStyle::popover);
    pop->setPreferredContentSize(Size{200, 150});
    pop->view()->setBackgroundColor(Color{1, 0, 0, 1});
    auto keep = std::make_shared<KeepPopover>();
    auto ppc = pop->popoverPresentationController();
    ppc->setSourceView(source);
    ppc->setDelegate(keep);
    root->present(pop, false);
    ASSERT_EQ(ppc->arrowDirection(), arrowUp);
    // Centred on the source's middle, x 100 + 20 = 120, so 200 wide starts at 20; 230 + 13 = 243.
    EXPECT_EQ(pop->view()->frame(), (Rect{20, 243, 200, 150}));
    // Under the source's middle, from the source's bottom edge into the popover.
    ASSERT_TRUE(ppc->arrowView());
    // 26 wide around x 120 gives 107 to 133. At 14 high it ends at 244, one point inside the
    // popover, which leaves no seam between them.
    EXPECT_EQ(ppc->arrowView()->frame(), (Rect{107, 230, 26, 14}));

    graphics::Image image = Renderer::render(*window, 1);
    EXPECT_EQ(uitest::pixel(image, 120, 238), (uitest::Rgb{255, 0, 0})); // inside the triangle
    // Two points below the tip the triangle is still narrow, so x 108 is inside the arrow's frame
    // but shows the page.
    EXPECT_EQ(uitest::pixel(image, 108, 232), (uitest::Rgb{0, 0, 0}));   // beside its point
    EXPECT_EQ(uitest::pixel(image, 120, 300), (uitest::Rgb{255, 0, 0})); // the popover itself

    // A tap on the arrow is a tap outside the popover; gone with it.
    window->tap(Point{120, 236});
    EXPECT_EQ(root->presentedViewController(), nullptr);
    image = Renderer::render(*window, 1);
    EXPECT_EQ(uitest::pixel(image, 120, 238), (uitest::Rgb{0, 0, 0}));

    // Presented with animation, the arrow fades in with the popover.
    root->present(pop, true);
    // Before the clock moves the fade is at its start and the page shows through.
    EXPECT_EQ(uitest::pixel(Renderer::render(*window, 1), 120, 238), (uitest::Rgb{0, 0, 0}));
    time.advance(1);
    EXPECT_EQ(uitest::pixel(Renderer::render(*window, 1), 120, 238), (uitest::Rgb{255, 0, 0}));
}

TEST_F(ControllerTest, AnActionSheetPointsAtItsSourceOnAPadAndLiesAlongTheBottomElsewhere) {
    struct Case {
        const char* device;
        Rect window;
        bool sourced, popover;
    };
    for (const Case& c : {Case{"iPad Pro (12.9-inch)", {0, 0, 1024, 1366}, true, true},
                          Case{"iPad Pro (12.9-inch)", {0, 0, 1024, 1366}, false, false},
                          Case{"iPhone 14", {0, 0, 390, 844}, true, false}}) {
        // The device is set before the window is made, and the new window replaces the fixture's,
        // so show() and the taps use one of the right size.
        device::setCurrent(*device::profileMatching(c.device));
        window = std::make_shared<Window>(c.window);
        auto root = std::make_shared<ViewController>();
        show(root);
        auto source = make<View>(Rect{600, 300, 80, 30});
        root->view()->addSubview(source);
        auto sheet = std::make_shared<AlertController>("Region", "", AlertController::Style::actionSheet);
        sheet->addAction(AlertAction("Auto", AlertAction::Style::defaultStyle));
        sheet->addAction(AlertAction("Cancel", AlertAction::Style::cancel));
        if (c.sourced) sheet->popoverPresentationController()->setSourceView(source);
        root->present(sheet, false);
        window->layoutIfNeeded();
        const auto used = sheet->presentationController()->adaptivePresentationStyle();
        EXPECT_EQ(used == ModalPresentationStyle::popover, c.popover) << c.device << c.sourced;
        // Actions are numbered from 0 in the order added, so this is Cancel.
        auto cancel = window->viewWithAccessibilityIdentifier("alertAction1");
        ASSERT_TRUE(cancel);
        // Converting to nullptr gives window coordinates, which the limits below and the tap are
        // in.
        const Rect button = cancel->convertRectTo(cancel->bounds(), nullptr);
        if (c.popover) {
            // Under the source, the card filling the popover.
            EXPECT_GT(button.minY(), 330) << c.device;
            EXPECT_LT(button.maxY(), 600) << c.device;
        } else {
            // At the bottom of the screen (without a source, as on a phone).
            EXPECT_GT(button.maxY(), c.window.height() - 60) << c.device << c.sourced;
        }
        // Cancel closes the sheet in either form; the second that follows gives a closing
        // animation time to end.
        window->tap(Point{button.midX(), button.midY()});
        time.advance(1);
        EXPECT_FALSE(root->presentedViewController()) << c.device << c.sourced;
    }
}

namespace {

// A white screen presented as a popover from `source` by `presenter`, kept a popover in any width.
std::shared_ptr<ViewController> presentPopover(ViewController& presenter, const std::shared_ptr<View>& source,
                                               Size size, const std::shared_ptr<KeepPopover>& keep) {
    auto pop = std::make_shared<ViewController>();
    pop->setModalPresentationStyle(ModalPresentationStyle::popover);
    pop->setPreferredContentSize(size);
    pop->view()->setBackgroundColor(Color{1, 1, 1, 1});
    auto ppc = pop->popoverPresentationController();
    ppc->setSourceView(source);
    ppc->setDelegate(keep);
    presenter.present(pop, false);
    return pop;
}

// Takes points and scales them to pixels, rounding down, then averages the three channels to a
// value from 0 to 255. At scale 3, x 9.8 becomes 29.4 and reads pixel 29, the last one left of a
// popover edge at 10.
int brightness(const graphics::Image& image, double x, double y) {
    auto p = uitest::pixel(image, static_cast<int>(x * image.scale()), static_cast<int>(y * image.scale()));
    return (p.r + p.g + p.b) / 3;
}

} // namespace

// A light popover on a light page has an edge and a shadow; one opened from inside another dims
// the first, and has its own edge and shadow over it.
TEST_F(ControllerTest, PopoversStandOutFromWhatLiesUnderThem) {
    auto root = std::make_shared<ViewController>();
    root->view()->setBackgroundColor(Color{1, 1, 1, 1});
    show(root);
    auto keep = std::make_shared<KeepPopover>();
    auto source = make<View>(Rect{40, 100, 40, 30});
    root->view()->addSubview(source);
    auto first = presentPopover(*root, source, Size{300, 300}, keep);
    Rect a = first->view()->frame();
    // Centred on x 60 the 300 wide popover would start at -90, so it is pushed in to 10 points
    // from the window's edge.
    ASSERT_EQ(a, (Rect{10, 143, 300, 300}));
    // Scale 3 lets a hairline thinner than a point fall on a pixel of its own beside the popover.
    auto image = Renderer::render(*window, 3);
    EXPECT_EQ(brightness(image, a.midX(), a.midY()), 255);
    EXPECT_LT(brightness(image, a.minX() - 0.2, a.midY()), 230) << "the hairline edge";
    EXPECT_LT(brightness(image, a.midX(), a.maxY() + 8), 250) << "the shadow below";
    EXPECT_EQ(brightness(image, a.maxX() + 60, a.midY()), 255) << "the page away from it";

    auto inner = make<View>(Rect{150, 60, 40, 30});
    first->view()->addSubview(inner);
    auto second = presentPopover(*first, inner, Size{200, 120}, keep);
    Rect b = second->view()->frame();
    image = Renderer::render(*window, 3);
    // The second popover spans x 80 to 280 and y 246 to 366. This sample at {30, 433} is well away
    // from it, so it gives the plain dimmed shade that the edge and shadow are measured against.
    const int page = brightness(image, a.minX() + 20, a.maxY() - 10);
    EXPECT_LT(page, 225) << "the first popover dims";
    EXPECT_EQ(brightness(image, b.midX(), b.midY()), 255);
    EXPECT_LT(brightness(image, b.minX() - 0.2, b.midY()), page - 20) << "the edge over the dimmed page";
    EXPECT_LT(brightness(image, b.midX(), b.maxY() + 8), page - 3) << "the shadow over it";
    // A tap on the dimmed first popover closes only the second.
    window->tap(Point{a.minX() + 20, a.maxY() - 10});
    EXPECT_EQ(first->presentedViewController(), nullptr);
    EXPECT_EQ(root->presentedViewController(), first);
}

// A popover stays inside the window's safe area: beside its source where it fits whole, else
// shortened to the roomier side; a source scrolled away is scrolled into view first.
TEST_F(ControllerTest, PopoversStayInsideTheWindowAndPointAtTheSourceOnScreen) {
    auto root = std::make_shared<ViewController>();
    show(root);
    auto keep = std::make_shared<KeepPopover>();
    struct Case {
        Rect source;
        Size size;
        Rect expected;
        unsigned arrow;
    };
    // First: it ends 13 points above the source, 780 - 13 - 500 = 267, and is held 10 points off
    // the right edge, 390 - 10 - 300 = 80. Second: 900 points fit on neither side, so it starts at
    // 443 and is cut to 357, ending at 800. Third: it is held 10 points off the left edge. Last:
    // 178.5 puts its middle at 428.5, lower than the window's 422, because it is centred in the
    // area left by the insets and margins.
    for (const auto& c : {Case{{330, 780, 40, 30}, {300, 500}, {80, 267, 300, 500}, arrowDown},
                          Case{{175, 400, 40, 30}, {300, 900}, {45, 443, 300, 357}, arrowUp},
                          Case{{0, 300, 30, 40}, {200, 200}, {10, 353, 200, 200}, arrowUp},
                          // A source filling the window: the card whole over its middle, no arrow.
                          Case{{0, 0, 390, 844}, {300, 500}, {45, 178.5, 300, 500}, arrowUnknown}}) {
        auto source = make<View>(c.source);
        root->view()->addSubview(source);
        auto pop = presentPopover(*root, source, c.size, keep);
        EXPECT_EQ(pop->view()->frame(), c.expected);
        EXPECT_EQ(pop->popoverPresentationController()->arrowDirection(), c.arrow);
        // The popover and its source are taken away so that the next case starts from the bare
        // page.
        root->dismiss(false);
        source->removeFromSuperview();
    }

    auto scroll = make<ScrollView>(Rect{0, 100, 390, 300});
    scroll->setContentSize(Size{390, 2000});
    scroll->setClipsToBounds(true);
    root->view()->addSubview(scroll);
    auto deep = make<View>(Rect{20, 1500, 40, 30});
    scroll->addSubview(deep);
    auto pop = presentPopover(*root, deep, Size{200, 150}, keep);
    // Scrolled just far enough to bring the source's bottom edge to the end of the 300 point view:
    // 1530 - 300 = 1230. In the window the source is then at 100 + 1500 - 1230 = 370.
    EXPECT_EQ(scroll->contentOffset().y, 1230);
    Rect shown = deep->convertRectTo(deep->bounds(), nullptr);
    EXPECT_EQ(shown, (Rect{20, 370, 40, 30}));
    Rect arrow = pop->popoverPresentationController()->arrowView()->frame();
    // The arrow may sit off the source's middle by up to half its 26 point width, plus a little
    // for rounding.
    EXPECT_NEAR(arrow.midX(), shown.midX(), 13.01);
}

TEST_F(ControllerTest, SwipingASheetDownDismissesItUnlessItIsModal) {
    auto root = std::make_shared<ViewController>();
    show(root);
    auto sheet = std::make_shared<ViewController>();
    // No style is set, so the default one is used; the swipes below rely on it being a sheet.
    root->present(sheet, false);
    ASSERT_EQ(root->presentedViewController(), sheet);
    window->sendTouch(TouchPhase::began, Point{200, 300});
    // The first move is 20 points and the later ones 40, 220 down in all, so the swipe passes
    // through several positions rather than jumping to its end.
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

TEST_F(ControllerTest, ShareSheetCopiesItsTextAndDismisses) {
    auto root = std::make_shared<ViewController>();
    show(root);
    auto share = std::make_shared<ActivityViewController>(
        std::vector<ActivityViewController::Item>{{std::string("1 EUR = 1.08 USD"), {}, {}}});
    std::optional<std::string> done;
    share->completionWithItemsHandler = [&](std::optional<std::string> type, bool completed) {
        // A cancelled run gives a text of its own, so it can be told from a handler that was not
        // called, which leaves done empty.
        done = completed ? type : std::string("cancelled");
    };
    root->present(share, false);
    share->complete("com.apple.UIKit.activity.CopyToPasteboard");
    EXPECT_EQ(done, std::optional<std::string>("com.apple.UIKit.activity.CopyToPasteboard"));
    EXPECT_EQ(Pasteboard::general().string(), std::optional<std::string>("1 EUR = 1.08 USD"));
    EXPECT_EQ(root->presentedViewController(), nullptr);
    // The board is shared by the process, so the text must not be left for other tests.
    Pasteboard::general().clear();
}

TEST_F(ControllerTest, AShareSheetTakesTheLookOfTheDarkWindowItOpensIn) {
    auto root = std::make_shared<ViewController>();
    show(root);
    // Set on the window alone, before the sheet is made; the sheet is given no style of its own
    // and must pick this one up.
    window->setUserInterfaceStyle(UserInterfaceStyle::dark);
    auto share = std::make_shared<ActivityViewController>(
        std::vector<ActivityViewController::Item>{{std::string("1 EUR = 1.08 USD"), {}, {}}});
    root->present(share, false);
    EXPECT_EQ(share->view()->backgroundColor(), systemColors::systemBackground(UserInterfaceStyle::dark));
}
