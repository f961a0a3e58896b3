/*
 * Turns recognised text lines into amounts with a currency code and plain numbers without one.
 * detectAmounts chooses the currencies to try on a line, findAmounts and findPlainNumbers collect
 * the pattern's hits, and parseNumber makes a value and a normalised text of each. Inside it,
 * lastNumber cuts out the number and numberDigits decides which separator is the decimal point. A
 * hit without a bounding box or a readable number is dropped. Offsets of hits count UTF-16 units
 * of the line, although the texts are kept in UTF-8.
 */
#include "app/scanner/ScannerAmountReader.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <map>
#include <memory>
#include <mutex>

#include <unicode/regex.h>
#include <unicode/unistr.h>

#include "app/scanner/GeneralClass.hpp"
#include "packages/detector/DetectorText.hpp"
#include "platform/foundation/Console.hpp"

namespace {

using detector_text::utf16;
using detector_text::utf8;

struct RegexHit {
    int32_t start = 0;
    int32_t end = 0;
    std::string text;
};

// Every match of `pattern` in `text`; none when it does not compile (logged, as the console shows it).
std::optional<std::vector<RegexHit>> allMatches(std::string_view pattern, const icu::UnicodeString& text,
                                                uint32_t flags) {
    UErrorCode status = U_ZERO_ERROR;
    UParseError parseError;
    std::unique_ptr<icu::RegexPattern> compiled(
        icu::RegexPattern::compile(utf16(pattern), flags, parseError, status));
    if (U_FAILURE(status)) {
        foundation::console::print(std::string("invalid regex: ") + u_errorName(status));
        return std::nullopt;
    }
    // The matcher refers to the pattern and the text without copying them, so both must outlive
    // it. An error while matching ends the loop and keeps the hits found so far.
    std::unique_ptr<icu::RegexMatcher> matcher(compiled->matcher(text, status));
    std::vector<RegexHit> hits;
    while (U_SUCCESS(status) && matcher->find(status)) {
        RegexHit hit;
        hit.start = matcher->start(status);
        hit.end = matcher->end(status);
        hit.text = utf8(matcher->group(status));
        hits.push_back(std::move(hit));
    }
    return hits;
}

// Counts the bytes that do not continue a UTF-8 character: "€129" has six bytes but gives 4.
std::size_t codePoints(std::string_view s) {
    return static_cast<std::size_t>(std::count_if(
        s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xc0) != 0x80; }));
}

// The text with "." before its last two digits; none when they do not stand side by side.
std::optional<std::string> withPointBeforeLastTwoDigits(const std::string& text) {
    // In "1299 €" the last digit is at 3, so the point goes in at 2 and gives "12.99 €". A single
    // digit, or "1.5" with its separator in between, gives none.
    const auto last = text.find_last_of("0123456789");
    if (last == std::string::npos || last == 0 || !std::isdigit(static_cast<unsigned char>(text[last - 1]))) {
        return std::nullopt;
    }
    std::string out = text;
    out.insert(last - 1, ".");
    return out;
}

DetectedCurrencyObject record(const ScannerAmountReader::ParsedNumber& parsed, const RegexHit& hit,
                              std::optional<std::string> code, const vision::NormalizedRect& box,
                              float confidence) {
    return DetectedCurrencyObject(parsed.number, hit.text, parsed.text, std::move(code),
                                  DetectedTextRange{hit.start, hit.end},
                                  DetectedBoundingBox{box.x, box.y, box.width, box.height}, confidence);
}

// Where the last number of a text stands: a run of digits and separators that starts and ends
// with a digit (UTF-16 offsets).
struct NumberSpan {
    int32_t start = 0;
    int32_t end = 0;
};

bool isAsciiDigit(UChar32 c) {
    return c >= u'0' && c <= u'9';
}

// Point and comma count for every currency; its own separators are added by their first code
// point, and an empty one adds nothing.
bool isNumberSeparator(UChar32 c, const icu::UnicodeString& decimal, const icu::UnicodeString& grouping) {
    return c == u'.' || c == u',' || (decimal.length() > 0 && c == decimal.char32At(0)) ||
           (grouping.length() > 0 && c == grouping.char32At(0));
}

// In "Rs.500" the end falls after the last 0, the backward walk takes in the point and stops at
// "s", and the final loop steps over the point to the 5. That loop must end, because the unit just
// before the end is a digit.
std::optional<NumberSpan> lastNumber(const icu::UnicodeString& s, const icu::UnicodeString& decimal,
                                     const icu::UnicodeString& grouping) {
    int32_t end = s.length();
    while (end > 0 && !isAsciiDigit(s.charAt(end - 1))) {
        --end;
    }
    if (end == 0) {
        return std::nullopt;
    }
    int32_t start = end;
    while (start > 0) {
        const int32_t before = s.moveIndex32(start, -1);
        const UChar32 c = s.char32At(before);
        if (!isAsciiDigit(c) && !isNumberSeparator(c, decimal, grouping)) {
            break;
        }
        start = before;
    }
    while (!isAsciiDigit(s.charAt(start))) {
        start = s.moveIndex32(start, 1);
    }
    return NumberSpan{start, end};
}

// A number's digits with "." as the only separator, or none when its separators make no number
// (two in a row, or the decimal separator used twice).
//
// The price's own shape comes first: a "." or "," followed by exactly two digits at the end is
// its decimal separator ("12,99 €", "€ 1.234,56", "$1,299.99"). Euro prices are written both
// ways across the euro area, so for them a separator followed by groups of three digits groups
// thousands whichever it is ("1.299 €", "€1,299"). Otherwise the currency's own separators: a
// single grouping separator followed by fewer digits than a group is read as a decimal point.
std::optional<std::string> numberDigits(const icu::UnicodeString& number, const icu::UnicodeString& decimal,
                                        const icu::UnicodeString& grouping, bool euro) {
    struct Separator {
        int32_t at;
        UChar32 c;
        int digitsAfter;
    };
    std::vector<Separator> separators;
    for (int32_t i = 0; i < number.length(); i = number.moveIndex32(i, 1)) {
        const UChar32 c = number.char32At(i);
        if (isAsciiDigit(c)) {
            if (!separators.empty()) {
                ++separators.back().digitsAfter;
            }
            continue;
        }
        // No digit since the previous separator means that two stand side by side, as in "12..99".
        if (!separators.empty() && separators.back().digitsAfter == 0) {
            return std::nullopt;
        }
        separators.push_back({i, c, 0});
    }
    // Keeps the digits and drops each separator except the one at the given offset: "1.234,56"
    // with offset 5 gives "1234.56".
    auto digitsWithPointAt = [&](std::optional<int32_t> point) {
        std::string out;
        for (int32_t i = 0; i < number.length(); i = number.moveIndex32(i, 1)) {
            const UChar32 c = number.char32At(i);
            if (isAsciiDigit(c)) {
                out += static_cast<char>(c);
            } else if (point && i == *point) {
                out += '.';
            }
        }
        return out;
    };
    if (separators.empty()) {
        return digitsWithPointAt(std::nullopt);
    }
    const Separator& last = separators.back();
    // Tested before the currency's own separators, so "12,99" is 12.99 even where the comma groups
    // thousands. The same mark earlier in the number, as in "1.234.56", gives none.
    if ((last.c == u'.' || last.c == u',') && last.digitsAfter == 2) {
        for (std::size_t k = 0; k + 1 < separators.size(); ++k) {
            if (separators[k].c == last.c) {
                return std::nullopt;
            }
        }
        return digitsWithPointAt(last.at);
    }
    const bool sameKind = std::all_of(separators.begin(), separators.end(),
                                      [&](const Separator& sep) { return sep.c == separators.front().c; });
    const bool groupsOfThree = std::all_of(separators.begin(), separators.end(),
                                           [](const Separator& sep) { return sep.digitsAfter == 3; });
    // Has to come before the general rule below, where the "." that parseNumber sets for the euro
    // would turn "1.299" into 1.299 instead of 1299.
    if (euro && sameKind && groupsOfThree) {
        return digitsWithPointAt(std::nullopt);
    }
    const UChar32 g = grouping.length() > 0 ? grouping.char32At(0) : U_SENTINEL;
    const UChar32 d = decimal.length() > 0 ? decimal.char32At(0) : U_SENTINEL;
    constexpr int groupingSize = 3;
    const auto groupingCount =
        std::count_if(separators.begin(), separators.end(), [&](const Separator& sep) { return sep.c == g; });
    std::optional<int32_t> point;
    for (const auto& sep : separators) {
        // With "," for grouping and "." for decimals, "1,5" has one comma with 1 digit after it,
        // fewer than 3, and becomes 1.5, while "1,299" becomes 1299. Repeated grouping separators,
        // as in "1,234,567", are dropped.
        const bool decimalPoint =
            sep.c == d || (sep.c == g && groupingCount == 1 && sep.digitsAfter < groupingSize);
        if (decimalPoint) {
            if (point) {
                return std::nullopt;
            }
            point = sep.at;
        } else if (sep.c != g) {
            return std::nullopt;
        }
    }
    return digitsWithPointAt(point);
}

// The number must follow white space or start the line, and a lone 0 does not match. In "15%" the
// lookahead refuses 15, and \b keeps the match from shrinking to 1.
constexpr std::string_view plainNumberPattern = R"((^|(\s+))(([0-9][\,\.\d]+(?!%))|[1-9](?!%))\b)";

} // namespace

// Answers with the first region, in list order, whose locale uses the currency; for a code that no
// region uses, the code itself names the locale. The result is never empty, and the fallback is
// cached as well, so a code is searched for once.
std::optional<foundation::Locale> ScannerAmountReader::localeForCurrency(std::string_view currencyCode) {
    static std::mutex mutex;
    static std::map<std::string, foundation::Locale, std::less<>> cache;
    std::lock_guard lock(mutex);
    if (auto found = cache.find(currencyCode); found != cache.end()) {
        return found->second;
    }
    std::optional<foundation::Locale> answer;
    for (const auto& region : foundation::Locale::isoRegionCodes()) {
        foundation::Locale locale("en_" + region);
        if (locale.currencyCode() == currencyCode) {
            answer = locale;
            break;
        }
    }
    if (!answer) {
        answer = foundation::Locale(currencyCode);
    }
    cache.emplace(std::string(currencyCode), *answer);
    return answer;
}

// For "€ 1.234,56" in EUR, lastNumber gives offsets 2 to 10 and numberDigits gives "1234.56", so
// the answer is 1234.56 with the text "€ 1234.56". A text without digits gives none.
std::optional<ScannerAmountReader::ParsedNumber>
ScannerAmountReader::parseNumber(std::string_view text, std::string_view currencyCode) {
    icu::UnicodeString decimal(u".");
    icu::UnicodeString grouping(u",");
    if (currencyCode != "EUR") {
        if (auto locale = localeForCurrency(currencyCode)) {
            decimal = utf16(locale->decimalSeparator());
            grouping = utf16(locale->groupingSeparator());
        }
    }
    const icu::UnicodeString s = utf16(text);
    const auto span = lastNumber(s, decimal, grouping);
    if (!span) {
        return std::nullopt;
    }
    const icu::UnicodeString number(s, span->start, span->end - span->start);
    const auto digits = numberDigits(number, decimal, grouping, currencyCode == "EUR");
    if (!digits) {
        return std::nullopt;
    }
    double value = 0;
    const auto [end, error] =
        std::from_chars(digits->data(), digits->data() + digits->size(), value, std::chars_format::fixed);
    // The whole string must be read, and a value beyond the range of double gives none.
    // std::from_chars ignores the process locale, so the point has to be ".".
    if (error != std::errc() || end != digits->data() + digits->size()) {
        return std::nullopt;
    }
    icu::UnicodeString normalised(s, 0, span->start);
    normalised.append(utf16(*digits)).append(s, span->end, s.length() - span->end);
    return ParsedNumber{value, utf8(normalised)};
}

// Writes the shortest digits that read back as the same double, with no exponent. The smallest
// values need about 330 characters, which the buffer covers; std::to_chars adds no terminating
// zero, so the end pointer sets the length.
std::string ScannerAmountReader::plainDecimalText(double number) {
    char buffer[400];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, number, std::chars_format::fixed);
    return error == std::errc() ? std::string(buffer, end) : std::string("0");
}

// The region's separators shape only the pattern, while parseNumber reads the hit with the
// currency's own. One hit can give two records with the same range and box, the literal reading
// first.
std::vector<DetectedCurrencyObject>
ScannerAmountReader::findAmounts(std::string_view currencyCode, const vision::RecognizedText& line,
                                 const std::optional<foundation::Locale>& regionLocale) {
    std::string decimal = regionLocale ? regionLocale->decimalSeparator() : "";
    std::string grouping = regionLocale ? regionLocale->groupingSeparator() : "";
    if (decimal.empty()) {
        decimal = ".";
    }
    if (grouping.empty()) {
        grouping = ",";
    }
    std::vector<DetectedCurrencyObject> out;
    const auto hits = allMatches(GeneralClass::amountPattern(currencyCode, decimal, grouping),
                                 utf16(line.string()), UREGEX_CASE_INSENSITIVE);
    if (!hits) {
        return out;
    }
    const std::string code(currencyCode);
    for (const auto& hit : *hits) {
        const auto box = line.boundingBox(hit.start, hit.end);
        if (!box) {
            continue;
        }
        const auto parsed = parseNumber(hit.text, currencyCode);
        if (!parsed) {
            continue;
        }
        out.push_back(record(*parsed, hit, code, *box, line.confidence()));
        // The length counts the sign too, so "$100" has 4 characters and also gives 1.00. A hit
        // that already has cents fails the second parse, because "$129.99" turns into "$129..99".
        if (parsed->number > 99 && codePoints(hit.text) >= 4) {
            // Price tags often drop the decimal point: read "1299" again as 12.99. The point goes
            // before the number's last two digits, not into a sign or code behind it ("1299 €").
            const auto text = withPointBeforeLastTwoDigits(hit.text);
            if (const auto again = text ? parseNumber(*text, currencyCode) : std::nullopt) {
                out.push_back(record(*again, hit, code, *box, line.confidence()));
            }
        }
    }
    return out;
}

// The currency code only decides how separators are read and is not stored in the record. The
// hit's range includes any white space matched before the number.
std::vector<DetectedCurrencyObject> ScannerAmountReader::findPlainNumbers(const vision::RecognizedText& line,
                                                                          std::string_view currencyCode) {
    std::vector<DetectedCurrencyObject> out;
    const auto hits = allMatches(plainNumberPattern, utf16(line.string()), UREGEX_CASE_INSENSITIVE);
    if (!hits) {
        return out;
    }
    for (const auto& hit : *hits) {
        const auto box = line.boundingBox(hit.start, hit.end);
        if (!box) {
            continue;
        }
        if (const auto parsed = parseNumber(hit.text, currencyCode)) {
            out.push_back(record(*parsed, hit, std::nullopt, *box, line.confidence()));
        }
    }
    return out;
}

std::vector<DetectedCurrencyObject>
ScannerAmountReader::detectAmounts(const std::vector<vision::RecognizedTextObservation>& lines,
                                   const Settings& settings) {
    // Order matters here: a line goes to the first candidate that finds an amount, so with USD
    // ahead of AUD "$5" is read as USD alone.
    std::vector<std::string> candidates{settings.fromCurrencyCode};
    for (const auto& code : settings.favouriteCurrencies) {
        if (code != settings.fromCurrencyCode) {
            candidates.push_back(code);
        }
    }
    // Stays empty in auto mode, and also when the region's locale is missing or has no currency;
    // the candidates are then tried instead.
    const std::optional<std::string> manualCode = !settings.isScanModeAuto && settings.fromCurrencyLocale
                                                      ? settings.fromCurrencyLocale->currencyCode()
                                                      : std::nullopt;
    std::vector<DetectedCurrencyObject> results;
    auto append = [&results](std::vector<DetectedCurrencyObject> found) {
        results.insert(results.end(), std::make_move_iterator(found.begin()),
                       std::make_move_iterator(found.end()));
    };
    for (const auto& observation : lines) {
        const auto best = observation.topCandidates(1);
        if (best.empty()) {
            continue;
        }
        const auto& line = best.front();
        if (manualCode) {
            auto found = findAmounts(*manualCode, line, settings.fromCurrencyLocale);
            // Leaving the loop here also skips findPlainNumbers for this line, but plain numbers
            // from earlier lines stay in the results.
            if (!found.empty()) {
                append(std::move(found));
                break; // the region's currency was found: later lines are not read
            }
        } else {
            for (const auto& code : candidates) {
                auto found = findAmounts(code, line, settings.fromCurrencyLocale);
                if (!found.empty()) {
                    append(std::move(found));
                    break;
                }
            }
        }
        // Runs even when the line gave an amount, so "$ 12" yields 12 with a code and again
        // without one.
        append(findPlainNumbers(line, settings.fromCurrencyCode));
    }
    // The sort is stable, so at equal confidence lines keep their order and, within a line,
    // amounts stay ahead of plain numbers.
    std::stable_sort(results.begin(), results.end(),
                     [](const auto& a, const auto& b) { return a.confidence > b.confidence; });
    return results;
}
