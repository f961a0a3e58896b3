#pragma once
// Live previews of the rate-graph widget in its three home-screen sizes, drawn by the widget's own
// view with chart data of pairs around the device's currency: medium, then large, then the two
// small ones, each shown once its chart data arrived (a failure leaves it out and stops the
// chain). The previews are built once: appearing again adds none. A double tap dismisses it.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/widget-shared/GraphWidgetConfigIntent.hpp"
#include "platform/declarative/AnyView.hpp"
#include "platform/ui/ImageView.hpp"
#include "platform/ui/LayoutConstraint.hpp"
#include "platform/ui/StackView.hpp"
#include "platform/ui/ViewController.hpp"

class WidgetPreviewController : public ui::ViewController {
  public:
    struct Pair {
        std::string base;
        std::string output;
        int days = 180;
    };
    // The pairs previewed for a locale currency (none: USD), in the order of the chain.
    struct Pairs {
        Pair medium;
        Pair large;
        Pair firstSmall;
        Pair secondSmall;
    };
    static Pairs pairs(std::optional<std::string> localeCurrencyCode);
    // The column's gap for a column `width` wide: floor(0.06 × width).
    static double gap(double width);
    // A small preview's side, also the medium preview's height: (width − 3 gaps) / 2.
    static double smallSide(double width);
    // The share of the view's width the column takes.
    static double columnWidthFactor(bool isPad, double screenRatio);
    // The configuration of a pair: both currencies with the catalog name capitalised as
    // identifier and subtitle and the code as display string.
    static std::shared_ptr<GraphWidgetConfigIntent> makeConfiguration(const std::string& from,
                                                                      const std::string& to);

    WidgetPreviewController();

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewDidLayoutSubviews() override;
    bool prefersHomeIndicatorAutoHidden() const override { return true; }
    ui::StatusBarStyle preferredStatusBarStyle() const override { return ui::StatusBarStyle::lightContent; }
    void doubleTapped();

    void setupMediumWidget();
    void setupLargeWidget();
    void setupSmallWidgets();

    const std::shared_ptr<ui::View>& widgetContainerView() const { return widgetContainerView_; }
    const std::shared_ptr<ui::StackView>& stackView() const { return stackView_; }
    const std::shared_ptr<ui::StackView>& smallStackView() const { return smallStackView_; }
    double screenRatio() const { return screenRatio_; }
    const std::string& localeCurrencyCode() const { return localeCurrencyCode_; }

  private:
    // Asks for the pair's chart and, once it arrives, adds a preview of `family` to `stack`; then
    // runs `next`.
    void addPreview(const Pair& pair, declarative::WidgetFamily family, std::vector<std::string> board,
                    std::shared_ptr<ui::StackView> stack, std::function<void()> next);

    std::shared_ptr<ui::View> widgetContainerView_;
    std::shared_ptr<ui::ImageView> imageView_;
    std::shared_ptr<ui::StackView> stackView_;
    std::shared_ptr<ui::StackView> smallStackView_;
    std::shared_ptr<ui::LayoutConstraint> topConstraint_, leadingConstraint_, trailingConstraint_;
    double screenRatio_ = 0;
    std::string localeCurrencyCode_;
    bool previewsStarted_ = false;
};
