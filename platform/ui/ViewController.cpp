#include "platform/ui/ViewController.hpp"

#include <algorithm>

#include "platform/foundation/Console.hpp"
#include "platform/ui/Animation.hpp"
#include "platform/ui/Gesture.hpp"
#include "platform/ui/Window.hpp"

namespace ui {
namespace {

const char* describe(const ViewController& vc) {
    return typeid(vc).name();
}

// A triangle in the popover's colour, its point towards the source.
class PopoverArrowView : public View {
  public:
    PopoverArrowView(unsigned direction, Color fill) : direction_(direction), fill_(fill) {
        setOpaque(false);
        setUserInteractionEnabled(false);
        setAccessibilityIdentifier("PopoverArrow");
    }
    void draw(graphics::GraphicsContext& ctx, const Rect&) override {
        Rect b = bounds();
        Path p;
        switch (direction_) {
        case arrowUp:
            p.moveTo({b.minX(), b.maxY()}), p.lineTo({b.midX(), b.minY()}), p.lineTo({b.maxX(), b.maxY()});
            break;
        case arrowDown:
            p.moveTo({b.minX(), b.minY()}), p.lineTo({b.midX(), b.maxY()}), p.lineTo({b.maxX(), b.minY()});
            break;
        case arrowLeft:
            p.moveTo({b.maxX(), b.minY()}), p.lineTo({b.minX(), b.midY()}), p.lineTo({b.maxX(), b.maxY()});
            break;
        default:
            p.moveTo({b.minX(), b.minY()}), p.lineTo({b.maxX(), b.midY()}), p.lineTo({b.minX(), b.maxY()});
            break;
        }
        p.close();
        ctx.setFillColor(fill_);
        ctx.fill(p);
    }

  private:
    unsigned direction_;
    Color fill_;
};

// Slides up from the bottom (sheets, full screen) or fades (popovers, cross dissolve).
class DefaultAnimator : public ViewControllerAnimatedTransitioning {
  public:
    DefaultAnimator(bool presenting, bool fade) : presenting_(presenting), fade_(fade) {}
    double transitionDuration(const TransitionContext&) override { return fade_ ? 0.2 : 0.35; }
    void animateTransition(TransitionContext& ctx) override {
        auto vc = presenting_ ? ctx.toViewController() : ctx.fromViewController();
        auto view = vc->view();
        Rect final = ctx.finalFrame(*vc);
        Rect container = ctx.containerView()->bounds();
        Rect offscreen = final.offsetBy(0, container.height() - final.minY());
        auto* context = &ctx;
        if (fade_) {
            // A popover's arrow fades with it.
            std::vector<std::shared_ptr<View>> fading{view};
            for (auto& v : ctx.containerView()->subviews())
                if (dynamic_cast<PopoverArrowView*>(v.get())) fading.push_back(v);
            if (presenting_)
                for (auto& v : fading)
                    v->setAlpha(0);
            View::animate(
                transitionDuration(ctx),
                [fading, this] {
                    for (auto& v : fading)
                        v->setAlpha(presenting_ ? 1 : 0);
                },
                [context](bool) { context->completeTransition(true); });
        } else {
            if (presenting_) view->setFrame(offscreen);
            View::animate(
                transitionDuration(ctx), 0, curveEaseOut,
                [view, this, final, offscreen] { view->setFrame(presenting_ ? final : offscreen); },
                [context](bool) { context->completeTransition(true); });
        }
    }

  private:
    bool presenting_;
    bool fade_;
};

bool isSheet(ModalPresentationStyle s) {
    return s == ModalPresentationStyle::pageSheet || s == ModalPresentationStyle::formSheet;
}

} // namespace

ViewController::ViewController() = default;
ViewController::~ViewController() = default;

std::shared_ptr<View> ViewController::view() {
    if (!view_) {
        loadView();
        if (!view_)
            setView(make<View>(Rect{Point{}, Size{device::windowSize().width, device::windowSize().height}}));
        viewDidLoad();
    }
    return view_;
}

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
    if (appearing && (appearance_ == Appearance::appeared || appearance_ == Appearance::appearing)) return;
    if (!appearing && (appearance_ == Appearance::disappeared || appearance_ == Appearance::disappearing))
        return;
    auto keep = shared_from_this();
    animatedTransition_ = animated;
    if (appearing) {
        view();
        appearance_ = Appearance::appearing;
        viewWillAppear(animated);
    } else {
        appearance_ = Appearance::disappearing;
        viewWillDisappear(animated);
    }
    forwardAppearance(appearing, animated, true);
}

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
    auto kids = children_;
    for (auto& child : kids) {
        auto cv = child->viewIfLoaded();
        if (!cv || !cv->isDescendant(view_.get())) continue;
        if (begin)
            child->beginAppearanceTransition(appearing, animated);
        else
            child->endAppearanceTransition();
    }
}

void ViewController::viewDidMoveToWindow(bool inWindow) {
    auto p = parent();
    if (!p || !p->shouldAutomaticallyForwardAppearanceMethods()) return;
    if (inWindow && appearance_ == Appearance::disappeared &&
        (p->appearance_ == Appearance::appeared || p->appearance_ == Appearance::appearing)) {
        beginAppearanceTransition(true, false);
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
    if (child->parent()) child->removeFromParent();
    child->movingToParent_ = true;
    child->willMoveToParent(this);
    children_.push_back(child);
    child->parent_ = selfController();
    child->movingToParent_ = false;
}

void ViewController::removeFromParent() {
    auto p = parent();
    if (!p) return;
    auto keep = selfController();
    movingFromParent_ = true;
    auto& list = p->children_;
    list.erase(std::remove(list.begin(), list.end(), keep), list.end());
    parent_.reset();
    didMoveToParent(nullptr);
    movingFromParent_ = false;
}

NavigationController* ViewController::navigationController() const {
    for (auto p = parent(); p; p = p->parent())
        if (auto* nav = dynamic_cast<NavigationController*>(p.get())) return nav;
    return nullptr;
}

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
        presentationController_->style_ = presentationStyle_;
        presentationController_->adaptedStyle_ = presentationStyle_;
    }
    return presentationController_;
}

std::shared_ptr<PopoverPresentationController> ViewController::popoverPresentationController() {
    if (presentationStyle_ != ModalPresentationStyle::popover) return nullptr;
    auto pc = std::dynamic_pointer_cast<PopoverPresentationController>(presentationController());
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
    while (auto p = presenter->parent()) {
        if (presenter->definesPresentationContext()) break;
        presenter = p;
    }
    if (presenter->presented_) {
        foundation::console::print(std::string("Attempt to present ") + describe(*vc) + " on " +
                                   describe(*presenter) + " which is already presenting " +
                                   describe(*presenter->presented_));
        return;
    }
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
    ModalPresentationStyle style = vc->presentationStyle_;
    if (style == ModalPresentationStyle::automatic) style = ModalPresentationStyle::pageSheet;

    // The presentation controller: the delegate's for custom presentations, else ours.
    std::shared_ptr<PresentationController> pc;
    auto transitioning = vc->transitioningDelegate();
    if (style == ModalPresentationStyle::custom && transitioning &&
        transitioning->respondsTo(ViewControllerTransitioningDelegate::Op::presentationController))
        pc = transitioning->presentationController(vc, presenter, selfController());
    if (!pc && style == ModalPresentationStyle::popover) pc = vc->popoverPresentationController();
    if (!pc) pc = std::make_shared<PresentationController>(vc, presenter);
    pc->presented_ = vc;
    pc->presenting_ = presenter;
    pc->style_ = style;
    pc->adaptedStyle_ = style;
    // Adapting to a compact width: popovers and form sheets become sheets unless the delegate says otherwise.
    if (traits.horizontalSizeClass == UserInterfaceSizeClass::compact &&
        (style == ModalPresentationStyle::popover || style == ModalPresentationStyle::formSheet)) {
        ModalPresentationStyle adapted = ModalPresentationStyle::pageSheet;
        if (auto d = pc->delegate();
            d && d->respondsTo(AdaptivePresentationControllerDelegate::Op::adaptivePresentationStyle)) {
            ModalPresentationStyle asked = d->adaptivePresentationStyle(*pc, traits);
            adapted = asked == ModalPresentationStyle::none ? style : asked;
        }
        pc->adaptedStyle_ = adapted;
    }
    vc->presentationController_ = pc;
    presenter->presented_ = vc;
    vc->presenting_ = presenter;
    vc->beingPresented_ = true;

    if (auto pop = std::dynamic_pointer_cast<PopoverPresentationController>(pc)) {
        if (auto d = pop->delegate();
            d && d->respondsTo(AdaptivePresentationControllerDelegate::Op::prepareForPopoverPresentation))
            d->prepareForPopoverPresentation(*pop);
    }

    pc->container_ = make<View>(window->bounds());
    pc->container_->setAutoresizingMask(flexibleWidth | flexibleHeight);
    window->addSubview(pc->container_);
    ModalPresentationStyle used = pc->adaptedStyle_;
    if (isSheet(used) || used == ModalPresentationStyle::popover) {
        // Dimming behind sheets; a tap on it dismisses popovers and pad sheets.
        pc->dimmingView_ = make<View>(pc->container_->bounds());
        pc->dimmingView_->setBackgroundColor(
            Color{0, 0, 0, used == ModalPresentationStyle::popover ? 0.0 : 0.2});
        pc->dimmingView_->setAutoresizingMask(flexibleWidth | flexibleHeight);
        std::weak_ptr<PresentationController> weakPc = pc;
        pc->dimmingView_->addGestureRecognizer(
            std::make_shared<TapGestureRecognizer>([weakPc](GestureRecognizer&) {
                if (auto p = weakPc.lock()) p->attemptInteractiveDismissal();
            }));
        pc->container_->addSubview(pc->dimmingView_);
    }

    auto view = vc->view();
    auto coordinator = std::make_shared<TransitionCoordinator>();
    coordinator->animated = animated;
    coordinator->duration = animated ? 0.35 : 0;
    vc->coordinator_ = presenter->coordinator_ = coordinator;
    Rect final = pc->frameOfPresentedViewInContainerView();
    if (isSheet(used) && !pc->sheetPan_) {
        std::weak_ptr<PresentationController> weakSheet = pc;
        pc->sheetPan_ = std::make_shared<PanGestureRecognizer>([weakSheet](GestureRecognizer& g) {
            auto& pan = static_cast<PanGestureRecognizer&>(g);
            if (pan.state() == GestureState::ended && pan.translation(nullptr).y > 100) {
                if (auto p = weakSheet.lock()) p->attemptInteractiveDismissal();
            }
        });
        pc->sheetPan_->setCancelsTouchesInView(false);
        view->addGestureRecognizer(pc->sheetPan_);
    }
    pc->presentationTransitionWillBegin();
    bool removesPresenter = pc->shouldRemovePresentersView();
    if (removesPresenter) presenter->beginAppearanceTransition(false, animated);
    vc->beginAppearanceTransition(true, animated);

    std::shared_ptr<ViewControllerAnimatedTransitioning> animator;
    if (style == ModalPresentationStyle::custom && transitioning &&
        transitioning->respondsTo(ViewControllerTransitioningDelegate::Op::animationControllerForPresented))
        animator = transitioning->animationControllerForPresented(vc, presenter, selfController());
    // A custom animator puts the presented view in the container itself.
    if (!animator) {
        view->setFrame(final);
        pc->container_->addSubview(view);
        if (used == ModalPresentationStyle::popover || isSheet(used)) {
            view->layer().setCornerRadius(10);
            view->layer().setMaskedCorners(used == ModalPresentationStyle::popover
                                               ? graphics::allCorners
                                               : (graphics::minXMinYCorner | graphics::maxXMinYCorner));
            view->setClipsToBounds(true);
        }
        if (auto pop = std::dynamic_pointer_cast<PopoverPresentationController>(pc);
            pop && used == ModalPresentationStyle::popover)
            pop->placeArrow(final, pop->backgroundColor() ? pop->backgroundColor() : view->backgroundColor());
    }
    window->layoutIfNeeded();

    auto ctx = std::make_shared<TransitionContext>();
    ctx->container_ = pc->container_;
    ctx->from_ = presenter;
    ctx->to_ = vc;
    ctx->toFinal_ = final;
    ctx->animated_ = animated;
    std::weak_ptr<ViewController> weakPresenter = presenter;
    ctx->onComplete_ = [ctx, vc, pc, weakPresenter, removesPresenter, completion, animator,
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
        ctx->onComplete_ = nullptr; // breaks the cycle through the context
    };
    if (animated && !animator)
        animator = std::make_shared<DefaultAnimator>(true, used == ModalPresentationStyle::popover ||
                                                               vc->transitionStyle_ ==
                                                                   ModalTransitionStyle::crossDissolve);
    runTransition(ctx, animator, coordinator);
}

void ViewController::runTransition(const std::shared_ptr<TransitionContext>& ctx,
                                   const std::shared_ptr<ViewControllerAnimatedTransitioning>& animator,
                                   const std::shared_ptr<TransitionCoordinator>& coordinator) {
    if (animator) coordinator->duration = ctx->isAnimated() ? animator->transitionDuration(*ctx) : 0;
    // What runs alongside goes with the transition's own animations.
    auto alongside = [coordinator] {
        auto blocks = coordinator->alongside;
        for (auto& a : blocks)
            a();
    };
    if (coordinator->duration > 0)
        View::animate(coordinator->duration, alongside);
    else
        View::performWithoutAnimation(alongside);
    if (animator)
        animator->animateTransition(*ctx);
    else
        ctx->completeTransition(true);
}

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
    Window* window = view_ ? view_->window() : nullptr;
    bool removesPresenter = pc && pc->shouldRemovePresentersView();
    vc->beingDismissed_ = true;
    auto coordinator = std::make_shared<TransitionCoordinator>();
    coordinator->animated = animated;
    coordinator->duration = animated ? 0.35 : 0;
    vc->coordinator_ = coordinator_ = coordinator;
    if (pc) pc->dismissalTransitionWillBegin();
    vc->beginAppearanceTransition(false, animated);
    if (removesPresenter) beginAppearanceTransition(true, animated);

    auto transitioning = vc->transitioningDelegate();
    std::shared_ptr<ViewControllerAnimatedTransitioning> animator;
    if (pc && pc->style_ == ModalPresentationStyle::custom && transitioning &&
        transitioning->respondsTo(ViewControllerTransitioningDelegate::Op::animationControllerForDismissed))
        animator = transitioning->animationControllerForDismissed(vc);

    auto ctx = std::make_shared<TransitionContext>();
    ctx->container_ = pc ? pc->container_ : nullptr;
    ctx->from_ = vc;
    ctx->to_ = selfController();
    ctx->animated_ = animated;
    if (vc->view_) ctx->fromInitial_ = vc->view_->frame();
    std::weak_ptr<ViewController> weakSelf = selfController();
    ctx->onComplete_ = [ctx, vc, pc, weakSelf, removesPresenter, completion, animator,
                        coordinator](bool completed) {
        auto self = weakSelf.lock();
        vc->coordinator_.reset();
        if (self) self->coordinator_.reset();
        for (auto& c : coordinator->completions)
            c();
        if (vc->view_) vc->view_->removeFromSuperview();
        if (pc && pc->sheetPan_ && vc->view_) {
            vc->view_->removeGestureRecognizer(pc->sheetPan_.get());
            pc->sheetPan_.reset();
        }
        if (pc && pc->container_) pc->container_->removeFromSuperview();
        if (pc) pc->dismissalTransitionDidEnd(completed);
        vc->endAppearanceTransition();
        if (removesPresenter && self) self->endAppearanceTransition();
        if (self) self->presented_.reset();
        vc->presenting_.reset();
        vc->beingDismissed_ = false;
        if (animator) animator->animationEnded(completed);
        if (completion) completion();
        ctx->onComplete_ = nullptr;
    };
    (void)window;
    if (animated && !animator)
        animator = std::make_shared<DefaultAnimator>(
            false, (pc && pc->adaptedStyle_ == ModalPresentationStyle::popover) ||
                       vc->transitionStyle_ == ModalTransitionStyle::crossDissolve);
    runTransition(ctx, animator, coordinator);
}

// Transition pieces ----------------------------------------------------------------------------------------

void TransitionCoordinator::animateAlongsideTransition(std::function<void()> animation,
                                                       std::function<void()> completion) {
    if (animation) alongside.push_back(std::move(animation));
    if (completion) completions.push_back(std::move(completion));
}

Rect TransitionContext::finalFrame(const ViewController& vc) const {
    if (&vc == to_.get()) return toFinal_.isEmpty() && container_ ? container_->bounds() : toFinal_;
    if (&vc == from_.get()) return fromFinal_;
    return {};
}

Rect TransitionContext::initialFrame(const ViewController& vc) const {
    if (&vc == from_.get()) return fromInitial_;
    return {};
}

void TransitionContext::completeTransition(bool didComplete) {
    if (completed_) return;
    completed_ = true;
    cancelled_ = !didComplete;
    if (onComplete_) {
        auto done = onComplete_;
        done(didComplete);
    }
}

PresentationController::PresentationController(std::shared_ptr<ViewController> presented,
                                               std::shared_ptr<ViewController> presenting)
    : presented_(presented), presenting_(presenting) {}

std::shared_ptr<View> PresentationController::presentedView() const {
    auto vc = presented_.lock();
    return vc ? vc->viewIfLoaded() : nullptr;
}

TraitCollection PresentationController::traitCollection() const {
    if (container_) return container_->traitCollection();
    if (auto p = presenting_.lock()) return p->traitCollection();
    return {};
}

bool PresentationController::shouldRemovePresentersView() const {
    return adaptedStyle_ == ModalPresentationStyle::fullScreen ||
           adaptedStyle_ == ModalPresentationStyle::currentContext;
}

Rect PresentationController::frameOfPresentedViewInContainerView() const {
    Rect bounds = container_ ? container_->bounds()
                             : Rect{Point{}, Size{device::windowSize().width, device::windowSize().height}};
    if (!isSheet(adaptedStyle_) && adaptedStyle_ != ModalPresentationStyle::popover) return bounds;
    TraitCollection traits = traitCollection();
    Window* w = container_ ? container_->window() : nullptr;
    EdgeInsets safe = w ? w->windowSafeAreaInsets() : EdgeInsets{};
    if (traits.horizontalSizeClass == UserInterfaceSizeClass::regular) {
        Size size = adaptedStyle_ == ModalPresentationStyle::formSheet
                        ? Size{540, 620}
                        : Size{std::min(704.0, bounds.width()), bounds.height() - safe.top - 40};
        if (auto vc = presented_.lock();
            vc && vc->preferredContentSize().width > 0 && adaptedStyle_ == ModalPresentationStyle::formSheet)
            size = vc->preferredContentSize();
        return Rect{bounds.midX() - size.width / 2,
                    adaptedStyle_ == ModalPresentationStyle::formSheet ? bounds.midY() - size.height / 2
                                                                       : safe.top + 20,
                    size.width, size.height};
    }
    // The card sheet of a compact width: below the status bar, to the bottom.
    double top = safe.top + 10;
    return Rect{0, top, bounds.width(), bounds.height() - top};
}

void PresentationController::containerViewWillLayoutSubviews() {
    if (auto v = presentedView()) v->setFrame(frameOfPresentedViewInContainerView());
}

bool PresentationController::attemptInteractiveDismissal() {
    auto vc = presented_.lock();
    auto presenter = presenting_.lock();
    if (!vc || !presenter || vc->isModalInPresentation()) return false;
    auto d = delegate();
    using Op = AdaptivePresentationControllerDelegate::Op;
    if (d && d->respondsTo(Op::presentationControllerShouldDismiss) &&
        !d->presentationControllerShouldDismiss(*this))
        return false;
    if (d && d->respondsTo(Op::presentationControllerWillDismiss))
        d->presentationControllerWillDismiss(*this);
    auto self = shared_from_this();
    std::weak_ptr<AdaptivePresentationControllerDelegate> weak = delegate_;
    presenter->dismiss(false, [self, weak] {
        auto d = weak.lock();
        if (d && d->respondsTo(Op::presentationControllerDidDismiss))
            d->presentationControllerDidDismiss(*self);
        if (auto pop = std::dynamic_pointer_cast<PopoverPresentationController>(self);
            pop && d && d->respondsTo(Op::popoverDidDismiss))
            d->popoverDidDismiss(*pop);
    });
    return true;
}

Rect PopoverPresentationController::frameOfPresentedViewInContainerView() const {
    if (adaptedStyle_ != ModalPresentationStyle::popover)
        return PresentationController::frameOfPresentedViewInContainerView();
    Rect bounds = container_ ? container_->bounds() : Rect{};
    auto vc = presented_.lock();
    Size size = vc ? vc->preferredContentSize() : Size{};
    if (size.width <= 0) size.width = 320;
    if (size.height <= 0) size.height = 480;
    size.width = std::min(size.width, bounds.width() - 20);
    size.height = std::min(size.height, bounds.height() - 40);
    Rect anchor{bounds.midX(), bounds.midY(), 0, 0};
    if (auto source = sourceView())
        anchor = source->convertRectTo(sourceRect_.value_or(source->bounds()), container_.get());
    anchor_ = anchor;
    const double arrow = 13;
    double x = std::clamp(anchor.midX() - size.width / 2, 10.0, bounds.maxX() - 10 - size.width);
    double below = bounds.maxY() - anchor.maxY(), above = anchor.minY() - bounds.minY();
    if ((permitted_ & arrowUp) &&
        (below >= size.height + arrow || !(permitted_ & arrowDown) || below >= above)) {
        arrow_ = arrowUp;
        return Rect{x, std::min(anchor.maxY() + arrow, bounds.maxY() - size.height), size.width, size.height};
    }
    if (permitted_ & arrowDown) {
        arrow_ = arrowDown;
        return Rect{x, std::max(bounds.minY(), anchor.minY() - arrow - size.height), size.width, size.height};
    }
    double y = std::clamp(anchor.midY() - size.height / 2, 10.0, bounds.maxY() - 10 - size.height);
    if ((permitted_ & arrowLeft) && bounds.maxX() - anchor.maxX() >= size.width + arrow) {
        arrow_ = arrowLeft;
        return Rect{anchor.maxX() + arrow, y, size.width, size.height};
    }
    arrow_ = arrowRight;
    return Rect{std::max(0.0, anchor.minX() - arrow - size.width), y, size.width, size.height};
}

void PopoverPresentationController::placeArrow(const Rect& popover, std::optional<Color> fill) {
    if (arrowView_) arrowView_->removeFromSuperview();
    arrowView_.reset();
    if (!container_ || arrow_ == arrowUnknown) return;
    // 13 points deep, 26 wide, reaching one point under the popover so no seam shows; kept clear of
    // the rounded corners.
    const double depth = 13, half = 13, corner = 10;
    auto along = [&](double v, double lo, double hi) {
        return lo > hi ? (lo + hi) / 2 : std::clamp(v, lo, hi);
    };
    Rect frame;
    if (arrow_ == arrowUp || arrow_ == arrowDown) {
        double x = along(anchor_.midX(), popover.minX() + corner + half, popover.maxX() - corner - half);
        frame = arrow_ == arrowUp ? Rect{x - half, popover.minY() - depth, 2 * half, depth + 1}
                                  : Rect{x - half, popover.maxY() - 1, 2 * half, depth + 1};
    } else {
        double y = along(anchor_.midY(), popover.minY() + corner + half, popover.maxY() - corner - half);
        frame = arrow_ == arrowLeft ? Rect{popover.minX() - depth, y - half, depth + 1, 2 * half}
                                    : Rect{popover.maxX() - 1, y - half, depth + 1, 2 * half};
    }
    arrowView_ = make<PopoverArrowView>(arrow_, fill.value_or(Color{1, 1, 1, 1}));
    arrowView_->setFrame(frame);
    container_->addSubview(arrowView_);
}

} // namespace ui
