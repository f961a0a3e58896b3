#pragma once
// The card sheet's presentation controller: a black dimming view at 80 % behind the sheet, the
// sheet's frame, pan-to-dismiss from the top 60 points, and the switch between the 568-point card
// and full height.
#include <memory>

#include "platform/ui/Gesture.hpp"
#include "platform/ui/ViewController.hpp"

class HKDefaultTransitionPresentationController : public ui::PresentationController,
                                                  public ui::GestureRecognizerDelegate {
  public:
    HKDefaultTransitionPresentationController(std::shared_ptr<ui::ViewController> presented,
                                              std::shared_ptr<ui::ViewController> presenting);

    const std::shared_ptr<ui::View>& dimmingView() const { return dimming_; }
    bool isPanningStarted() const { return isPanningStarted_; }
    // None until the presentation transition ends.
    const std::shared_ptr<ui::PanGestureRecognizer>& panGesture() const { return panGesture_; }

    // The pan, with its target and this as its delegate, on the presented controller's view.
    virtual void setupPanGesture();
    // A drag that starts in the top 60 points follows the finger at 40 % with resistance and closes
    // the sheet at 250 points; its end (or cancellation, or an upward drag's end) springs it back.
    virtual void handlePan(ui::GestureRecognizer& recognizer);
    // Moves the sheet down by y / 2.5 + atan(y) and dismisses it once y reaches 250.
    virtual void applyPanOffset(double translationY);
    // The card: its top 568 points above the container's bottom, 578 high, top corners rounded.
    virtual void collapseToCard(ui::View& presentedView, ui::View& containerView);
    // Full height, square corners, no pan-to-dismiss.
    virtual void expandToFullScreen(ui::View& presentedView, ui::View& containerView);

    ui::Rect frameOfPresentedViewInContainerView() const override;
    void containerViewWillLayoutSubviews() override;
    void presentationTransitionWillBegin() override;
    void presentationTransitionDidEnd(bool completed) override;
    void dismissalTransitionWillBegin() override;
    void dismissalTransitionDidEnd(bool completed) override;

    // The pan runs together with the screen's scroll views and buttons.
    bool respondsTo(Op op) const override { return op == Op::shouldRecognizeSimultaneously; }
    bool shouldRecognizeSimultaneously(ui::GestureRecognizer& first, ui::GestureRecognizer& other) override;

  private:
    void springBack();
    void resize(ui::View& presentedView, const ui::Rect& target, double cornerRadius);

    std::shared_ptr<ui::View> dimming_;
    bool isPanningStarted_ = false;
    std::shared_ptr<ui::PanGestureRecognizer> panGesture_;
};
