#pragma once
// The currency detector: finds amounts of money in text, reads them as numbers and converts the
// prices of web pages (their markup, or their text nodes) in place at the latest rates.
//
// Every operation is type-level, keeps nothing between calls, runs on the caller's thread and
// calls its completion before it returns. Texts are UTF-8; ranges count UTF-16 code units of the
// searched text. Inputs come from other apps and arbitrary pages: texts over kMaximumInputBytes
// are not searched, and every search is bounded (a search cut short finds nothing).
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <unicode/unistr.h>

#include "packages/detector/DetectedCurrencyObject.hpp"
#include "packages/detector/KTCurrencyDetectorError.hpp"
#include "packages/detector/PlainNumberReader.hpp"
#include "packages/detector/RegexBudget.hpp"
#include "platform/foundation/Locale.hpp"
#include "platform/foundation/NumberFormatter.hpp"
#include "platform/foundation/Result.hpp"

class KTCurrencyDetector {
  public:
    using HTMLResult = foundation::Result<std::string, KTCurrencyDetectorError>;
    using ArrayResult = foundation::Result<std::vector<std::string>, KTCurrencyDetectorError>;

    static constexpr std::string_view numbersOnlyRegexPattern = PlainNumberReader::kPattern;
    static constexpr std::size_t kMaximumInputBytes = 8 * 1024 * 1024;

    // The amounts of each currency in turn, grouped by currency in the order of the codes. Each
    // currency is read in its own locale; what one currency found is taken out of the text before
    // the next is tried, so later records' ranges refer to the text as it was in their pass.
    static std::vector<DetectedCurrencyObject>
    autoDetectCurrencyDataFromText(std::string_view inputText,
                                   const std::vector<std::string>& forCurrencyCodes, bool debugMode);
    // The amounts of the formatter's currency; sets the formatter to currency style.
    static std::vector<DetectedCurrencyObject>
    detectCurrencyFromText(std::string_view inputText, foundation::NumberFormatter& inputNumberFormatter,
                           bool debugMode);
    // The plain numbers, read with the formatter's separators.
    static std::vector<DetectedCurrencyObject>
    detectNumberDataFromText(std::string_view inputText,
                             const foundation::NumberFormatter& inputNumberFormatter, bool debugMode);

    // Rewrites the prices of one currency in page markup; success ends the markup with the
    // converted-page marker. Failures: custom("Input Error") for unusable codes or patterns,
    // nothingFound("") when no price could be converted.
    static void convertCurrenciesInHTML(std::string_view inputHTMLData, std::string_view forCurrencyCode,
                                        const foundation::Locale& forCurrencyLocale,
                                        std::string_view toCurrencyCode,
                                        const foundation::Locale& toCurrencyLocale, bool rounding,
                                        bool noSpaces, bool debugMode,
                                        const std::optional<std::string>& hostName,
                                        const std::function<void(HTMLResult)>& completionHandler);

    // The converted amount in the target currency at the latest rates, formatted by a copy of
    // `outputFormatter` with the detector's digit rule; none without a rate or a text.
    static std::optional<std::string>
    convertAndFormatNumber(double inputNumber, std::string_view fromCurrencyCode,
                           std::string_view toCurrencyCode, const foundation::Locale& toCurrencyLocale,
                           const foundation::NumberFormatter& outputFormatter, bool rounding, bool noSpaces);

    // Converts the prices in the texts of a page's text nodes, also prices spread over
    // neighbouring nodes; the result has one entry per node (empty for a node taken into a
    // neighbour's price). Failure: custom("Input Error") for unusable codes.
    static void
    convertCurrenciesInArray(const std::vector<std::string>& inputArrayData, std::string_view forCurrencyCode,
                             const foundation::Locale& forCurrencyLocale, std::string_view toCurrencyCode,
                             const foundation::Locale& toCurrencyLocale, bool rounding, bool noSpaces,
                             bool debugMode, const std::optional<std::string>& hostName,
                             const std::function<void(ArrayResult)>& completionHandler);

    // The detection bodies, on UTF-16 text, within a caller's budget.
    static std::vector<DetectedCurrencyObject>
    detectCurrencyObjects(const icu::UnicodeString& text, const foundation::NumberFormatter& formatter,
                          bool debugMode, const RegexBudget& budget = RegexBudget());
    static std::vector<DetectedCurrencyObject>
    detectNumberObjects(const icu::UnicodeString& text, const foundation::NumberFormatter& formatter,
                        bool debugMode, const RegexBudget& budget = RegexBudget());

    // A code the page conversions accept: three upper-case letters the catalog supports.
    static bool isUsableCurrencyCode(std::string_view code);
};
