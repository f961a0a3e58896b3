/*
 * Turns an amount into its converted value and the texts that show it, from settings and rates
 * passed in by the caller. Settings::read takes a snapshot of the preferences, and convert picks a
 * rate, applies it, adds the fee and then formats the result. The order matters: the fee is taken
 * from the converted amount, and the formatters are chosen for the final shown value. Nothing is
 * kept between calls, and a conversion that cannot be made returns an outcome without a result.
 */
#include "app/converter/CurrencyConversion.hpp"

#include <cstdio>
#include <string_view>

#include "app/converter/MathManager.hpp"
#include "app/preferences/FormatterManager.hpp"
#include "app/preferences/SettingsKeys.hpp"
#include "app/preferences/UserDefaultsManager.hpp"
#include "platform/foundation/StringFormat.hpp"
#include "platform/foundation/StringTable.hpp"

using foundation::NumberFormatter;

namespace {

// Stands in when a formatter yields no string. Output beyond 63 characters is cut, never written
// past the buffer.
std::string printed(const char* format, double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

// Without its symbol a currency pattern keeps the blank that stood beside it ("¤ 0.00" → " 3.20").
std::string withoutOuterBlanks(std::string text) {
    static const std::string_view blanks[] = {" ", "\u00A0", "\u202F"};
    // Repeats until a whole pass removes nothing, because different blanks can be nested, such as
    // a plain space outside a no-break space. Text made only of blanks ends up empty.
    for (bool trimmed = true; trimmed;) {
        trimmed = false;
        for (const auto blank : blanks) {
            if (text.starts_with(blank)) {
                // The no-break blanks take two or three bytes in UTF-8, so the whole sequence is
                // erased, not one char.
                text.erase(0, blank.size());
                trimmed = true;
            }
            if (text.ends_with(blank)) {
                text.erase(text.size() - blank.size());
                trimmed = true;
            }
        }
    }
    return text;
}

} // namespace

CurrencyConversion::Settings CurrencyConversion::Settings::read(const UserDefaultsManager& settings) {
    Settings s;
    auto& group = settings.appGroupDefaults();
    s.showCustomRate = settings.groupBool(SettingsKey::showCustomRate);
    // Values behind a switch are read only while it is on; otherwise the defaults of Settings
    // stay, with no currency codes.
    if (s.showCustomRate) {
        s.customRateInputCurrencyCode = group.stringForKey(SettingsKey::customRateInputCurrencyCode);
        s.customRateOutputCurrencyCode = group.stringForKey(SettingsKey::customRateOutputCurrencyCode);
        s.customRateValue = group.doubleForKey(SettingsKey::customRateValue);
    }
    s.showTaxValue = settings.groupBool(SettingsKey::showTaxValue);
    if (s.showTaxValue) s.taxValue = group.doubleForKey(SettingsKey::taxValue);
    s.isCurrencyRoundingEnabled = settings.groupBoolDefaultTrue(SettingsKey::isCurrencyRoundingEnabled);
    s.isCurrencySmartRoundingEnabled = settings.isCurrencySmartRoundingEnabled();
    return s;
}

// Zero counts as not set, so with the fee switched on the charge is 2.5 percent rather than
// nothing.
double CurrencyConversion::feePercent(double taxValue) {
    return taxValue == 0 ? 2.5 : taxValue;
}

// The fixed locale keeps a point as the decimal separator whatever the user's region: 2.5 gives
// "2.5%" and 3 gives "3%".
std::string CurrencyConversion::feeRateText(double percent) {
    NumberFormatter formatter;
    formatter.setLocale(foundation::Locale("en_US_POSIX"));
    formatter.setMaximumFractionDigits(5);
    formatter.setMinimumFractionDigits(0);
    return formatter.string(percent).value_or(printed("%g", percent)) + "%";
}

std::string CurrencyConversion::feeAmountText(double fee, const std::string& currencyCode) {
    NumberFormatter formatter;
    formatter.setNumberStyle(NumberFormatter::Style::currency);
    formatter.setCurrencyCode(currencyCode);
    formatter.setCurrencySymbol("");
    return withoutOuterBlanks(formatter.string(fee).value_or(printed("%.3f", fee)));
}

// With 100 as input, a rate of 0.9 and a fee of 2.5 percent, the result is 90, the fee 2.25 and
// the shown amount 92.25. latest may be null.
CurrencyConversion::Conversion CurrencyConversion::convert(double input, const std::string& inputCurrencyCode,
                                                           const std::string& outputCurrencyCode,
                                                           const Settings& settings,
                                                           const KTLatestExchangeData* latest) {
    ConverterResult r;
    r.inputCurrencyCode = inputCurrencyCode;
    r.outputCurrencyCode = outputCurrencyCode;
    r.input = input;

    // The match is directional: a custom rate for USD to EUR leaves EUR to USD on the downloaded
    // rate.
    if (settings.showCustomRate && settings.customRateInputCurrencyCode == inputCurrencyCode &&
        settings.customRateOutputCurrencyCode == outputCurrencyCode) {
        // Returns before the downloaded rates are looked at, so a custom rate of 0 does not fall
        // back to them.
        if (settings.customRateValue == 0) return {Outcome::unchanged, std::nullopt};
        r.rate = settings.customRateValue;
        r.customRate = true;
    } else {
        std::optional<double> rate;
        if (latest) rate = latest->getExchangeRate(inputCurrencyCode, outputCurrencyCode);
        // A missing table and a missing code end the same way.
        if (!rate) return {Outcome::noRate, std::nullopt};
        r.rate = *rate;
    }

    r.result = r.rate * input;
    if (settings.showTaxValue) {
        const double percent = feePercent(settings.taxValue);
        // Taken before r.result grows, so the caption names the charge on the bare conversion.
        const double fee = r.result * (percent / 100);
        r.feeCaption =
            foundation::formatString(foundation::T("Including %@ transaction charges of %@"),
                                     {feeRateText(percent), feeAmountText(fee, outputCurrencyCode)});
        r.result += fee;
    }

    // Within one currency the input is shown untouched by rate and fee.
    r.shown = inputCurrencyCode == outputCurrencyCode ? input : r.result;
    r.showsSymbol = settings.isCurrencyRoundingEnabled;
    // Needs both switches; otherwise outputFormatter stays empty and amountString is called
    // without one.
    if (settings.isCurrencyRoundingEnabled && settings.isCurrencySmartRoundingEnabled)
        r.outputFormatter = FormatterManager::currencyFormatter(r.shown, outputCurrencyCode, false, false,
                                                                KTCurrencyDecimal::auto_, false, true);
    MathManager::AmountOptions options;
    options.showsSymbol = r.showsSymbol;
    options.paddedSymbol = true;
    r.outputText = MathManager::amountString(options, r.shown, outputCurrencyCode, r.outputFormatter);
    // Formatted separately from outputText, though from the same shown value.
    r.convertedResultString = FormatterManager::currencyFormatter(r.shown, outputCurrencyCode, false, true,
                                                                  KTCurrencyDecimal::auto_, true, false)
                                  ->string(r.shown);
    return {Outcome::converted, std::move(r)};
}
