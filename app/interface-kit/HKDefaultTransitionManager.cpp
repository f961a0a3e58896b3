/*
 * Answers the platform's requests for a card sheet's transition objects, making a new one for each
 * call. The presentation controller is built from the controllers passed in, not from the weak
 * references held here, so it does not depend on those still being alive.
 */
#include "app/interface-kit/HKDefaultTransitionManager.hpp"

#include "app/interface-kit/HKDefaultTransitionDismissAnimator.hpp"
#include "app/interface-kit/HKDefaultTransitionPresentAnimator.hpp"
#include "app/interface-kit/HKDefaultTransitionPresentationController.hpp"

std::shared_ptr<ui::PresentationController>
HKDefaultTransitionManager::presentationController(std::shared_ptr<ui::ViewController> presented,
                                                   std::shared_ptr<ui::ViewController> presenting,
                                                   std::shared_ptr<ui::ViewController>) {
    return std::make_shared<HKDefaultTransitionPresentationController>(std::move(presented),
                                                                       std::move(presenting));
}

std::shared_ptr<ui::ViewControllerAnimatedTransitioning>
HKDefaultTransitionManager::animationControllerForPresented(std::shared_ptr<ui::ViewController>,
                                                            std::shared_ptr<ui::ViewController>,
                                                            std::shared_ptr<ui::ViewController>) {
    // The height factors are read at this point, so a caller has to set them before the
    // presentation starts.
    return std::make_shared<HKDefaultTransitionPresentAnimator>(heightFactorForPortrait_,
                                                                heightFactorForLandscape_);
}

std::shared_ptr<ui::ViewControllerAnimatedTransitioning>
HKDefaultTransitionManager::animationControllerForDismissed(std::shared_ptr<ui::ViewController>) {
    // Dismissal takes no settings from the manager; the height factors play no part in it.
    return std::make_shared<HKDefaultTransitionDismissAnimator>();
}
