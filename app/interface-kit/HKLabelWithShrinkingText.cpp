/*
 * Builds a label's attributed text from a number, with separate fonts for the amount and the
 * currency sign. updateResultText renders at once with fixed sizes; each later layout pass renders
 * again, with sizes and a baseline offset chosen for the current mode. Both go through render,
 * which hands the style, value, currency code and formatter to the shared amount builder. Without
 * a value neither changes the text.
 */
#include "app/interface-kit/HKLabelWithShrinkingText.hpp"

#include <algorithm>

#include <unicode/ucurr.h>
#include <unicode/unistr.h>

#include "app/interface-kit/InterfaceIdiom.hpp"
#include "app/preferences/ThemeManager.hpp"
#include "app/preferences/ThemeSettings.hpp"
#include "app/preferences/UserDefaultsManager.hpp"

namespace {

// Counts code points, not bytes: the euro sign takes three bytes in UTF-8 but counts as one.
std::size_t characterCount(const std::string& text) {
    return static_cast<std::size_t>(icu::UnicodeString::fromUTF8(text).countChar32());
}

double oneLineHeight(const std::string& text, const graphics::Font& font) {
    graphics::TextAttributes attributes;
    attributes.font = font;
    return graphics::measureText(graphics::AttributedString(text, attributes)).height;
}

// The currency's sign as named in a locale of the code's own name; "$" when there is none.
std::string currencySymbolName(const std::string& code) {
    // ICU expects a three-letter code ending in a zero, so codes of another length never reach it.
    if (code.size() != 3) return "$";
    UChar iso[4] = {static_cast<UChar>(code[0]), static_cast<UChar>(code[1]), static_cast<UChar>(code[2]), 0};
    UErrorCode status = U_ZERO_ERROR;
    UBool choice = false;
    int32_t length = 0;
    const UChar* name = ucurr_getName(iso, code.c_str(), UCURR_SYMBOL_NAME, &choice, &length, &status);
    if (U_FAILURE(status) || !name || length == 0) return "$";
    std::string out;
    icu::UnicodeString(name, length).toUTF8String(out);
    return out;
}

// A list row's amount font: the theme's face at `size` plus the user's font scale, without the
// theme's per-device change. That change fits the converter's screen-wide amount (13 points off
// on the small phone); a row's 16- or 20-point amount would shrink to a few points beside its sign.
graphics::Font rowFont(const graphics::Font& themed, double size) {
    return themed.withSize(size + ThemeSettings::current()->fontScaleFactor());
}

} // namespace

double HKLabelWithShrinkingText::resultFontSizeForHeight(double height, bool smallFontMode) {
    // Normal mode turns a height of 40 into 36, while 30 gives 27 and is raised to 32, and 50
    // gives 45 and is cut to 40. In small mode a height of 15 gives 13.5.
    return smallFontMode ? std::clamp(0.9 * height, 12.0, 16.0) : std::clamp(0.9 * height, 32.0, 40.0);
}

double HKLabelWithShrinkingText::signBaselineOffset(const std::string& amountText,
                                                    const std::string& signText,
                                                    const graphics::Font& amountFont) {
    const double h1 = oneLineHeight(amountText, amountFont);
    const double h2 = oneLineHeight(signText, ThemeManager::lightAmountFont(15, false));
    const auto n = static_cast<long>(characterCount(amountText));
    // The division n / 6 drops the remainder, so the divisor stays 2 up to 17 characters and
    // becomes 3 at 18. With a height difference of 24, a 10-character amount raises its sign by 12
    // and a 20-character one by 8.
    return (h1 - h2) / static_cast<double>(std::max(n / 6, 2L));
}

// The value must be set, since it is dereferenced here; both callers check it first. A missing
// currency code is replaced by the setting at each render, so a changed setting shows the next
// time.
void HKLabelWithShrinkingText::render(const graphics::Font& amountFont, const graphics::Font& signFont,
                                      std::optional<double> offset) {
    AmountStyle style;
    style.font = amountFont;
    style.symbolFont = signFont;
    style.color = ThemeManager::accentColor();
    style.showsSymbol = UserDefaultsManager::isCurrencyRoundingEnabled();
    style.symbolBaselineOffset = offset;
    style.symbolPadded = true;
    setAttributedText(attributedAmount(
        style, *resultAsDouble_, outputCurrencyCode_.value_or(UserDefaultsManager::outputCurrencyCode()),
        outputFormatter_));
}

// No offset is passed here, because the one used in normal mode depends on the label's height; the
// next layout pass supplies it.
void HKLabelWithShrinkingText::updateResultText() {
    if (!resultAsDouble_) return;
    if (smallFontMode_) {
        const double sign = isPadIdiom() ? 18 : 16;
        render(rowFont(ThemeManager::boldAmountFont(16, false), 16),
               rowFont(ThemeManager::lightAmountFont(sign, false), sign), std::nullopt);
    } else
        render(ThemeManager::boldAmountFont(40, false), ThemeManager::lightAmountFont(15, false),
               std::nullopt);
}

void HKLabelWithShrinkingText::layoutSubviews() {
    if (resultAsDouble_) {
        // Stored in both modes, but only normal mode draws with it; small mode renders at a fixed
        // base size of 20.
        resultFontSize_ = resultFontSizeForHeight(bounds().height(), smallFontMode_);
        if (smallFontMode_) {
            const double sign = isPadIdiom() ? 22 : 20;
            // A zero offset keeps the sign on the amount's baseline in list rows.
            render(rowFont(ThemeManager::boldAmountFont(20, false), 20),
                   rowFont(ThemeManager::lightAmountFont(sign, false), sign), 0.0);
        } else {
            const graphics::Font amountFont = ThemeManager::boldAmountFont(*resultFontSize_, false);
            const graphics::Font signFont = outputCurrencyCode_ ? ThemeManager::amountFont(16, true)
                                                                : ThemeManager::lightAmountFont(15, true);
            // Measured on the plain currency text of the output currency setting.
            const std::string amount = amountNumberFormatter(true)->string(*resultAsDouble_).value_or("");
            render(amountFont, signFont,
                   signBaselineOffset(amount, currencySymbolName(UserDefaultsManager::outputCurrencyCode()),
                                      amountFont));
        }
    }
    // The base class lays out last, so that it works with the text just rendered.
    ui::Label::layoutSubviews();
}
