/*
 * Runs a controller's life cycle: it loads the root view on demand, moves the controller through
 * four appearance states, keeps parent and child links, and presents or dismisses other
 * controllers. Appearance changes come in pairs, a begin and an end, and each step is forwarded to
 * the children whose views sit inside this controller's view. present() and dismiss() link or
 * unlink the two controllers, begin appearance on them, and hand a TransitionContext to
 * runTransition(). The end half, the coordinator's completions and the caller's completion wait in
 * a closure given to that context. Ownership runs downwards through children_ and presented_,
 * while parent_ and presenting_ are weak, so the links form no cycle.
 */
#include "platform/ui/ViewController.hpp"

#include <algorithm>

#include "platform/foundation/Console.hpp"
#include "platform/ui/Animation.hpp"
#include "platform/ui/ModalTransitionAnimator.hpp"
#include "platform/ui/NavigationController.hpp"
#include "platform/ui/PopoverPresentationController.hpp"
#include "platform/ui/PresentationController.hpp"
#include "platform/ui/TransitionContext.hpp"
#include "platform/ui/TransitionCoordinator.hpp"
#include "platform/ui/ViewControllerTransitioningDelegate.hpp"
#include "platform/ui/Window.hpp"

namespace ui {
namespace {

// The reference is to a polymorphic type, so typeid gives the dynamic class, not ViewController.
// The spelling of the name depends on the compiler, so it suits only log text.
const char* describe(const ViewController& vc) {
    return typeid(vc).name();
}

} // namespace

ViewController::ViewController() = default;
ViewController::~ViewController() = default;

// An override of loadView() must not call view() before setView(): view_ would still be null and
// loading would start again.
std::shared_ptr<View> ViewController::view() {
    if (!view_) {
        loadView();
        // Covers an override of loadView() that sets no view, so callers still get one.
        if (!view_)
            setView(make<View>(Rect{Point{}, Size{device::windowSize().width, device::windowSize().height}}));
        // Runs once view_ is set, so viewDidLoad() can call view() without starting another load.
        viewDidLoad();
    }
    return view_;
}

// Keeps the back link from view to controller in step: the old view loses it before the new one
// gains it. It uses shared_from_this(), so a shared_ptr must already own the controller, which
// rules out calls from a constructor.
void ViewController::setView(std::shared_ptr<View> view) {
    if (view_) view_->controller_.reset();
    view_ = std::move(view);
    if (view_) view_->controller_ = std::static_pointer_cast<ViewController>(shared_from_this());
}

void ViewController::loadView() {
    auto size = device::windowSize();
    setView(make<View>(Rect{0, 0, size.width, size.height}));
}

void ViewController::setTitle(std::string t) {
    title_ = std::move(t);
    navigationItem_.title = title_;
    if (auto* nav = navigationController()) nav->updateBar();
}

// Asks the nearest source first: the view, then the parent, then the presenter. The override is
// read here only when none of them exists; then dark gives dark and unspecified gives light.
TraitCollection ViewController::traitCollection() const {
    if (view_) return view_->traitCollection();
    if (auto p = parent()) return p->traitCollection();
    if (auto p = presentingViewController()) return p->traitCollection();
    TraitCollection t;
    t.userInterfaceStyle =
        overrideStyle_ == UserInterfaceStyle::unspecified ? UserInterfaceStyle::light : overrideStyle_;
    return t;
}

void ViewController::setOverrideUserInterfaceStyle(UserInterfaceStyle s) {
    // Must be read before the override changes, since it is both the value to compare with and the
    // one passed to the view. With no view loaded, nothing is notified.
    TraitCollection before = traitCollection();
    overrideStyle_ = s;
    if (view_ && before != traitCollection()) view_->notifyTraitChange(before);
}

void ViewController::setAdditionalSafeAreaInsets(EdgeInsets e) {
    if (e == additionalInsets_) return;
    additionalInsets_ = e;
    if (view_) {
        view_->markSubtreeNeedsLayout();
        viewSafeAreaInsetsDidChange();
    }
}

// Appearance ------------------------------------------------------------------------------------------------

void ViewController::beginAppearanceTransition(bool appearing, bool animated) {
    // A begin in the direction already taken or finished is ignored, so will-callbacks don't
    // repeat. A reversal passes: a controller in disappearing may go straight to appearing.
    if (appearing && (appearance_ == Appearance::appeared || appearance_ == Appearance::appearing)) return;
    if (!appearing && (appearance_ == Appearance::disappeared || appearance_ == Appearance::disappearing))
        return;
    // The callbacks below can drop the last outside reference to this controller.
    auto keep = shared_from_this();
    animatedTransition_ = animated;
    if (appearing) {
        // Loads the view first, so viewDidLoad() comes before viewWillAppear().
        view();
        // The state changes before the callback, so a nested begin in the same direction stops at
        // the check above.
        appearance_ = Appearance::appearing;
        viewWillAppear(animated);
    } else {
        appearance_ = Appearance::disappearing;
        viewWillDisappear(animated);
    }
    forwardAppearance(appearing, animated, true);
}

// Finishes whichever transition is open, with the animated flag stored by the begin. In a settled
// state it does nothing, so an unmatched end is harmless to the callbacks' order.
void ViewController::endAppearanceTransition() {
    auto keep = shared_from_this();
    if (appearance_ == Appearance::appearing) {
        appearance_ = Appearance::appeared;
        viewDidAppear(animatedTransition_);
        forwardAppearance(true, animatedTransition_, false);
    } else if (appearance_ == Appearance::disappearing) {
        appearance_ = Appearance::disappeared;
        viewDidDisappear(animatedTransition_);
        forwardAppearance(false, animatedTransition_, false);
    }
}

void ViewController::forwardAppearance(bool appearing, bool animated, bool begin) {
    if (!shouldAutomaticallyForwardAppearanceMethods() || !view_) return;
    // A copy, because a child's callback may add or remove children and invalidate iterators into
    // children_.
    auto kids = children_;
    for (auto& child : kids) {
        auto cv = child->viewIfLoaded();
        // Children with no loaded view, or with a view outside this tree, are left out. They can
        // catch up in viewDidMoveToWindow().
        if (!cv || !cv->isDescendant(view_.get())) continue;
        if (begin)
            child->beginAppearanceTransition(appearing, animated);
        else
            child->endAppearanceTransition();
    }
}

// Brings a child in line with its parent when its view enters or leaves a window. It needs the
// parent link, so a child's view has to come out before removeFromParent() for the disappear
// callbacks to run from here.
void ViewController::viewDidMoveToWindow(bool inWindow) {
    auto p = parent();
    if (!p || !p->shouldAutomaticallyForwardAppearanceMethods()) return;
    if (inWindow && appearance_ == Appearance::disappeared &&
        (p->appearance_ == Appearance::appeared || p->appearance_ == Appearance::appearing)) {
        beginAppearanceTransition(true, false);
        // If the parent has appeared, the child finishes at once. If the parent is still
        // appearing, the child stays in appearing and the parent's own end finishes it through
        // forwardAppearance().
        if (p->appearance_ == Appearance::appeared) endAppearanceTransition();
    } else if (!inWindow && (appearance_ == Appearance::appeared || appearance_ == Appearance::appearing)) {
        beginAppearanceTransition(false, false);
        endAppearanceTransition();
    }
}

// Containment ----------------------------------------------------------------------------------------------

void ViewController::addChild(std::shared_ptr<ViewController> child) {
    if (!child || child.get() == this) return;
    if (child->parent().get() == this) return;
    // A child has one parent at a time, so it leaves the old one first and gets
    // didMoveToParent(nullptr) from that. The by-value parameter keeps it alive in between.
    if (child->parent()) child->removeFromParent();
    child->movingToParent_ = true;
    // parent_ is not set yet, so parent() is null inside this callback while isMovingToParent() is
    // true.
    child->willMoveToParent(this);
    children_.push_back(child);
    child->parent_ = selfController();
    child->movingToParent_ = false;
}

void ViewController::removeFromParent() {
    auto p = parent();
    if (!p) return;
    // Serves as the value to erase and keeps this controller alive, since the parent's list may
    // hold the last strong reference.
    auto keep = selfController();
    movingFromParent_ = true;
    auto& list = p->children_;
    list.erase(std::remove(list.begin(), list.end(), keep), list.end());
    parent_.reset();
    // The link is already cut, so parent() returns null in this callback, while
    // isMovingFromParent() still reads true.
    didMoveToParent(nullptr);
    movingFromParent_ = false;
}

// Finds the nearest enclosing navigation controller. The search starts at the parent, so a
// navigation controller doesn't find itself. The raw pointer owns nothing and is valid only while
// that ancestor lives.
NavigationController* ViewController::navigationController() const {
    for (auto p = parent(); p; p = p->parent())
        if (auto* nav = dynamic_cast<NavigationController*>(p.get())) return nav;
    return nullptr;
}

// Events climb by the view tree first. Parent, presenter and the window's next responder are tried
// in turn only when the view is absent or has no superview.
std::shared_ptr<Responder> ViewController::nextResponder() const {
    if (view_)
        if (auto s = view_->superview()) return s;
    if (auto p = parent()) return p;
    if (auto p = presentingViewController()) return p;
    if (view_ && view_->window()) return view_->window()->nextResponder();
    return nullptr;
}

void ViewController::setNeedsStatusBarAppearanceUpdate() {
    markDisplayChanged();
}

// Presentation ---------------------------------------------------------------------------------------------

std::shared_ptr<PresentationController> ViewController::presentationController() {
    if (!presentationController_) {
        auto presenting = presentingViewController();
        if (presentationStyle_ == ModalPresentationStyle::popover)
            presentationController_ =
                std::make_shared<PopoverPresentationController>(selfController(), presenting);
        else
            presentationController_ = std::make_shared<PresentationController>(selfController(), presenting);
        // No traits are passed here. When present() reuses this object for a popover, it prepares
        // it again with the window's traits.
        presentationController_->prepare(selfController(), presenting, presentationStyle_, nullptr);
    }
    return presentationController_;
}

std::shared_ptr<PopoverPresentationController> ViewController::popoverPresentationController() {
    if (presentationStyle_ != ModalPresentationStyle::popover) return nullptr;
    auto pc = std::dynamic_pointer_cast<PopoverPresentationController>(presentationController());
    // The cached object may date from another style, for example when it was asked for under
    // pageSheet and the style was then set to popover. It is dropped and rebuilt as a popover,
    // losing any setup made on it.
    if (!pc) {
        presentationController_.reset();
        pc = std::dynamic_pointer_cast<PopoverPresentationController>(presentationController());
    }
    return pc;
}

void ViewController::present(std::shared_ptr<ViewController> vc, bool animated,
                             std::function<void()> completion) {
    if (!vc) return;
    // The presentation belongs to the top of this controller's containment chain.
    std::shared_ptr<ViewController> presenter = selfController();
    // With a child inside a navigation controller inside a tab controller, the tab controller
    // presents. If the navigation controller defines a presentation context, the climb stops
    // there.
    while (auto p = presenter->parent()) {
        if (presenter->definesPresentationContext()) break;
        presenter = p;
    }
    // A presenter holds one presented controller at a time. This refusal and the two below return
    // without calling completion.
    if (presenter->presented_) {
        foundation::console::print(std::string("Attempt to present ") + describe(*vc) + " on " +
                                   describe(*presenter) + " which is already presenting " +
                                   describe(*presenter->presented_));
        return;
    }
    // Reads view_ rather than view(), so checking doesn't load a view; an unloaded one counts as
    // outside the window.
    Window* window = presenter->view_ ? presenter->view_->window() : nullptr;
    if (!window) {
        foundation::console::print(std::string("Attempt to present ") + describe(*vc) + " on " +
                                   describe(*presenter) + " whose view is not in the window hierarchy");
        return;
    }
    if (vc->presenting_.lock()) {
        foundation::console::print(std::string("Application tried to present modally a view controller ") +
                                   describe(*vc) + " that is already being presented");
        return;
    }
    auto keep = shared_from_this();
    TraitCollection traits = window->traitCollection();
    ModalPresentationStyle style = vc->presentationStyleIn(traits);
    if (style == ModalPresentationStyle::automatic) style = ModalPresentationStyle::pageSheet;

    // The presentation controller: the delegate's for custom presentations, else ours.
    std::shared_ptr<PresentationController> pc;
    auto transitioning = vc->transitioningDelegate();
    // The delegate gets both the resolved presenter and the controller present() was called on,
    // which may differ. A null answer falls through to the default below.
    if (style == ModalPresentationStyle::custom && transitioning &&
        transitioning->respondsTo(ViewControllerTransitioningDelegate::Op::presentationController))
        pc = transitioning->presentationController(vc, presenter, selfController());
    if (!pc && style == ModalPresentationStyle::popover) pc = vc->popoverPresentationController();
    if (!pc) pc = std::make_shared<PresentationController>(vc, presenter);
    pc->prepare(vc, presenter, style, &traits);
    vc->presentationController_ = pc;
    // The presenter owns the presented controller; the link back is weak.
    presenter->presented_ = vc;
    vc->presenting_ = presenter;
    vc->beingPresented_ = true;
    pc->installContainer(*window);
    ModalPresentationStyle used = pc->adaptivePresentationStyle();

    // Loading happens after the links are set, so viewDidLoad() can already see its presenter and
    // isBeingPresented().
    auto view = vc->view();
    auto coordinator = std::make_shared<TransitionCoordinator>();
    coordinator->animated = animated;
    coordinator->duration = animated ? 0.35 : 0;
    // Shared by both controllers before any will-callback, so those callbacks can add alongside
    // blocks and completions. Alongside blocks are read in runTransition(), so later additions
    // miss the animation.
    vc->coordinator_ = presenter->coordinator_ = coordinator;
    Rect final = pc->frameOfPresentedViewInContainerView();
    pc->presentationTransitionWillBegin();
    bool removesPresenter = pc->shouldRemovePresentersView();
    // When the presenter's view goes away, its viewWillDisappear() comes before the new
    // controller's viewWillAppear().
    if (removesPresenter) presenter->beginAppearanceTransition(false, animated);
    vc->beginAppearanceTransition(true, animated);

    std::shared_ptr<ViewControllerAnimatedTransitioning> animator;
    if (style == ModalPresentationStyle::custom && transitioning &&
        transitioning->respondsTo(ViewControllerTransitioningDelegate::Op::animationControllerForPresented))
        animator = transitioning->animationControllerForPresented(vc, presenter, selfController());
    // A custom animator puts the presented view in the container itself.
    pc->attachPresentedView(*view, final, !animator);
    // Settles layout at the final frame before runTransition() opens its own animation.
    window->layoutIfNeeded();

    std::weak_ptr<ViewController> weakPresenter = presenter;
    // Holds the presenter weakly, as it may be gone by the end. animator is copied here, so it is
    // the delegate's or null: the default one made further down gets no animationEnded().
    auto onComplete = [vc, pc, weakPresenter, removesPresenter, completion, animator,
                       coordinator](bool completed) {
        auto presenter = weakPresenter.lock();
        vc->coordinator_.reset();
        if (presenter) presenter->coordinator_.reset();
        for (auto& c : coordinator->completions)
            c();
        pc->presentationTransitionDidEnd(completed);
        vc->beingPresented_ = false;
        vc->endAppearanceTransition();
        if (removesPresenter && presenter) presenter->endAppearanceTransition();
        if (animator) animator->animationEnded(completed);
        if (completion) completion();
    };
    auto ctx = TransitionContext::begin(TransitionContext::Setup{.container = pc->containerView(),
                                                                 .from = presenter,
                                                                 .to = vc,
                                                                 .animated = animated,
                                                                 .toFinal = final,
                                                                 .fromInitial = {},
                                                                 .onComplete = std::move(onComplete)});
    // Without animation and without a delegate's animator this stays null, and runTransition()
    // completes at once. The second flag follows the adapted style, so a popover adapted to
    // another style sets it only when the transition style is crossDissolve.
    if (animated && !animator)
        animator = std::make_shared<ModalTransitionAnimator>(
            true, used == ModalPresentationStyle::popover ||
                      vc->transitionStyle_ == ModalTransitionStyle::crossDissolve);
    runTransition(ctx, animator, coordinator);
}

void ViewController::runTransition(const std::shared_ptr<TransitionContext>& ctx,
                                   const std::shared_ptr<ViewControllerAnimatedTransitioning>& animator,
                                   const std::shared_ptr<TransitionCoordinator>& coordinator) {
    // The animator's duration replaces the 0.35 set by the caller. An unanimated transition gets 0
    // even with a custom animator.
    if (animator) coordinator->duration = ctx->isAnimated() ? animator->transitionDuration(*ctx) : 0;
    // What runs alongside goes with the transition's own animations.
    auto alongside = [coordinator] {
        // Copied so that a block adding another one can't invalidate the loop.
        auto blocks = coordinator->alongside;
        for (auto& a : blocks)
            a();
    };
    if (coordinator->duration > 0)
        View::animate(coordinator->duration, alongside);
    else
        View::performWithoutAnimation(alongside);
    // An animator has to complete the context itself. Until then the end callbacks don't run and
    // both controllers keep their coordinator.
    if (animator)
        animator->animateTransition(*ctx);
    else
        ctx->completeTransition(true);
}

// With nothing presented, the call moves to the presenter, else to the parent. From a child inside
// a sheet it goes child, sheet, then the sheet's presenter, whose presented_ is the sheet. If the
// chain ends with nothing to dismiss, completion runs immediately.
void ViewController::dismiss(bool animated, std::function<void()> completion) {
    auto keep = shared_from_this();
    if (!presented_) {
        if (auto p = presentingViewController()) return p->dismiss(animated, std::move(completion));
        if (auto p = parent()) return p->dismiss(animated, std::move(completion));
        if (completion) completion();
        return;
    }
    auto vc = presented_;
    // Whatever the presented controller presented goes first, without animation.
    if (vc->presented_) vc->dismiss(false);
    auto pc = vc->presentationController_;
    bool removesPresenter = pc && pc->shouldRemovePresentersView();
    vc->beingDismissed_ = true;
    auto coordinator = std::make_shared<TransitionCoordinator>();
    coordinator->animated = animated;
    coordinator->duration = animated ? 0.35 : 0;
    vc->coordinator_ = coordinator_ = coordinator;
    if (pc) pc->dismissalTransitionWillBegin();
    vc->beginAppearanceTransition(false, animated);
    // Mirrors present(): the controller that leaves gets its will-callback before the one that
    // returns.
    if (removesPresenter) beginAppearanceTransition(true, animated);

    auto transitioning = vc->transitioningDelegate();
    std::shared_ptr<ViewControllerAnimatedTransitioning> animator;
    // Checks the style the presentation was made with, not the controller's current setting, which
    // may have changed since.
    if (pc && pc->presentationStyle() == ModalPresentationStyle::custom && transitioning &&
        transitioning->respondsTo(ViewControllerTransitioningDelegate::Op::animationControllerForDismissed))
        animator = transitioning->animationControllerForDismissed(vc);

    std::weak_ptr<ViewController> weakSelf = selfController();
    // vc is captured strongly because clearing presented_ below may release the presenter's last
    // hold on it.
    auto onComplete = [vc, pc, weakSelf, removesPresenter, completion, animator,
                       coordinator](bool completed) {
        auto self = weakSelf.lock();
        vc->coordinator_.reset();
        if (self) self->coordinator_.reset();
        for (auto& c : coordinator->completions)
            c();
        if (vc->view_) vc->view_->removeFromSuperview();
        if (pc) pc->removeContainer();
        if (pc) pc->dismissalTransitionDidEnd(completed);
        vc->endAppearanceTransition();
        if (removesPresenter && self) self->endAppearanceTransition();
        // Cleared after the did-callbacks and before completion. The caller's completion can
        // therefore present again from this controller, whereas a coordinator completion that
        // tries would still be refused.
        if (self) self->presented_.reset();
        vc->presenting_.reset();
        vc->beingDismissed_ = false;
        if (animator) animator->animationEnded(completed);
        if (completion) completion();
    };
    // The roles swap compared with present(): the presented controller is from, and its current
    // frame is where the animation starts.
    auto ctx = TransitionContext::begin(
        TransitionContext::Setup{.container = pc ? pc->containerView() : nullptr,
                                 .from = vc,
                                 .to = selfController(),
                                 .animated = animated,
                                 .toFinal = {},
                                 .fromInitial = vc->view_ ? vc->view_->frame() : Rect{},
                                 .onComplete = std::move(onComplete)});
    if (animated && !animator)
        animator = std::make_shared<ModalTransitionAnimator>(
            false, (pc && pc->adaptivePresentationStyle() == ModalPresentationStyle::popover) ||
                       vc->transitionStyle_ == ModalTransitionStyle::crossDissolve);
    runTransition(ctx, animator, coordinator);
}

// Applies only to a controller that was itself presented; a child inside one returns false. The
// result is that of the dismissal attempt, so a refusal also gives false.
bool ViewController::accessibilityPerformEscape() {
    if (!presentingViewController()) return false;
    auto presentation = presentationController();
    return presentation && presentation->attemptInteractiveDismissal();
}

} // namespace ui
