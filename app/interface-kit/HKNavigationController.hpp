#pragma once
// The navigation controller that wraps every presented modal screen: bar hidden, base colour, round
// top corners for a card, and the theme refresh passed on to every screen of its stack, bottom first.
// It can hold the sheet's transitioning delegate for the sheet's whole life.
#include <memory>

#include "app/interface-kit/ViewControllerTheme.hpp"
#include "platform/ui/ViewController.hpp"

class HKNavigationController : public ui::NavigationController, public ThemeRefreshing {
  public:
    HKNavigationController() = default;
    explicit HKNavigationController(std::shared_ptr<ui::ViewController> root);

    // Held strongly (the platform's transitioning delegate is weak).
    const std::shared_ptr<ui::ViewControllerTransitioningDelegate>& customTransitioningDelegate() const {
        return customTransitioningDelegate_;
    }
    void setCustomTransitioningDelegate(std::shared_ptr<ui::ViewControllerTransitioningDelegate> d) {
        customTransitioningDelegate_ = std::move(d);
    }

    void viewDidLoad() override;
    // Sends updateDefaultUI to each controller of the stack, bottom first; its own colours stay.
    void updateDefaultUI() override;

  private:
    std::shared_ptr<ui::ViewControllerTransitioningDelegate> customTransitioningDelegate_;
};
