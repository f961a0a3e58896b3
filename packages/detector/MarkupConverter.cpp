/*
 * Turns page markup into the same markup with its prices converted, working on UTF-16 text and
 * returning UTF-8. convert checks the request, sets up a formatter for each currency, collects the
 * matches and copies the page piece by piece, while priceFor reduces one matched piece to a number
 * and returns its replacement. The two share the separators taken from the source locale at
 * construction and one search budget per conversion. A price that priceFor cannot read, convert or
 * format stays in the page as it was, and the conversion fails only if that happens to every
 * match.
 */
#include "packages/detector/MarkupConverter.hpp"

#include "packages/detector/CurrencyDetectorCatalog.hpp"
#include "packages/detector/CurrencyRegexManager.hpp"
#include "packages/detector/DetectorDebug.hpp"
#include "packages/detector/DetectorRegex.hpp"
#include "packages/detector/DetectorText.hpp"
#include "packages/detector/PriceFormatter.hpp"

namespace {

using detector_text::utf16;
using detector_text::utf8;

// The lookahead holds only where a comment opens, and the lazy body stops at the nearest "-->",
// across line breaks too.
constexpr std::string_view kFirstComment = R"((?=<!--)([\s\S]*?-->))";
constexpr std::u16string_view kLargePrice = u"<span class=\"price-large\">";
// Left open after "font-size: "; priceFor adds the size, "px" and the end of the tag.
constexpr std::string_view kLargePriceOpening = "<div style=\"font-weight: Medium; font-size: ";
constexpr std::string_view kLargePriceSize = "25";

icu::UnicodeString joined(const std::vector<DetectorRegex::Match>& groups,
                          const icu::UnicodeString& separator) {
    icu::UnicodeString out;
    for (std::size_t i = 0; i < groups.size(); ++i) {
        if (i) out += separator;
        out += groups[i].text;
    }
    return out;
}

} // namespace

MarkupConverter::MarkupConverter(PageConversionRequest request) : request_(std::move(request)) {
    // priceFor builds its digit pattern from these two and reads amounts with them, so they must
    // come from the same locale as the input formatter in convert.
    decimal_ = detector_text::separatorOr(request_.forCurrencyLocale.decimalSeparator(), u".");
    grouping_ = detector_text::separatorOr(request_.forCurrencyLocale.groupingSeparator(), u",");
}

std::string MarkupConverter::convertedMarker(std::string_view currencyCode) {
    return "\n<!--Varnel: Converted To " + std::string(currencyCode) + " --><br><br>\n";
}

KTCurrencyDetector::HTMLResult MarkupConverter::inputError() const {
    detector_debug::print(request_.debugMode, [] { return std::string("Input Error!!!"); });
    return KTCurrencyDetector::HTMLResult::failure(KTCurrencyDetectorError::custom("Input Error"));
}

KTCurrencyDetector::HTMLResult MarkupConverter::nothingFound() const {
    detector_debug::print(request_.debugMode, [] { return std::string("Nothing Found!!!"); });
    return KTCurrencyDetector::HTMLResult::failure(KTCurrencyDetectorError::nothingFound(""));
}

KTCurrencyDetector::HTMLResult MarkupConverter::convert(std::string_view markupText) const {
    const auto& catalog = CurrencyDetectorCatalog::shared();
    // The codes end up in the page (the marker) and in lookups: only catalog codes pass.
    if (!KTCurrencyDetector::isUsableCurrencyCode(request_.forCurrencyCode) ||
        !KTCurrencyDetector::isUsableCurrencyCode(request_.toCurrencyCode)) {
        return inputError();
    }
    // Oversized markup counts as nothing found, not as an input error, and is turned away before
    // it is copied to UTF-16.
    if (markupText.size() > KTCurrencyDetector::kMaximumInputBytes) return nothingFound();
    // One budget serves the page search, the fallback search and the searches inside each match.
    const RegexBudget budget;

    foundation::NumberFormatter input;
    input.setLocale(request_.forCurrencyLocale);
    const auto detail = catalog.currencyDetail(request_.forCurrencyCode);
    // A locale whose own currency is the source currency keeps its own symbol; otherwise code and
    // symbol are replaced, as when dollar prices are read with a German locale.
    if (request_.forCurrencyLocale.currencyCode() != request_.forCurrencyCode && detail) {
        input.setCurrencyCode(request_.forCurrencyCode);
        input.setCurrencySymbol(detail->symbols.official);
    }
    input.setNumberStyle(foundation::NumberFormatter::Style::currency);

    foundation::NumberFormatter output;
    output.setLocale(request_.toCurrencyLocale);
    output.setCurrencyCode(request_.toCurrencyCode);
    output.setNumberStyle(foundation::NumberFormatter::Style::currency);
    const std::string symbol = catalog.currencySymbol(request_.toCurrencyCode);
    // The blanks around the symbol keep it apart from the amount and from the neighbouring page
    // text, unless the request wants none.
    output.setCurrencySymbol(request_.noSpaces ? symbol : " " + symbol + " ");

    // Read back from the formatter, so the patterns below are built for the currency it really
    // holds; an empty code is not looked up.
    const std::string code = input.currencyCode();
    const auto codeDetail = code.empty() ? std::nullopt : catalog.currencyDetail(code);
    if (!codeDetail) return inputError();
    const auto symbols = CurrencyRegexManager::currencySymbols(*codeDetail);
    const std::string pattern =
        CurrencyRegexManager::htmlCurrencyPattern(symbols, input, request_.hostName, request_.debugMode);
    const auto regex = DetectorRegex::compile(pattern);
    if (!regex) return inputError();
    detector_debug::print(request_.debugMode, [&] {
        std::string pieces = "[";
        // Splits at every "|", also those inside groups, so the printed pieces need not be valid
        // patterns. The last round has no bar left and takes the rest.
        for (std::size_t start = 0, bar = 0; bar != std::string::npos; start = bar + 1) {
            bar = pattern.find('|', start);
            pieces += (start ? ", \"" : "\"") + pattern.substr(start, bar - start) + "\"";
        }
        return "HostName = " + request_.hostName.value_or("Nil") + "\n" + pattern + "\n" + pieces + "]";
    });

    const icu::UnicodeString markup = utf16(markupText);
    // Holds the positions where a match could begin. There are none to give when a symbol is empty
    // or holds pattern syntax such as "(", and the search then gets a null pointer.
    const auto starts = MatchStarts::forMarkupPattern(markup, symbols,
                                                      {CurrencyRegexManager::amountsHoldSpaces(input),
                                                       CurrencyRegexManager::usesShopForm(request_.hostName),
                                                       CurrencyRegexManager::hasTrailingSymbolForms(input)});
    auto matches = regex->findAll(markup, budget, starts ? &*starts : nullptr);
    // The text pattern is tried only when the markup pattern found nothing at all, so a page never
    // mixes matches of both. If it does not compile, matches stays empty and the result is
    // nothingFound.
    if (matches.empty()) {
        if (auto text =
                DetectorRegex::compile(CurrencyRegexManager::textCurrencyPattern(symbols, input, false))) {
            const auto textStarts =
                MatchStarts::forTextPattern(markup, symbols, CurrencyRegexManager::amountsHoldSpaces(input));
            matches = text->findAll(markup, budget, textStarts ? &*textStarts : nullptr);
        }
        detector_debug::print(request_.debugMode, [&] {
            std::vector<icu::UnicodeString> texts;
            for (const auto& match : matches)
                texts.push_back(match.text);
            return "Basic Mode Entered - " + detector_debug::printed(texts);
        });
        if (matches.empty()) return nothingFound();
    }

    // Matches are in text order and do not overlap: the result is built left to right, each
    // price taking the place of its whole match.
    const PriceFormatter prices(output);
    std::u16string converted;
    converted.reserve(static_cast<std::size_t>(markup.length()) + markup.length() / 8);
    // Points into markup, which must stay unchanged until the last append below.
    const char16_t* source = markup.getBuffer();
    int32_t copiedUpTo = 0;
    std::size_t unconverted = 0;
    for (const auto& match : matches) {
        const int32_t start = match.range.lowerBound;
        const int32_t end = match.range.upperBound;
        // A start before copiedUpTo would make the length below negative and, once cast, huge:
        // with start 10 and copiedUpTo 12, -2 wraps around. Such a match is skipped and counted as
        // unconverted.
        if (start < copiedUpTo || end > markup.length()) {
            ++unconverted;
            continue;
        }
        detector_debug::print(request_.debugMode, [&] { return "\nOriginal - " + utf8(match.text); });
        auto price = priceFor(match.text, symbols, prices, budget);
        // copiedUpTo stays where it is, so the original price is copied along with the text before
        // the next converted one.
        if (!price) {
            ++unconverted;
            continue;
        }
        detector_debug::print(request_.debugMode,
                              [&] { return "match 5 - resultStringToDisplay - " + utf8(*price); });
        converted.append(source + copiedUpTo, static_cast<std::size_t>(start - copiedUpTo));
        converted.append(price->getBuffer(), static_cast<std::size_t>(price->length()));
        copiedUpTo = end;
    }
    // Without a single converted price the caller gets a failure, never an unchanged page carrying
    // the marker.
    if (unconverted == matches.size()) return nothingFound();
    converted.append(source + copiedUpTo, static_cast<std::size_t>(markup.length() - copiedUpTo));
    std::string page;
    page.reserve(markupText.size() + markupText.size() / 8);
    // The false flag makes a read-only alias of converted's buffer without a copy; it lives only
    // for this statement, while converted is untouched.
    icu::UnicodeString(false, converted.data(), static_cast<int32_t>(converted.size())).toUTF8String(page);
    page += convertedMarker(request_.toCurrencyCode);
    return KTCurrencyDetector::HTMLResult::success(std::move(page));
}

// Strips the first comment, the symbols and the spaces from the match, then gathers the digits.
// For example, "<b>12</b><sup>99</sup>" leaves the groups "12" and "99", which become "12.99".
std::optional<icu::UnicodeString> MarkupConverter::priceFor(const icu::UnicodeString& matched,
                                                            const std::vector<std::string>& symbols,
                                                            const PriceFormatter& output,
                                                            const RegexBudget& budget) const {
    using namespace detector_text;
    const bool debug = request_.debugMode;
    icu::UnicodeString working = matched;
    if (auto comment = DetectorRegex::compile(kFirstComment)) {
        const auto openings = MatchStarts::atLiteral(working, u"<!--", false);
        if (auto first = comment->firstMatch(working, budget, &openings))
            working = removingAll(working, first->text);
    }
    for (const auto& symbol : symbols)
        working = removingAll(working, utf16(symbol));
    working = removingAll(working, u"&nbsp;");
    const icu::UnicodeString compact = withoutSpaces(working);
    detector_debug::print(debug, [&] { return "match 2 - " + utf8(compact); });

    // Runs of digits and separators right behind a ">": a price split by its markup.
    icu::UnicodeString groupsPattern(u"(?<=>)(([\\");
    // The backslashes make the separators literal inside the class; with "." and "," the pattern
    // reads (?<=>)(([\.\,\d]+)){1,3}.
    groupsPattern += decimal_;
    groupsPattern += u"\\";
    groupsPattern += grouping_;
    groupsPattern += u"\\d]+)){1,3}";
    std::vector<DetectorRegex::Match> groups;
    if (auto regex = DetectorRegex::compile(groupsPattern)) {
        // With true, the positions are those just after each ">", the only places where the
        // lookbehind can hold.
        const auto behindTags = MatchStarts::atLiteral(compact, u">", true);
        groups = regex->findAll(compact, budget, &behindTags);
    }

    icu::UnicodeString amount;
    // No group means the amount was not split by tags, so the whole compact text is used. Two
    // groups are taken as whole and fraction; one, or three and more, are joined as they stand, so
    // "1,", "299" and ".00" give "1,299.00".
    if (groups.empty()) {
        amount = compact;
    } else if (groups.size() == 2) {
        amount = joined(groups, u".");
    } else {
        amount = joined(groups, icu::UnicodeString());
    }
    // Looks in the original match, since working has already lost its spaces and symbols.
    const bool large =
        !groups.empty() && matched.indexOf(icu::UnicodeString(kLargePrice.data(),
                                                              static_cast<int32_t>(kLargePrice.size()))) >= 0;

    // Euro pages write "12.99" for twelve point nine nine and "1.299" for a thousand and more.
    if (request_.forCurrencyCode == "EUR" && grouping_ == u".") {
        int32_t lastPiece = 0;
        int32_t pieces = 0;
        int32_t start = 0;
        // Counts the non-empty pieces between dots and keeps the length of the last. "12.99" gives
        // two pieces, the last of length 2, so its dot becomes the decimal separator; "1.299" ends
        // in a piece of 3 and keeps its dot as grouping. The loop ends only at the break, after
        // the piece behind the last dot is counted.
        for (int32_t dot = amount.indexOf(u'.');; dot = amount.indexOf(u'.', start)) {
            const int32_t end = dot < 0 ? amount.length() : dot;
            if (end > start) {
                ++pieces;
                lastPiece = end - start;
            }
            if (dot < 0) break;
            start = dot + 1;
        }
        if (pieces >= 2 && lastPiece <= 2) amount = replacingAll(amount, grouping_, decimal_);
    }
    detector_debug::print(debug, [&] {
        return "match 3 - " + utf8(amount) + " | " + utf8(decimal_) + " | " + utf8(grouping_);
    });
    const icu::UnicodeString normalised = normalisedSeparators(amount, decimal_, grouping_);
    detector_debug::print(debug, [&] { return "match 4 - " + utf8(normalised); });

    const auto number = readDouble(normalised);
    // The rate is looked up only once a number was read; lacking either, the price is left
    // unconverted.
    const auto rate = number ? CurrencyDetectorCatalog::shared().exchangeRate(request_.forCurrencyCode,
                                                                              request_.toCurrencyCode)
                             : std::nullopt;
    if (!number || !rate) {
        detector_debug::print(debug, [&] { return "Cannot Calculate!!! - " + utf8(normalised); });
        return std::nullopt;
    }

    const double convertedAmount = *number * *rate;
    // The limit applies to the amount before conversion and is strict: 99 does not set the flag by
    // itself, 99.5 does.
    const auto text = output.string(convertedAmount, *number, *number > 99 || request_.rounding);
    if (!text) {
        detector_debug::print(debug, [&] {
            return "Cannot Convert - " + shortestDecimal(*number) + " - " + shortestDecimal(convertedAmount);
        });
        return std::nullopt;
    }
    icu::UnicodeString price = utf16(*text);
    if (large) {
        price = utf16(std::string(kLargePriceOpening) + std::string(kLargePriceSize) + "px;\">") + price +
                icu::UnicodeString(u"</div>");
    }
    return price;
}
