#include "app/scanner/ScannerAmountReader.hpp"

#include <algorithm>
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

std::size_t replaceAll(std::string& s, std::string_view from, std::string_view to) {
    std::size_t count = 0;
    if (from.empty()) {
        return 0;
    }
    for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size())) {
        s.replace(at, from.size(), to);
        ++count;
    }
    return count;
}

std::size_t codePoints(std::string_view s) {
    return static_cast<std::size_t>(std::count_if(
        s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xc0) != 0x80; }));
}

DetectedCurrencyObject record(const ScannerAmountReader::ParsedNumber& parsed, const RegexHit& hit,
                              std::optional<std::string> code, const vision::NormalizedRect& box,
                              float confidence) {
    return DetectedCurrencyObject(parsed.number, hit.text, parsed.text, std::move(code),
                                  DetectedTextRange{hit.start, hit.end},
                                  DetectedBoundingBox{box.x, box.y, box.width, box.height}, confidence);
}

constexpr std::string_view plainNumberPattern = R"((^|(\s+))(([0-9][\,\.\d]+(?!%))|[1-9](?!%))\b)";

} // namespace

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

std::optional<ScannerAmountReader::ParsedNumber>
ScannerAmountReader::parseNumber(std::string_view text, std::string_view currencyCode) {
    std::string decimal = ".";
    std::string grouping = ",";
    if (currencyCode != "EUR") {
        if (auto locale = localeForCurrency(currencyCode)) {
            decimal = locale->decimalSeparator();
            grouping = locale->groupingSeparator();
        }
    }
    constexpr std::size_t groupingSize = 3;
    std::string s(text);
    if (!grouping.empty() && s.find(grouping) != std::string::npos) {
        const auto first = s.find(grouping);
        const bool twoParts = s.find(grouping, first + grouping.size()) == std::string::npos;
        if (twoParts && codePoints(std::string_view(s).substr(first + grouping.size())) < groupingSize) {
            replaceAll(s, grouping, ".");
        }
    }
    if (grouping == ".") {
        replaceAll(s, grouping, "");
        replaceAll(s, decimal, ".");
    } else {
        replaceAll(s, decimal, ".");
        replaceAll(s, grouping, "");
    }
    auto hits = allMatches(R"([0-9]([\,\.\d]+)?)", utf16(s), 0);
    if (!hits || hits->empty()) {
        return std::nullopt;
    }
    const std::string digits = utf8(detector_text::withoutSpaces(utf16(hits->back().text)));
    double number = 0;
    const auto [end, error] =
        std::from_chars(digits.data(), digits.data() + digits.size(), number, std::chars_format::fixed);
    if (error != std::errc() || end != digits.data() + digits.size()) {
        return std::nullopt;
    }
    return ParsedNumber{number, s};
}

std::string ScannerAmountReader::plainDecimalText(double number) {
    char buffer[400];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, number, std::chars_format::fixed);
    return error == std::errc() ? std::string(buffer, end) : std::string("0");
}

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
        if (parsed->number > 99 && codePoints(hit.text) >= 4) {
            // Price tags often drop the decimal point: read "1299" again as 12.99.
            std::string text = hit.text;
            text.insert(text.size() - 2, ".");
            if (const auto again = parseNumber(text, currencyCode)) {
                out.push_back(record(*again, hit, code, *box, line.confidence()));
            }
        }
    }
    return out;
}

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
    std::vector<std::string> candidates{settings.fromCurrencyCode};
    for (const auto& code : settings.favouriteCurrencies) {
        if (code != settings.fromCurrencyCode) {
            candidates.push_back(code);
        }
    }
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
        append(findPlainNumbers(line, settings.fromCurrencyCode));
    }
    std::stable_sort(results.begin(), results.end(),
                     [](const auto& a, const auto& b) { return a.confidence > b.confidence; });
    return results;
}
