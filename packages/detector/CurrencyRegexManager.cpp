/*
 * Assembles the regular expressions that find prices, joining fixed pieces with a group of
 * currency symbols and a group for the digits. The entry point looks up the currency's detail,
 * orders its symbols, and hands them to the text or the markup builder. Alternatives are joined
 * with "|" and tried from left to right, so their order decides which form wins at a given
 * position. Some pieces open a group that another closes, so they must be used in their pairs.
 */
#include "packages/detector/CurrencyRegexManager.hpp"

#include <algorithm>
#include <memory>

#include <unicode/brkiter.h>

#include "packages/detector/CurrencyDetectorCatalog.hpp"
#include "packages/detector/DetectorDebug.hpp"
#include "packages/detector/DetectorText.hpp"

namespace {

// User-perceived characters, as the symbols are compared by length.
int32_t characterCount(const std::string& text) {
    const icu::UnicodeString unicode = detector_text::utf16(text);
    // ICU calls do nothing when handed a status that already holds a failure, so it must start at
    // zero.
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> characters(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status)) return unicode.countChar32();
    characters->setText(unicode);
    // Each call to next gives the following boundary, so the number of boundaries is the number of
    // characters: three for "US$", none for empty text.
    int32_t count = 0;
    for (int32_t at = characters->next(); at != icu::BreakIterator::DONE; at = characters->next())
        ++count;
    return count;
}

// The pieces are views, so a temporary string among them is valid only until the full expression
// ends; the result is a string of its own.
std::string concat(std::initializer_list<std::string_view> pieces) {
    std::string out;
    for (auto piece : pieces)
        out += piece;
    return out;
}

std::string joined(const std::vector<std::string>& parts, std::string_view separator) {
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i) out += separator;
        out += parts[i];
    }
    return out;
}

} // namespace

std::vector<std::string> CurrencyRegexManager::currencySymbols(const KTCurrencyDetail& detail) {
    std::vector<std::pair<int32_t, std::string>> sized;
    for (const auto& symbol : detail.symbols.variation)
        sized.emplace_back(characterCount(symbol), symbol);
    // Longer symbols must be tried first, or a short one could match where a longer one stands.
    // The variations "$", "A$" and "US$" come out as "US$", "A$", "$".
    std::stable_sort(sized.begin(), sized.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<std::string> symbols;
    for (auto& entry : sized)
        symbols.push_back(std::move(entry.second));
    // These two go to the end whatever their length. The search includes what was just added, so a
    // preferred symbol equal to the official one is added once.
    for (const auto* extra : {&detail.symbols.official, &detail.symbols.pref}) {
        if (std::find(symbols.begin(), symbols.end(), *extra) == symbols.end()) symbols.push_back(*extra);
    }
    return symbols;
}

std::optional<std::string> CurrencyRegexManager::currencyPattern(std::string_view currencyCode,
                                                                 const foundation::NumberFormatter& formatter,
                                                                 bool isHTML, bool withThousandsSuffix,
                                                                 const std::optional<std::string>& hostName,
                                                                 bool debugMode) {
    const auto detail = CurrencyDetectorCatalog::shared().currencyDetail(currencyCode);
    if (!detail) return std::nullopt;
    const auto symbols = currencySymbols(*detail);
    if (isHTML) return htmlCurrencyPattern(symbols, formatter, hostName, debugMode);
    return textCurrencyPattern(symbols, formatter, withThousandsSuffix);
}

std::string CurrencyRegexManager::symbolsPattern(const std::vector<std::string>& symbols) {
    std::vector<std::string> escaped;
    for (const auto& symbol : symbols) {
        std::string text;
        for (char c : symbol) {
            // A bare "$" would mean the end of the input in a regular expression; "US$" is
            // therefore written as "US\$".
            if (c == '$') text += '\\';
            text += c;
        }
        escaped.push_back(std::move(text));
    }
    return "(" + joined(escaped, "|") + ")";
}

std::string CurrencyRegexManager::amountPattern(const foundation::NumberFormatter& formatter,
                                                bool withThousandsSuffix) {
    // The class takes digits, dots and commas in any arrangement, so "1,234.56" and "1.234,56"
    // both match; telling the separators apart is left to the reader of the match.
    std::string pattern = amountsHoldSpaces(formatter) ? R"(([\.\,\ \d]+))" : R"(([\.\,\d]+))";
    if (withThousandsSuffix) pattern += kThousandsSuffix;
    pattern += kEntityTail;
    return pattern;
}

std::string CurrencyRegexManager::textCurrencyPattern(const std::vector<std::string>& symbols,
                                                      const foundation::NumberFormatter& formatter,
                                                      bool withThousandsSuffix) {
    const std::string symbol = symbolsPattern(symbols);
    if (withThousandsSuffix) {
        return "(" + concat({kOpening, symbol, kSymbolGap, amountPattern(formatter, true), kClosing}) + ")";
    }
    const std::string amount = amountPattern(formatter, false);
    // The two-sided form must come first. With "$" and "USD" as symbols, the form with the symbol
    // before would match "$5 USD" only up to the space and leave "USD" out.
    const std::string bothSides = concat({kOpening, symbol, kSymbolGap, amount, kSpaceGap, symbol, kClosing});
    const std::string before = concat({kOpening, symbol, kSymbolGap, amount, kClosing});
    const std::string after = concat({kOpening, amount, kSpaceGap, symbol, kClosing});
    return "(" + bothSides + "|" + before + "|" + after + ")";
}

bool CurrencyRegexManager::amountsHoldSpaces(const foundation::NumberFormatter& formatter) {
    const std::string decimal = formatter.decimalSeparator();
    const std::string grouping = formatter.groupingSeparator();
    // The comparison is with the plain space alone, so a formatter that groups with a no-break
    // space gives false.
    return !decimal.empty() && !grouping.empty() && (decimal == " " || grouping == " ");
}

bool CurrencyRegexManager::hasTrailingSymbolForms(const foundation::NumberFormatter& formatter) {
    const std::string code = formatter.currencyCode();
    // Yen and yuan qualify by code alone, even when the formatter puts their symbol first.
    return code == "JPY" || code == "CNY" || writesSymbolAfter(formatter);
}

bool CurrencyRegexManager::usesShopForm(const std::optional<std::string>& hostName) {
    const std::string shop = CurrencyDetectorCatalog::shared().shopHost();
    // An empty shop host must be ruled out first, because find reports an empty string as present
    // in every host.
    return hostName && !shop.empty() && hostName->find(shop) != std::string::npos;
}

bool CurrencyRegexManager::writesSymbolAfter(const foundation::NumberFormatter& formatter) {
    const auto text = formatter.string(10000);
    const std::string symbol = formatter.currencySymbol();
    // Every text ends with the empty string, so without this test a formatter lacking a symbol
    // would count as writing it after the amount. Otherwise "10.000,00 €" gives true and
    // "$10,000.00" false.
    if (!text || symbol.empty()) return false;
    return detector_text::utf16(*text).endsWith(detector_text::utf16(symbol));
}

std::string CurrencyRegexManager::htmlCurrencyPattern(const std::vector<std::string>& symbols,
                                                      const foundation::NumberFormatter& formatter,
                                                      const std::optional<std::string>& hostName,
                                                      bool debugMode) {
    const std::string symbol = symbolsPattern(symbols);
    const std::string amount = amountPattern(formatter, false);
    std::vector<std::string> alternatives;
    alternatives.push_back(concat({symbol, kSymbolGap, amount, kSpaceGap, symbol}));
    alternatives.push_back(concat({symbol, kSymbolGap, kComments, amount}));
    alternatives.push_back(concat({amount, kComments, kSpaceGap, symbol}));

    // The shop form and the general form exclude each other, so a page is searched with one of
    // them.
    if (usesShopForm(hostName)) {
        alternatives.push_back(concat({kTagGap, symbol, kSymbolGap, kClosingTagGap, amount, kTagGap}));
    } else {
        // Allows a price split over elements, such as whole units and cents, in up to three
        // amounts. The second and third are optional: the second group is closed by its closing
        // piece, the third by the literal ")?".
        alternatives.push_back(
            concat({kAfterTagStart, symbol, kSymbolGap, kClosingTagGap, kComments, amount, kOneToThreeTags,
                    kSecondPartOpening, kComments, amount, kSecondPartClosing, kThirdPartHead, kComments,
                    amount, ")?", kBeforeTagEnd}));
    }

    if (hasTrailingSymbolForms(formatter)) {
        detector_debug::print(debugMode, [] { return std::string("Backward"); });
        alternatives.push_back(concat({kAfterTagStart, kLineGap, amount, kComments, kClosingTagsGap, symbol,
                                       kSpaceGap, kBeforeTagEnd}));
        // The repeat pieces enclose a group taken one to three times, so this form needs two to
        // four amounts before the symbol, where the one above takes a single amount.
        alternatives.push_back(concat({kAfterTagStart, kLineGap, amount, kComments, kRepeatOpening, amount,
                                       kComments, kRepeatClosing, symbol, kSpaceGap, kBeforeTagEnd}));
    }
    return "(" + joined(alternatives, "|") + ")";
}
