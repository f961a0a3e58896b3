#pragma once
// How every modal screen opens. From a screen that is itself inside a sheet, the new screen is
// pushed onto that sheet's navigation controller. Otherwise the screen is wrapped in an
// HKNavigationController and presented:
//   - in a regular-by-regular window, as a popover 500 points high, its arrow at `sourceView`
//     (as a rule the touched control or its image view; `sourceRect` in its coordinates, else its
//     bounds), with the open feedback;
//   - elsewhere, as the card sheet (HKDefaultTransitionManager), which the navigation controller
//     holds for the sheet's whole life; the sheet's animation plays the open feedback.
// The camera scanner's variant uses a page sheet instead of the popover on a pad.
//
//   auto nav = HKModalPresentation::open(std::make_shared<CurrencyVC>(), *this, currencyButton->imageView());
#include <memory>
#include <optional>

#include "app/interface-kit/HKNavigationController.hpp"
#include "platform/ui/ViewController.hpp"

class HKModalPresentation {
  public:
    enum class Variant { standard, pageSheetOnPad };
    HKModalPresentation() = delete;

    // Pushes or presents `screen` as above; answers the navigation controller that shows it.
    static std::shared_ptr<ui::NavigationController> open(std::shared_ptr<ui::ViewController> screen,
                                                          ui::ViewController& presenter,
                                                          std::shared_ptr<ui::View> sourceView = nullptr,
                                                          std::optional<ui::Rect> sourceRect = std::nullopt,
                                                          Variant variant = Variant::standard);
    // Always presents (wrapped) as above.
    static std::shared_ptr<HKNavigationController> present(std::shared_ptr<ui::ViewController> screen,
                                                           ui::ViewController& presenter,
                                                           std::shared_ptr<ui::View> sourceView = nullptr,
                                                           std::optional<ui::Rect> sourceRect = std::nullopt,
                                                           Variant variant = Variant::standard);
};
