#pragma once
// The result label: a converted amount in a large bold font with a smaller, raised currency sign.
// Every layout pass sizes the amount to the label's height (0.9 × height, 32...40 points) and raises
// the sign by the difference of the two line heights, less for long amounts. Callers set the code,
// formatter, mode and value, then call updateResultText().
#include <memory>
#include <optional>
#include <string>

#include "app/interface-kit/AttributedAmount.hpp"
#include "platform/foundation/NumberFormatter.hpp"
#include "platform/ui/Controls.hpp"

class HKLabelWithShrinkingText : public ui::Label {
  public:
    using ui::Label::Label;

    // None: the output currency setting.
    const std::optional<std::string>& outputCurrencyCode() const { return outputCurrencyCode_; }
    void setOutputCurrencyCode(std::optional<std::string> code) { outputCurrencyCode_ = std::move(code); }
    // None: the amount builder chooses.
    const std::shared_ptr<foundation::NumberFormatter>& outputFormatter() const { return outputFormatter_; }
    void setOutputFormatter(std::shared_ptr<foundation::NumberFormatter> f) {
        outputFormatter_ = std::move(f);
    }
    // Compact rendering for list rows.
    bool smallFontMode() const { return smallFontMode_; }
    void setSmallFontMode(bool small) { smallFontMode_ = small; }
    const std::optional<double>& resultAsDouble() const { return resultAsDouble_; }
    void setResultAsDouble(std::optional<double> value) { resultAsDouble_ = value; }
    // The amount's font size, set by each layout pass.
    const std::optional<double>& resultFontSize() const { return resultFontSize_; }

    // Renders the amount at once; nothing while there is no amount.
    void updateResultText();
    void layoutSubviews() override;

    // 0.9 × height clamped to 32...40 (12...16 in small-font mode).
    static double resultFontSizeForHeight(double height, bool smallFontMode);
    // (h1 − h2) / max(n / 6, 2): h1 the one-line height of the amount text in its font, h2 that of
    // the sign text in the light amount font at 15, n the amount text's characters.
    static double signBaselineOffset(const std::string& amountText, const std::string& signText,
                                     const graphics::Font& amountFont);

  private:
    void render(const graphics::Font& amountFont, const graphics::Font& signFont,
                std::optional<double> offset);

    std::optional<std::string> outputCurrencyCode_;
    std::shared_ptr<foundation::NumberFormatter> outputFormatter_;
    bool smallFontMode_ = false;
    std::optional<double> resultAsDouble_;
    std::optional<double> resultFontSize_;
};
