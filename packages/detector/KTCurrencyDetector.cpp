/*
 * Offers the detector's entry points, which prepare the input and leave the finding and converting
 * to readers and converters. Text detection refuses oversized input, converts the rest to UTF-16
 * and passes it with a RegexBudget to one of two shared methods, for currency amounts or plain
 * numbers. Page and array conversion pack their settings into a PageConversionRequest and hand the
 * result to a completion handler before they return. Currency data comes from one shared catalog.
 */
#include "packages/detector/KTCurrencyDetector.hpp"

#include "packages/detector/CurrencyAmountReader.hpp"
#include "packages/detector/CurrencyDetectorCatalog.hpp"
#include "packages/detector/DetectorDebug.hpp"
#include "packages/detector/DetectorText.hpp"
#include "packages/detector/MarkupConverter.hpp"
#include "packages/detector/PriceFormatter.hpp"
#include "packages/detector/TextNodeConverter.hpp"

bool KTCurrencyDetector::isUsableCurrencyCode(std::string_view code) {
    return CurrencyDetectorCatalog::shared().isSupportedCurrencyCode(code);
}

// The reader lives for this call only, while the budget belongs to the caller, so that several
// searches can run under the same one.
std::vector<DetectedCurrencyObject>
KTCurrencyDetector::detectCurrencyObjects(const icu::UnicodeString& text,
                                          const foundation::NumberFormatter& formatter, bool debugMode,
                                          const RegexBudget& budget) {
    return CurrencyAmountReader(formatter, debugMode).read(text, budget);
}

std::vector<DetectedCurrencyObject>
KTCurrencyDetector::detectNumberObjects(const icu::UnicodeString& text,
                                        const foundation::NumberFormatter& formatter, bool debugMode,
                                        const RegexBudget& budget) {
    return PlainNumberReader(formatter, debugMode).read(text, budget);
}

std::vector<DetectedCurrencyObject> KTCurrencyDetector::autoDetectCurrencyDataFromText(
    std::string_view inputText, const std::vector<std::string>& forCurrencyCodes, bool debugMode) {
    // The size is counted in UTF-8 bytes and checked before any conversion work is done.
    if (forCurrencyCodes.empty() || inputText.size() > kMaximumInputBytes) return {};
    // One budget serves the whole call; it is not started anew for each currency.
    const RegexBudget budget;
    const auto& catalog = CurrencyDetectorCatalog::shared();
    icu::UnicodeString working = detector_text::utf16(inputText);
    std::vector<DetectedCurrencyObject> result;
    // The order of the codes matters: an amount that fits several currencies goes to the first one
    // that finds it, as it is removed from `working` before the next is tried.
    for (const auto& code : forCurrencyCodes) {
        // A fresh formatter for each code, so a currency code or symbol set for one does not carry
        // over to the next.
        foundation::NumberFormatter formatter;
        formatter.setLocale(catalog.autoLocale(code));
        formatter.setDecimalSeparator(".");
        formatter.setGroupingSeparator(",");
        // The chosen locale may belong to another currency; then the code and symbol are replaced
        // by the catalog's. Without a catalog entry the locale's own currency stays.
        if (formatter.locale().currencyCode() != code) {
            if (const auto detail = catalog.currencyDetail(code)) {
                formatter.setCurrencyCode(code);
                formatter.setCurrencySymbol(detail->symbols.official);
            }
        }
        formatter.setNumberStyle(foundation::NumberFormatter::Style::currency);
        // Ranges in these records count in `working` as it stands now, after the removals for
        // earlier currencies.
        auto found = detectCurrencyObjects(working, formatter, debugMode, budget);
        detector_debug::print(debugMode, [&] {
            return "autoDetectCurrencyDataFromText detectedObject count - " + detector_debug::printed(found);
        });
        // Taken out whole, so a later currency sees neither the amount nor a piece of it.
        for (const auto& record : found) {
            // Only occurrences that end a token go: taking "$5" out of "$5 and $50" leaves " and
            // $50", not a stray "0". A record without a detected string gives an empty search
            // text, which changes nothing.
            detector_text::replaceTokens(working, detector_text::utf16(record.detectedString.value_or("")),
                                         icu::UnicodeString(), icu::UnicodeString());
        }
        // Moving the records has to wait until the removal loop has read their detected strings.
        for (auto& record : found)
            result.push_back(std::move(record));
    }
    return result;
}

std::vector<DetectedCurrencyObject> KTCurrencyDetector::detectCurrencyFromText(
    std::string_view inputText, foundation::NumberFormatter& inputNumberFormatter, bool debugMode) {
    // This changes the caller's own formatter, which keeps the currency style after the call, also
    // when the text is then refused for its size.
    inputNumberFormatter.setNumberStyle(foundation::NumberFormatter::Style::currency);
    if (inputText.size() > kMaximumInputBytes) return {};
    return detectCurrencyObjects(detector_text::utf16(inputText), inputNumberFormatter, debugMode,
                                 RegexBudget());
}

// Unlike the currency variant, this one leaves the formatter untouched, so the number style is
// whatever the caller has set.
std::vector<DetectedCurrencyObject> KTCurrencyDetector::detectNumberDataFromText(
    std::string_view inputText, const foundation::NumberFormatter& inputNumberFormatter, bool debugMode) {
    if (inputText.size() > kMaximumInputBytes) return {};
    return detectNumberObjects(detector_text::utf16(inputText), inputNumberFormatter, debugMode,
                               RegexBudget());
}

std::optional<std::string> KTCurrencyDetector::convertAndFormatNumber(
    double inputNumber, std::string_view fromCurrencyCode, std::string_view toCurrencyCode,
    const foundation::Locale&, const foundation::NumberFormatter& outputFormatter, bool rounding, bool) {
    const auto rate = CurrencyDetectorCatalog::shared().exchangeRate(fromCurrencyCode, toCurrencyCode);
    // Without an exchange rate for the pair there is no result, rather than an unconverted amount.
    if (!rate) return std::nullopt;
    const double converted = *rate * inputNumber;
    // The digits hold for this amount only: the caller's formatter stays as it was set up.
    foundation::NumberFormatter formatter = outputFormatter;
    // The flag looks at the amount before conversion: 100 sets it however small the converted
    // value is, while 99 or a negative amount leaves the choice to `rounding`.
    PriceFormatter::applyDigits(formatter, converted, inputNumber > 99 || rounding);
    return formatter.string(converted);
}

void KTCurrencyDetector::convertCurrenciesInHTML(
    std::string_view inputHTMLData, std::string_view forCurrencyCode,
    const foundation::Locale& forCurrencyLocale, std::string_view toCurrencyCode,
    const foundation::Locale& toCurrencyLocale, bool rounding, bool noSpaces, bool debugMode,
    const std::optional<std::string>& hostName, const std::function<void(HTMLResult)>& completionHandler) {
    // The codes are copied into strings, so the request does not depend on the memory behind the
    // caller's views.
    MarkupConverter converter(PageConversionRequest{std::string(forCurrencyCode), forCurrencyLocale,
                                                    std::string(toCurrencyCode), toCurrencyLocale, rounding,
                                                    noSpaces, debugMode, hostName});
    auto result = converter.convert(inputHTMLData);
    // The handler may be empty; the conversion has run by then either way.
    if (completionHandler) completionHandler(std::move(result));
}

void KTCurrencyDetector::convertCurrenciesInArray(
    const std::vector<std::string>& inputArrayData, std::string_view forCurrencyCode,
    const foundation::Locale& forCurrencyLocale, std::string_view toCurrencyCode,
    const foundation::Locale& toCurrencyLocale, bool rounding, bool noSpaces, bool debugMode,
    const std::optional<std::string>& hostName, const std::function<void(ArrayResult)>& completionHandler) {
    // Both outcomes go through here, so the handler is called once per call if there is one. The
    // lambda refers to the handler by reference and must not outlive this method.
    auto complete = [&](ArrayResult result) {
        if (completionHandler) completionHandler(std::move(result));
    };
    // Both codes must be known to the catalog; otherwise the call fails before a converter is
    // built, and no text is converted.
    if (!isUsableCurrencyCode(forCurrencyCode) || !isUsableCurrencyCode(toCurrencyCode)) {
        complete(ArrayResult::failure(KTCurrencyDetectorError::custom("Input Error")));
        return;
    }
    TextNodeConverter converter(PageConversionRequest{std::string(forCurrencyCode), forCurrencyLocale,
                                                      std::string(toCurrencyCode), toCurrencyLocale, rounding,
                                                      noSpaces, debugMode, hostName});
    complete(converter.convert(inputArrayData));
}
