/*
 * Builds number formatters suited to the size of one amount, and names days relative to today.
 * formattedAmount is the entry that yields text: with smart rounding and a fixed digit count it
 * formats a plain number itself, otherwise it asks currencyFormatter for a formatter and uses it
 * once. Because the digit rules depend on the amount, a formatter made for one amount should not
 * be reused for another. The class keeps no state between calls.
 */
#include "app/preferences/FormatterManager.hpp"

#include <cmath>

#include <unicode/reldatefmt.h>
#include <unicode/unistr.h>

#include "packages/rates/KTCurrencyManager.hpp"
#include "platform/foundation/Locale.hpp"

using foundation::NumberFormatter;

std::shared_ptr<NumberFormatter> FormatterManager::currencyFormatter(std::optional<double> amount,
                                                                     const std::string& currencyCode,
                                                                     bool noSymbol, bool roundToInteger,
                                                                     KTCurrencyDecimal decimalMode,
                                                                     bool bareSymbol, bool smartRounding) {
    auto formatter = std::make_shared<NumberFormatter>();
    formatter->setCurrencyCode(currencyCode);
    formatter->setNumberStyle(NumberFormatter::Style::currency);

    if (!amount) {
        formatter->setMinimumFractionDigits(4);
    } else if (*amount > 9) {
        // A minimum of zero drops trailing zeros, so 12.50 shows as 12.5. In auto mode digits
        // gives none and the maximum stays the one the currency style set.
        formatter->setMinimumFractionDigits(0);
        if ((smartRounding && *amount > 99) || roundToInteger || decimalMode == KTCurrencyDecimal::zero) {
            // Half-even sends ties to the even neighbour: with roundToInteger 10.5 shows as 10 and
            // 11.5 as 12.
            formatter->setRoundingMode(NumberFormatter::RoundingMode::halfEven);
            formatter->setMaximumFractionDigits(0);
        } else if (auto digits = currency_decimal::digits(decimalMode)) {
            formatter->setMaximumFractionDigits(*digits);
        }
    } else {
        // 9 or less, negative, or not a number.
        formatter->setUsesSignificantDigits(true);
        // Equal minimum and maximum keep three digits wherever the point falls: 9 shows as 9.00
        // and 0.012345 as 0.0123. The decimal mode and roundToInteger have no effect in this
        // branch.
        formatter->setMaximumSignificantDigits(3);
        formatter->setMinimumSignificantDigits(3);
    }

    if (noSymbol) {
        formatter->setCurrencySymbol("");
    } else {
        std::string symbol = KTCurrencyManager::shared().getCurrencyObject(currencyCode).symbol;
        formatter->setCurrencySymbol(bareSymbol ? symbol : " " + symbol + " ");
    }
    return formatter;
}

std::optional<std::string> FormatterManager::formattedAmount(std::optional<double> amount,
                                                             const std::string& currencyCode, bool noSymbol,
                                                             bool roundToInteger,
                                                             KTCurrencyDecimal decimalMode, bool bareSymbol,
                                                             bool smartRounding) {
    auto digits = currency_decimal::digits(decimalMode);
    // This path adds no currency sign, whatever noSymbol and bareSymbol say. Auto mode has no
    // digits and so goes on to currencyFormatter.
    if (digits && smartRounding && amount) {
        NumberFormatter formatter;
        formatter.setNumberStyle(NumberFormatter::Style::decimal);
        if (*amount > 0) {
            formatter.setMaximumFractionDigits(*digits);
        } else if (*digits == 0) {
            // No decimals: a whole number, rounded half-even with its sign. Zero significant digits
            // would show every amount as 0.
            formatter.setRoundingMode(NumberFormatter::RoundingMode::halfEven);
            // So -2.5 gives -2 and -3.5 gives -4, while -0.5 rounds to negative zero, which
            // compares equal to 0 and takes the return below.
            formatter.setMaximumFractionDigits(0);
            // One that rounds to zero shows as 0, not -0 (nearbyint rounds halves to even).
            if (std::nearbyint(*amount) == 0) return formatter.string(0);
        } else {
            formatter.setMinimumSignificantDigits(*digits);
            formatter.setMaximumSignificantDigits(*digits);
        }
        return formatter.string(*amount);
    }
    if (!amount) return std::nullopt;
    return currencyFormatter(amount, currencyCode, noSymbol, roundToInteger, decimalMode, bareSymbol,
                             smartRounding)
        ->string(*amount);
}

std::string FormatterManager::todayTitle() {
    return relativeDayTitle(0);
}
std::string FormatterManager::yesterdayTitle() {
    return relativeDayTitle(-1);
}

std::string FormatterManager::relativeDayTitle(int days) {
    const foundation::Locale locale = foundation::Locale::current();
    UErrorCode status = U_ZERO_ERROR;
    // With a null number format ICU uses the locale's default one. Capitalisation is left to
    // toTitle below.
    icu::RelativeDateTimeFormatter formatter(locale.icu(), nullptr, UDAT_STYLE_LONG,
                                             UDISPCTX_CAPITALIZATION_NONE, status);
    if (U_FAILURE(status)) return "";
    icu::UnicodeString text;
    // The named form ("yesterday") where the locale has one, else a count of days.
    formatter.format(static_cast<double>(days), UDAT_REL_UNIT_DAY, text, status);
    if (U_FAILURE(status)) return "";
    // A null break iterator makes ICU split by the locale's word rules, so the first letter of
    // each word is raised: "in 2 days" becomes "In 2 Days".
    text.toTitle(nullptr, locale.icu());
    std::string out;
    text.toUTF8String(out);
    return out;
}
