#pragma once
// The card sheet's transitioning delegate: vends the presentation controller and the two animators.
// The presented navigation controller owns it (HKNavigationController::customTransitioningDelegate)
// for the sheet's whole life; it refers back to both controllers weakly, so nothing keeps the pair
// alive after the sheet is gone.
#include <memory>

#include "platform/ui/PresentationController.hpp"
#include "platform/ui/ViewController.hpp"
#include "platform/ui/ViewControllerAnimatedTransitioning.hpp"
#include "platform/ui/ViewControllerTransitioningDelegate.hpp"

class HKDefaultTransitionManager : public ui::ViewControllerTransitioningDelegate {
  public:
    HKDefaultTransitionManager(const std::shared_ptr<ui::ViewController>& viewController,
                               const std::shared_ptr<ui::ViewController>& presentingViewController)
        : viewController_(viewController), presentingViewController_(presentingViewController) {}

    // The presenting controller, and the controller being presented.
    std::shared_ptr<ui::ViewController> viewController() const { return viewController_.lock(); }
    std::shared_ptr<ui::ViewController> presentingViewController() const {
        return presentingViewController_.lock();
    }
    // Kept for the presenters; the sheet does not consult them.
    bool isPanDismissEnabled() const { return isPanDismissEnabled_; }
    void setIsPanDismissEnabled(bool e) { isPanDismissEnabled_ = e; }
    double heightFactorForPortrait() const { return heightFactorForPortrait_; }
    void setHeightFactorForPortrait(double f) { heightFactorForPortrait_ = f; }
    double heightFactorForLandscape() const { return heightFactorForLandscape_; }
    void setHeightFactorForLandscape(double f) { heightFactorForLandscape_ = f; }

    bool respondsTo(Op) const override { return true; }
    std::shared_ptr<ui::PresentationController>
    presentationController(std::shared_ptr<ui::ViewController> presented,
                           std::shared_ptr<ui::ViewController> presenting,
                           std::shared_ptr<ui::ViewController> source) override;
    std::shared_ptr<ui::ViewControllerAnimatedTransitioning>
        animationControllerForPresented(std::shared_ptr<ui::ViewController>,
                                        std::shared_ptr<ui::ViewController>,
                                        std::shared_ptr<ui::ViewController>) override;
    std::shared_ptr<ui::ViewControllerAnimatedTransitioning>
        animationControllerForDismissed(std::shared_ptr<ui::ViewController>) override;

  private:
    std::weak_ptr<ui::ViewController> viewController_;
    std::weak_ptr<ui::ViewController> presentingViewController_;
    bool isPanDismissEnabled_ = true;
    double heightFactorForPortrait_ = 1.2;
    double heightFactorForLandscape_ = 1.2;
};
