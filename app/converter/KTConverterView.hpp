#pragma once
// The converter panel: the input row (the typed number or expression, its value, the input
// currency's code, flag and name), the output row (the converted result, the output currency's
// code, flag and name), the fee caption, the custom-rate row, the two cursors and the hidden
// bookmark title field with its bar. The converter model evaluates; the panel shows what it
// reports and keeps the handed-off activity of the shown conversion. Main thread only.
#include <memory>
#include <optional>
#include <string>

#include "app/converter/ConverterInputDisplay.hpp"
#include "app/converter/ConverterResult.hpp"
#include "app/converter/KTConverterViewDelegate.hpp"
#include "app/interface-kit/HKLabelWithShrinkingText.hpp"
#include "app/interface-kit/KTGradientView.hpp"
#include "platform/foundation/PropertyValue.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/DropSession.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/LayoutConstraint.hpp"
#include "platform/ui/StackView.hpp"
#include "platform/ui/Switch.hpp"
#include "platform/ui/TextField.hpp"
#include "platform/ui/UserActivity.hpp"
#include "platform/ui/View.hpp"

class KTKeyboardView;

class KTConverterView : public KTGradientView {
  public:
    static constexpr const char* activityType = "com.halvenworks.quondel.home-info";
    static constexpr const char* activityPrefix = "com.halvenworks.quondel.quicknotes";

    // Builds the panel's views and its activity.
    static std::shared_ptr<KTConverterView> make();
    KTConverterView();
    // A panel that goes away takes its offered activity with it.
    ~KTConverterView() override;

    // Held weakly: the screen owns the panel.
    void setDelegate(std::weak_ptr<KTConverterViewDelegate> d) { delegate_ = std::move(d); }
    std::shared_ptr<KTConverterViewDelegate> delegate() const { return delegate_.lock(); }
    void setKbView(std::weak_ptr<KTKeyboardView> keypad) { kbView_ = std::move(keypad); }

    // Outlets.
    const std::shared_ptr<ui::View>& contentView() const { return contentView_; }
    const std::shared_ptr<ui::StackView>& containerStackView() const { return containerStackView_; }
    const std::shared_ptr<ui::View>& inputContainerView() const { return inputContainerView_; }
    const std::shared_ptr<ui::View>& outputContainerView() const { return outputContainerView_; }
    const std::shared_ptr<ui::Label>& inputLabel() const { return inputLabel_; }
    const std::shared_ptr<ui::Label>& inputExpressionLabel() const { return inputExpressionLabel_; }
    const std::shared_ptr<ui::Label>& inputCurrencyNameLabel() const { return inputCurrencyNameLabel_; }
    const std::shared_ptr<ui::Button>& inputCurrencyCodeBtn() const { return inputCurrencyCodeBtn_; }
    const std::shared_ptr<ui::Button>& inputFlagBtn() const { return inputFlagBtn_; }
    const std::shared_ptr<HKLabelWithShrinkingText>& outputLabel() const { return outputLabel_; }
    const std::shared_ptr<ui::Label>& outputCurrencyNameLabel() const { return outputCurrencyNameLabel_; }
    const std::shared_ptr<ui::Button>& outputCurrencyCodeBtn() const { return outputCurrencyCodeBtn_; }
    const std::shared_ptr<ui::Button>& outputFlagBtn() const { return outputFlagBtn_; }
    const std::shared_ptr<ui::Label>& transactionFeeLabel() const { return transactionFeeLabel_; }
    const std::shared_ptr<ui::View>& customRateViewBG() const { return customRateViewBG_; }
    const std::shared_ptr<ui::Label>& customRateLabel() const { return customRateLabel_; }
    const std::shared_ptr<ui::Label>& customRateTitleLabel() const { return customRateTitleLabel_; }
    const std::shared_ptr<ui::Button>& customRateCloseBtn() const { return customRateCloseBtn_; }
    const std::shared_ptr<ui::StackView>& focusContainerStackView() const { return focusContainerStackView_; }
    const std::shared_ptr<ui::Button>& focusIndicatorBtn() const { return focusIndicatorBtn_; }
    const std::shared_ptr<ui::TextField>& bookmarkTextField() const { return bookmarkTextField_; }
    const std::shared_ptr<ui::View>& cursorView() const { return cursorView_; }
    const std::shared_ptr<ui::View>& cursorViewSmall() const { return cursorViewSmall_; }
    // The bar over the title field's keyboard: "Dismiss" and the private switch.
    const std::shared_ptr<ui::View>& kbAccessoryView() const { return kbAccessoryView_; }
    const std::shared_ptr<ui::Switch>& kbPrivateSwitch() const { return kbPrivateSwitch_; }
    const std::shared_ptr<ui::Button>& kbDismissBtn() const { return kbDismissBtn_; }
    const std::shared_ptr<ui::LayoutConstraint>& inputLeadingConstraint() const { return inputLeading_; }
    const std::shared_ptr<ui::LayoutConstraint>& inputTrailingConstraint() const { return inputTrailing_; }
    const std::shared_ptr<ui::LayoutConstraint>& outputLeadingConstraint() const { return outputLeading_; }
    const std::shared_ptr<ui::LayoutConstraint>& outputTrailingConstraint() const { return outputTrailing_; }
    const std::shared_ptr<ui::LayoutConstraint>& currencyViewBottomConstraint() const {
        return currencyViewBottom_;
    }

    double horizontalPadding() const { return horizontalPadding_; }
    void setHorizontalPadding(double p);
    double verticalPadding() const { return verticalPadding_; }
    void setVerticalPadding(double p);

    // MARK: the shown conversion
    const std::optional<double>& inputValueDouble() const { return inputValueDouble_; }
    const std::optional<double>& conversionRateDouble() const { return conversionRateDouble_; }
    bool isInputExpresion() const { return isInputExpresion_; }
    const std::string& inputNumberString() const { return inputNumberString_; }
    // An evaluation of the input text: the labels, the cursors, the equal key's face.
    void showInput(const ConverterInputDisplay& display);
    // A conversion: the output row, the fee caption, the custom-rate row and the activity. None
    // (no rate for the pair): no amount, no rate, no caption, until a conversion succeeds.
    void showResult(const std::optional<ConverterResult>& result);

    // The input row above the output row, or below when the setting says so.
    void updateInputPosition();
    void showCustomRate(bool show);
    void updateAppearance();

    // MARK: the handed-off activity
    const std::optional<std::string>& inputCurrencyCode() const { return inputCurrencyCode_; }
    // A different code (absent and present differ) rebuilds the activity.
    void setInputCurrencyCode(std::optional<std::string> code);
    const std::optional<std::string>& outputCurrencyCode() const { return outputCurrencyCode_; }
    void setOutputCurrencyCode(std::optional<std::string> code);
    const std::optional<std::string>& convertedResultString() const { return convertedResultString_; }
    // Refreshes the activity and makes it current, unless the input is "0".
    void setConvertedResultString(std::optional<std::string> text);

    std::string activityIdentifier() const;
    std::string activityIdentifierWithNumber() const;
    std::optional<std::string> activityTitle() const;
    std::optional<std::map<std::string, std::string>> activityUserInfo() const;
    const std::optional<ui::UserActivity>& userActivity() const { return userActivity_; }
    const std::string& activityPersistentIdentifier() const { return activityPersistentIdentifier_; }
    const std::string& activityTargetContentIdentifier() const { return activityTargetContentIdentifier_; }
    bool isActivityCurrent() const { return activityCurrent_; }
    // How many activities were built (for the rebuild rules).
    int activityGeneration() const { return activityGeneration_; }
    void setupUserActivity();
    void updateUserActivityState();

    // MARK: actions
    void focusToggleTapped();
    // The custom-rate row's close button: hides the row and tells the delegate.
    void customRateBtnTapped();
    void dismissKBBtnTapped();
    // A dropped colour becomes the theme colour.
    bool canHandleDrop(const ui::DropSession& session) const { return session.canLoadColors(); }
    void performDrop(const ui::DropSession& session);

  private:
    void setupViews();
    std::shared_ptr<ui::View> makeRow(bool input);
    void animateCustomRateRow(bool show);
    // The expression's label gets the end of the expression the panel's width can show.
    void showExpression();
    void layoutSubviews() override;
    template <class F> void send(KTConverterViewDelegate::Op op, F&& f) {
        if (auto d = delegate_.lock(); d && d->respondsTo(op)) f(*d);
    }

    std::weak_ptr<KTConverterViewDelegate> delegate_;
    std::weak_ptr<KTKeyboardView> kbView_;
    std::shared_ptr<ui::View> contentView_, inputContainerView_, outputContainerView_;
    std::shared_ptr<ui::StackView> containerStackView_;
    std::shared_ptr<ui::Label> inputLabel_, inputExpressionLabel_, inputCurrencyNameLabel_;
    std::shared_ptr<ui::Button> inputCurrencyCodeBtn_, inputFlagBtn_;
    std::shared_ptr<HKLabelWithShrinkingText> outputLabel_;
    std::shared_ptr<ui::Label> outputCurrencyNameLabel_, transactionFeeLabel_;
    std::shared_ptr<ui::Button> outputCurrencyCodeBtn_, outputFlagBtn_;
    std::shared_ptr<ui::View> customRateViewBG_;
    std::shared_ptr<ui::Label> customRateLabel_, customRateTitleLabel_;
    std::shared_ptr<ui::Button> customRateCloseBtn_;
    std::shared_ptr<ui::StackView> focusContainerStackView_;
    std::shared_ptr<ui::Button> focusIndicatorBtn_;
    std::shared_ptr<ui::TextField> bookmarkTextField_;
    std::shared_ptr<ui::View> cursorView_, cursorViewSmall_;
    std::shared_ptr<ui::View> kbAccessoryView_;
    std::shared_ptr<ui::Label> kbPrivateLabel_;
    std::shared_ptr<ui::Switch> kbPrivateSwitch_;
    std::shared_ptr<ui::Button> kbDismissBtn_;
    std::shared_ptr<ui::LayoutConstraint> top_, bottom_, leading_, trailing_;
    std::shared_ptr<ui::LayoutConstraint> inputLeading_, inputTrailing_, outputLeading_, outputTrailing_;
    std::shared_ptr<ui::LayoutConstraint> currencyViewBottom_;

    double horizontalPadding_ = 10;
    double verticalPadding_ = 10;
    std::optional<std::string> inputCurrencyCode_, outputCurrencyCode_;
    std::optional<double> inputValueDouble_, conversionRateDouble_;
    std::optional<std::string> convertedResultString_;
    bool isInputExpresion_ = false;
    std::string inputNumberString_ = "0";
    std::string expressionText_;
    double expressionRoom_ = 0;

    std::optional<ui::UserActivity> userActivity_;
    std::string activityPersistentIdentifier_, activityTargetContentIdentifier_;
    bool activityCurrent_ = false;
    int activityGeneration_ = 0;
};
