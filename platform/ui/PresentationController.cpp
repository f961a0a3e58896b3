/*
 * Carries a modal presentation from the choice of style to its dismissal. prepare settles
 * adaptedStyle_, which the later steps read instead of the style asked for, so it has to come
 * first. installContainer then puts a container in the window, with a dimming view for sheets and
 * popovers, attachPresentedView adds the presented view above it, and removeContainer takes the
 * container out again. A tap on the dimming view and a downward drag on a sheet both end in
 * attemptInteractiveDismissal, which consults the delegate before the presenter dismisses.
 */
#include "platform/ui/PresentationController.hpp"

#include <algorithm>

#include "platform/ui/PanGestureRecognizer.hpp"
#include "platform/ui/TapGestureRecognizer.hpp"
#include "platform/ui/ViewController.hpp"
#include "platform/ui/Window.hpp"

namespace ui {
namespace {

bool sheetStyle(ModalPresentationStyle s) {
    return s == ModalPresentationStyle::pageSheet || s == ModalPresentationStyle::formSheet;
}

} // namespace

// Both controllers are held weakly, so each use locks them first and copes with their being gone.
PresentationController::PresentationController(std::shared_ptr<ViewController> presented,
                                               std::shared_ptr<ViewController> presenting)
    : presented_(presented), presenting_(presenting) {}

bool PresentationController::isSheet() const {
    return sheetStyle(adaptedStyle_);
}

void PresentationController::prepare(const std::shared_ptr<ViewController>& presented,
                                     const std::shared_ptr<ViewController>& presenting,
                                     ModalPresentationStyle style, const TraitCollection* traits) {
    presented_ = presented;
    presenting_ = presenting;
    style_ = adaptedStyle_ = style;
    // Adapting to a compact width: popovers and form sheets become sheets unless the delegate says otherwise.
    if (!traits || traits->horizontalSizeClass != UserInterfaceSizeClass::compact ||
        (style != ModalPresentationStyle::popover && style != ModalPresentationStyle::formSheet))
        return;
    adaptedStyle_ = ModalPresentationStyle::pageSheet;
    if (auto d = delegate();
        d && d->respondsTo(AdaptivePresentationControllerDelegate::Op::adaptivePresentationStyle)) {
        ModalPresentationStyle asked = d->adaptivePresentationStyle(*this, *traits);
        // An answer of none keeps the requested style, so a popover stays a popover at compact
        // width; another answer replaces the page sheet.
        adaptedStyle_ = asked == ModalPresentationStyle::none ? style : asked;
    }
}

void PresentationController::installContainer(Window& window) {
    // Comes before the container is made, so a popover's delegate can still set the source, which
    // is then scrolled into view before the popover covers it.
    prepareForPresentation();
    container_ = make<View>(window.bounds());
    container_->setAutoresizingMask(flexibleWidth | flexibleHeight);
    window.addSubview(container_);
    if (!sheetStyle(adaptedStyle_) && adaptedStyle_ != ModalPresentationStyle::popover) return;
    // Dimming behind sheets; a tap on it dismisses popovers and pad sheets.
    dimmingView_ = make<View>(container_->bounds());
    dimmingView_->setBackgroundColor(dimmingColor());
    dimmingView_->setAutoresizingMask(flexibleWidth | flexibleHeight);
    // The recognizer's closure is reachable from this controller through dimmingView_, so a strong
    // pointer here would form a cycle and keep both alive.
    std::weak_ptr<PresentationController> weak = weak_from_this();
    dimmingView_->addGestureRecognizer(std::make_shared<TapGestureRecognizer>([weak](GestureRecognizer&) {
        if (auto p = weak.lock()) p->attemptInteractiveDismissal();
    }));
    container_->addSubview(dimmingView_);
}

// A popover gets a fully clear view, which darkens nothing but still catches the tap outside.
Color PresentationController::dimmingColor() const {
    return Color{0, 0, 0, adaptedStyle_ == ModalPresentationStyle::popover ? 0.0 : 0.2};
}

// With place false only the sheet's pan is added, and frame, corners and hook are left alone. With
// place true the container must already exist.
void PresentationController::attachPresentedView(View& view, const Rect& frame, bool place) {
    bool sheet = sheetStyle(adaptedStyle_);
    // Repeated calls must not stack a second pan on the view.
    if (sheet && !sheetPan_) {
        std::weak_ptr<PresentationController> weak = weak_from_this();
        sheetPan_ = std::make_shared<PanGestureRecognizer>([weak](GestureRecognizer& g) {
            auto& pan = static_cast<PanGestureRecognizer&>(g);
            // Judged on release only: a drag ending 100 points down or less leaves the sheet up.
            if (pan.state() == GestureState::ended && pan.translation(nullptr).y > 100) {
                if (auto p = weak.lock()) p->attemptInteractiveDismissal();
            }
        });
        sheetPan_->setCancelsTouchesInView(false);
        view.addGestureRecognizer(sheetPan_);
    }
    if (!place) return;
    view.setFrame(frame);
    container_->addSubview(view.selfView());
    if (adaptedStyle_ == ModalPresentationStyle::popover || sheet) {
        view.layer().setCornerRadius(10);
        // A sheet that stops short of the bottom (a pad's form sheet) is a card, rounded all round.
        const bool floating = adaptedStyle_ == ModalPresentationStyle::popover ||
                              (container_ && frame.maxY() < container_->bounds().maxY() - 1);
        // In a container 1000 high, a sheet ending at 998 floats and is rounded all round; one
        // ending at 999.5 counts as touching the bottom and keeps square lower corners.
        view.layer().setMaskedCorners(floating ? graphics::allCorners
                                               : (graphics::minXMinYCorner | graphics::maxXMinYCorner));
        view.setClipsToBounds(true);
    }
    // Has to follow addSubview: the popover's hook slips its chrome under the view only if the
    // view already sits in the container.
    didPlacePresentedView(view, frame);
}

void PresentationController::removeContainer() {
    auto view = presentedView();
    // The presented view can outlive this presentation, so the pan is taken off it rather than
    // left for the next one.
    if (sheetPan_ && view) {
        view->removeGestureRecognizer(sheetPan_.get());
        sheetPan_.reset();
    }
    if (container_) container_->removeFromSuperview();
}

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
    if (!sheetStyle(adaptedStyle_) && adaptedStyle_ != ModalPresentationStyle::popover) return bounds;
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
        // In 1024 by 768 with a top inset of 24, a page sheet is 704 by 704 at (160, 44), leaving
        // 20 points below. A default form sheet is centred at (242, 74).
        return Rect{bounds.midX() - size.width / 2,
                    adaptedStyle_ == ModalPresentationStyle::formSheet ? bounds.midY() - size.height / 2
                                                                       : safe.top + 20,
                    size.width, size.height};
    }
    // The card sheet of a compact width: below the status bar, to the bottom; half the height when
    // the medium detent is its only one.
    double top = safe.top + 10;
    // With a height of 800 and a top inset of 47, the sheet starts at 57, or at 400 for medium
    // alone. The maximum keeps it below the status bar in a very short window.
    if (detents_.size() == 1 && detents_.front() == Detent::medium) top = std::max(top, bounds.height() / 2);
    return Rect{0, top, bounds.width(), bounds.height() - top};
}

void PresentationController::containerViewWillLayoutSubviews() {
    if (auto v = presentedView()) v->setFrame(frameOfPresentedViewInContainerView());
}

// True means the presenter was asked to dismiss, not that the dismissal has finished. Every
// refusal is checked before the delegate hears that it will happen.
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
    // Keeps this controller alive until the completion runs, even if dismissing drops the other
    // references. The delegate stays weak and may vanish meanwhile.
    auto self = shared_from_this();
    std::weak_ptr<AdaptivePresentationControllerDelegate> weak = delegate_;
    presenter->dismiss(false, [self, weak] {
        auto d = weak.lock();
        if (d && d->respondsTo(Op::presentationControllerDidDismiss))
            d->presentationControllerDidDismiss(*self);
        // Runs even without a delegate, so overrides have to accept null.
        self->didDismissInteractively(d.get());
    });
    return true;
}

} // namespace ui
