#pragma once
// The rate-history screen: six months of the rate from the input to the output currency as a
// filled curve, the current, highest and lowest rate, a read-out of the point under the finger,
// and a feedback mail. Both currencies are set before the view loads; the screen opens through
// HKModalPresentation::open.
//
// Threads: everything runs on the main thread except the rate service's completion, which only
// reads the result and the currency codes and posts every change to the main run loop.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/charts/KTGraphView.hpp"
#include "app/interface-kit/HKModalViewContoller.hpp"
#include "packages/rates/KTChartValues.hpp"
#include "packages/rates/KTCurrency.hpp"
#include "packages/rates/KTForex.hpp"
#include "platform/foundation/NumberFormatter.hpp"
#include "platform/mail/MailComposeViewController.hpp"
#include "platform/ui/ActivityIndicatorView.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/ImageView.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/LayoutConstraint.hpp"
#include "platform/ui/View.hpp"

class GraphVC : public HKModalViewContoller,
                public KTGraphViewDataSource,
                public KTGraphViewDelegate,
                public mail::MailComposeViewControllerDelegate {
  public:
    GraphVC();

    // Outlets of the interface file.
    struct Outlets {
        std::weak_ptr<ui::Label> inputCurrencyLabel, outputCurrencyLabel, seperatorLabel;
        std::weak_ptr<ui::Label> currentTitleLabel, highTitleLabel, lowTitleLabel;
        std::weak_ptr<ui::Label> currentNumberLabel, highNumberLabel, lowNumberLabel;
        std::weak_ptr<ui::ImageView> inputCurrencyImageView, outputCurrencyImageView;
        std::weak_ptr<ui::View> graphInfoView;
        std::weak_ptr<KTGraphView> graphView;
        std::weak_ptr<ui::Label> graphStatusLabel, graphTouchLabel;
        std::weak_ptr<ui::LayoutConstraint> graphTouchLabelLeadingConstraint;
        std::weak_ptr<ui::ActivityIndicatorView> activityIndicatorView;
        std::weak_ptr<ui::Button> feedbackButton;
    };
    Outlets& outlets() { return outlets_; }
    const Outlets& outlets() const { return outlets_; }

    const std::optional<KTCurrency>& inputCurrencyObject() const { return inputCurrencyObject_; }
    void setInputCurrencyObject(std::optional<KTCurrency> c) { inputCurrencyObject_ = std::move(c); }
    const std::optional<KTCurrency>& outputCurrencyObject() const { return outputCurrencyObject_; }
    void setOutputCurrencyObject(std::optional<KTCurrency> c) { outputCurrencyObject_ = std::move(c); }

    // Computed once, on first use.
    const std::string& currentExchangeRate();
    foundation::NumberFormatter& currencyFormatter();
    const std::vector<KTChartValues>& chartData() const { return chartData_; }
    std::optional<double> labelLeadingMarginInitialConstant() const {
        return labelLeadingMarginInitialConstant_;
    }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    // The chart keeps above the expand button while the sheet shows it.
    void viewDidLayoutSubviews() override;
    // Theme refresh: the top bar's buttons, chart and spinner colours.
    void updateDefaultUI() override;

    void feedbackBtnTapped();
    void backBtnTapped();

    int numberOfPointsIn(KTGraphView& graphView) override;
    double graphViewYValue(KTGraphView& graphView, int index) override;
    // The point's date (seconds since 1970), so that a gap in the series shows as one.
    double graphViewXValue(KTGraphView& graphView, int index) override;
    bool respondsTo(KTGraphViewDataSource::Op op) const override {
        return KTGraphViewDataSource::answeredBy<GraphVC>().contains(op);
    }
    bool respondsTo(KTGraphViewDelegate::Op op) const override {
        return KTGraphViewDelegate::answeredBy<GraphVC>().contains(op);
    }
    void graphViewDidSelect(KTGraphView& graphView, double value, int index, double x) override;
    void graphViewTouchesEnded(KTGraphView& graphView) override;
    void mailComposeControllerDidFinish(mail::MailComposeViewController& controller,
                                        mail::MailComposeResult result,
                                        std::optional<std::string> error) override;

    void setupViews();
    void setupGraphView();
    void setupLabels();
    void applyLabelStyles();
    void setupFlags();
    void setupAccessibility();
    void showCannotSendMailAlert();
    void showChartValues(const std::vector<KTChartValues>& points);
    void chartDataReceived(KTForex::ChartResult result);
    void showUnsupported(const KTForexError& error);
    void reloadGraph();
    void updateRateLabels();
    void showTouchReadout(KTGraphView& graphView, double value, int index, double x);
    void sendFeedbackMail();

  private:
    std::string formatted(double value);

    Outlets outlets_;
    std::optional<KTCurrency> inputCurrencyObject_;
    std::optional<KTCurrency> outputCurrencyObject_;
    std::optional<std::string> currentExchangeRate_;
    std::optional<foundation::NumberFormatter> currencyFormatter_;
    std::vector<KTChartValues> chartData_;
    std::optional<double> labelLeadingMarginInitialConstant_;
    int backTarget_ = -1;
    std::shared_ptr<ui::LayoutConstraint> graphAboveExpandBtn_;
};
