/*
 * Runs the backdrop, the drag and the two sizes of a presented sheet. The dimming view goes into
 * the container when presentation begins and fades alongside the transition; the pan is attached
 * only once the presentation has ended. Drag events then pass through handlePan, which either
 * offsets the sheet by a transform or springs it back, and a long enough drag dismisses the
 * controller. Collapsing and expanding animate the frame instead, and switch the pan on and off to
 * match.
 */
#include "app/interface-kit/HKDefaultTransitionPresentationController.hpp"

#include <cmath>

#include "app/interface-kit/FeedbackManager.hpp"
#include "app/preferences/SharedConstants.hpp"
#include "platform/ui/Animation.hpp"

HKDefaultTransitionPresentationController::HKDefaultTransitionPresentationController(
    std::shared_ptr<ui::ViewController> presented, std::shared_ptr<ui::ViewController> presenting)
    : ui::PresentationController(std::move(presented), std::move(presenting)),
      dimming_(ui::make<ui::View>()) {
    // The 80 % lives in the colour, so the fades can run the view's alpha over the full range from
    // 0 to 1.
    dimming_->setBackgroundColor(graphics::Color::black(0.8));
    dimming_->setAutoresizingMask(ui::flexibleWidth | ui::flexibleHeight | ui::flexibleLeftMargin |
                                  ui::flexibleRightMargin | ui::flexibleTopMargin | ui::flexibleBottomMargin);
}

ui::Rect HKDefaultTransitionPresentationController::frameOfPresentedViewInContainerView() const {
    return containerView() ? containerView()->bounds() : ui::Rect{};
}

void HKDefaultTransitionPresentationController::containerViewWillLayoutSubviews() {
    // The platform's own step places nothing on the real system; here it would pull the card to
    // the container's bounds, so only the dimming view follows the container.
    if (auto container = containerView()) dimming_->setFrame(container->bounds());
}

void HKDefaultTransitionPresentationController::presentationTransitionWillBegin() {
    auto container = containerView();
    auto presenting = presentingViewController();
    // Without a coordinator there is nothing to fade alongside, and the dimming view is then not
    // inserted at all.
    if (!container || !presenting || !presenting->transitionCoordinator()) return;
    dimming_->setFrame(container->bounds());
    dimming_->setAlpha(0);
    // Index 0 puts the dimming view behind whatever else the container holds.
    container->insertSubview(dimming_, 0);
    // The present animator moves the sheet into the container a moment later.
    if (auto presented = presentedView()) dimming_->addSubview(presented);
    // The animation block holds the view weakly, so a pending transition does not keep it alive.
    std::weak_ptr<ui::View> dimming = dimming_;
    presenting->transitionCoordinator()->animateAlongsideTransition([dimming] {
        if (auto d = dimming.lock()) d->setAlpha(1);
    });
}

void HKDefaultTransitionPresentationController::presentationTransitionDidEnd(bool) {
    setupPanGesture();
}

void HKDefaultTransitionPresentationController::dismissalTransitionWillBegin() {
    auto presenting = presentingViewController();
    if (!presenting || !presenting->transitionCoordinator()) return;
    std::weak_ptr<ui::View> dimming = dimming_;
    presenting->transitionCoordinator()->animateAlongsideTransition([dimming] {
        if (auto d = dimming.lock()) d->setAlpha(0);
    });
}

// A cancelled dismissal leaves the sheet on screen, so the dimming view must stay in the container
// behind it.
void HKDefaultTransitionPresentationController::dismissalTransitionDidEnd(bool completed) {
    if (completed) dimming_->removeFromSuperview();
}

void HKDefaultTransitionPresentationController::setupPanGesture() {
    auto presented = presentedView();
    // A second call adds no second recognizer, so the hook may run more than once for one sheet.
    if (!presented || panGesture_) return;
    // shared_from_this needs the controller to be owned by a shared_ptr already, so this cannot
    // run from the constructor. The handler keeps a weak pointer because the controller owns the
    // recognizer, and a strong one would make a cycle.
    std::weak_ptr<HKDefaultTransitionPresentationController> weak =
        std::static_pointer_cast<HKDefaultTransitionPresentationController>(shared_from_this());
    panGesture_ = std::make_shared<ui::PanGestureRecognizer>([weak](ui::GestureRecognizer& g) {
        if (auto self = weak.lock()) self->handlePan(g);
    });
    panGesture_->setDelegate(std::weak_ptr<ui::GestureRecognizerDelegate>(weak.lock()));
    // Touches still reach the controls under the finger while the pan is being recognized.
    panGesture_->setCancelsTouchesInView(false);
    presented->addGestureRecognizer(panGesture_);
}

void HKDefaultTransitionPresentationController::handlePan(ui::GestureRecognizer& recognizer) {
    if (&recognizer != panGesture_.get()) return;
    auto presented = presentedView();
    if (!presented) return;
    const double translation = panGesture_->translation(presented.get()).y;
    const double touch = panGesture_->location(presented.get()).y;
    const ui::GestureState state = recognizer.state();
    const bool ending = state == ui::GestureState::ended || state == ui::GestureState::cancelled;
    // The end is handled before the direction and top-bar checks below, which could otherwise
    // return early and leave the sheet displaced. The transform is tested too: a drag whose first
    // event points upward returns before the flag is set, yet may move the sheet later.
    if (ending) {
        // Whatever its direction, a drag that moved the sheet gives it back.
        if (isPanningStarted_ || !presented->transform().isIdentity()) springBack();
        return;
    }
    if (translation < 0) return;
    // The top-bar limit applies only until the drag has started; after that the finger may go
    // anywhere.
    if (!isPanningStarted_ && touch > topBarHeight) return;
    if (state == ui::GestureState::began) {
        // Counts the offset from the point of recognition, so the sheet does not jump by the
        // distance already travelled.
        panGesture_->setTranslation(ui::Point{0, 0}, containerView().get());
        isPanningStarted_ = true;
    } else if (state == ui::GestureState::changed) {
        applyPanOffset(translation);
    }
}

// Clears the drag state first, then returns the transform to identity; the frame was never changed
// by the drag, so nothing else needs restoring.
void HKDefaultTransitionPresentationController::springBack() {
    isPanningStarted_ = false;
    std::weak_ptr<ui::View> weak = presentedView();
    ui::View::animateSpring(0.3, 0, 0.6, 0.1, ui::animationNone, [weak] {
        if (auto v = weak.lock()) v->setTransform(graphics::AffineTransform::identity());
    });
}

void HKDefaultTransitionPresentationController::applyPanOffset(double y) {
    auto presented = presentedView();
    if (!presented || y < 0) return;
    // At y = 100 the sheet moves 40 + 1.56, about 41.6 points; at 250 it has moved about 101.6.
    // The arctangent adds less than 1.6 points, nearly all of it at the very start of the drag.
    presented->setTransform(graphics::AffineTransform::translation(0, y / 2.5 + std::atan(y)));
    auto controller = presentedViewController();
    // Events keep coming past 250 points, so the check keeps each of them from asking for another
    // dismissal.
    if (y >= 250 && controller && !controller->isBeingDismissed()) controller->dismiss(true);
}

// Shared by both size changes: radius, frame and subview layout change inside one spring. The view
// is held weakly, and the block does nothing if it has gone.
void HKDefaultTransitionPresentationController::resize(ui::View& presentedView, const ui::Rect& target,
                                                       double radius) {
    std::weak_ptr<ui::View> weak = presentedView.selfView();
    std::make_shared<ui::ViewPropertyAnimator>(0.6, 0.6, [weak, target, radius] {
        auto v = weak.lock();
        if (!v) return;
        v->layer().setCornerRadius(radius);
        v->setFrame(target);
        v->setNeedsLayout(); // its safe area moved with it
        v->layoutIfNeeded();
    })->startAnimation();
}

void HKDefaultTransitionPresentationController::collapseToCard(ui::View& presentedView,
                                                               ui::View& containerView) {
    FeedbackManager::shared().play(9);
    const ui::EdgeInsets safe = presentedView.safeAreaInsets();
    // In an 812-point container the top is 812 − 568 = 244 and the bottom 822. The extra 10 points
    // of height lie below the container's edge.
    const ui::Rect target{safe.left, containerView.frame().height() - smallScreenHeight,
                          containerView.bounds().width() - safe.left - safe.right, smallScreenHeight + 10};
    presentedView.setClipsToBounds(true);
    // Just the top corners are rounded, as the bottom ones are out of sight.
    presentedView.layer().setMaskedCorners(graphics::minXMinYCorner | graphics::maxXMinYCorner);
    resize(presentedView, target, cornerRadius * 2);
    // Undoes the disabling done by expandToFullScreen; before the presentation has ended there is
    // no pan to enable.
    if (panGesture_) panGesture_->setEnabled(true);
}

void HKDefaultTransitionPresentationController::expandToFullScreen(ui::View& presentedView,
                                                                   ui::View& containerView) {
    FeedbackManager::shared().play(8);
    const ui::EdgeInsets safe = presentedView.safeAreaInsets();
    const ui::Rect target{safe.left, containerView.frame().height() - containerView.bounds().height(),
                          containerView.bounds().width() - safe.left - safe.right,
                          containerView.bounds().height()};
    resize(presentedView, target, 0);
    // At full height a downward drag in the top bar no longer moves or closes the sheet.
    if (panGesture_) panGesture_->setEnabled(false);
}

bool HKDefaultTransitionPresentationController::shouldRecognizeSimultaneously(ui::GestureRecognizer& first,
                                                                              ui::GestureRecognizer&) {
    // Agrees only when the sheet's own pan is the one asking, whatever the other recognizer is.
    return &first == panGesture_.get();
}
