/*
 * Turns the amounts that regular expressions find in a text into records holding a number, a
 * cleaned string and a display string. The constructor fixes the separators, symbols and patterns
 * for one currency; read then searches with the plain pattern, falls back to the suffix pattern,
 * and passes each match to record. Both methods are const and work from what the constructor
 * prepared.
 */
#include "packages/detector/CurrencyAmountReader.hpp"

#include "packages/detector/CurrencyDetectorCatalog.hpp"
#include "packages/detector/CurrencyRegexManager.hpp"
#include "packages/detector/DetectorDebug.hpp"
#include "packages/detector/DetectorRegex.hpp"
#include "packages/detector/DetectorText.hpp"

namespace {

using detector_text::utf16;
using detector_text::utf8;

// A pattern that is absent or does not compile gives an empty list, just as a search without
// matches does, so callers need no separate error path.
std::vector<DetectorRegex::Match> matchesOf(const std::optional<std::string>& pattern,
                                            const icu::UnicodeString& text, const RegexBudget& budget,
                                            const MatchStarts* starts) {
    if (!pattern) return {};
    auto regex = DetectorRegex::compile(*pattern);
    if (!regex) return {};
    return regex->findAll(text, budget, starts);
}

} // namespace

CurrencyAmountReader::CurrencyAmountReader(const foundation::NumberFormatter& formatter, bool debugMode)
    : formatter_(formatter), code_(formatter.currencyCode()), debugMode_(debugMode) {
    decimal_ = detector_text::separatorOr(formatter.decimalSeparator(), u".");
    grouping_ = detector_text::separatorOr(formatter.groupingSeparator(), u",");
    // Amounts are shown in the user's own locale with the currency's code and sign.
    foundation::NumberFormatter display;
    display.setCurrencyCode(code_);
    display.setCurrencySymbol(formatter.currencySymbol());
    display.setNumberStyle(foundation::NumberFormatter::Style::currency);
    display_.emplace(display);
    // Without a code, or without a catalog detail for it, both patterns stay unset and read
    // returns an empty list.
    if (code_.empty()) return;
    if (const auto detail = CurrencyDetectorCatalog::shared().currencyDetail(code_)) {
        symbols_ = CurrencyRegexManager::currencySymbols(*detail);
        plainPattern_ = CurrencyRegexManager::textCurrencyPattern(symbols_, formatter_, false);
        suffixPattern_ = CurrencyRegexManager::textCurrencyPattern(symbols_, formatter_, true);
    }
}

std::vector<DetectedCurrencyObject> CurrencyAmountReader::read(const icu::UnicodeString& text,
                                                               const RegexBudget& budget) const {
    if (!plainPattern_) return {};
    detector_debug::print(debugMode_, [&] { return "inputText - " + utf8(text); });
    detector_debug::print(debugMode_, [&] { return "regexPattern - " + *plainPattern_; });

    const auto starts =
        MatchStarts::forTextPattern(text, symbols_, CurrencyRegexManager::amountsHoldSpaces(formatter_));
    // Points into the local optional above, which must outlive both searches; null means that no
    // filter is applied.
    const MatchStarts* filter = starts ? &*starts : nullptr;
    auto matches = matchesOf(plainPattern_, text, budget, filter);
    detector_debug::print(debugMode_,
                          [&] { return "matchedStringArrayCount - " + std::to_string(matches.size()); });
    // The fallback is for the whole text, not for each amount: "$5K" alone is found here, but in
    // "$5 and $6K" the plain match on "$5" keeps this search from running.
    if (matches.empty()) {
        matches = matchesOf(suffixPattern_, text, budget, filter);
        detector_debug::print(debugMode_, [&] {
            return "K String matchedStringArrayCount - " + std::to_string(matches.size());
        });
    }

    std::vector<DetectedCurrencyObject> records;
    records.reserve(matches.size());
    for (const auto& match : matches) {
        // A match without a readable number is dropped, so there can be fewer records than
        // matches.
        if (auto made = record(match.text, match.range)) records.push_back(std::move(*made));
    }
    return records;
}

std::optional<DetectedCurrencyObject> CurrencyAmountReader::record(const icu::UnicodeString& matched,
                                                                   DetectedTextRange range) const {
    using namespace detector_text;
    detector_debug::print(debugMode_, [&] { return "_string1 - " + utf8(matched); });
    icu::UnicodeString cleaned = trimmed(matched);
    detector_debug::print(debugMode_, [&] { return "trimmedCurrencyString - " + utf8(cleaned); });

    icu::UnicodeString decimal = decimal_;
    icu::UnicodeString grouping = grouping_;
    detector_debug::print(debugMode_, [&] {
        return "inputCurrencyFormatter - " + formatter_.locale().identifier() + "\ndecimalSeparator - " +
               utf8(decimal) + "\ngroupingSeparator - " + utf8(grouping) + "\ncurrencyCode - " +
               (code_.empty() ? std::string("NA") : code_);
    });

    // Euro amounts are written both ways; two digits after the last comma make it a decimal comma.
    if (code_ == "EUR") {
        std::vector<icu::UnicodeString> pieces;
        int32_t start = 0;
        for (int32_t comma = matched.indexOf(u',');; comma = matched.indexOf(u',', start)) {
            const int32_t end = comma < 0 ? matched.length() : comma;
            // Empty pieces are skipped, so a comma that ends the text, as in "€12,50,", still
            // leaves "50" as the last piece.
            if (end > start) pieces.emplace_back(matched, start, end - start);
            if (comma < 0) break;
            start = comma + 1;
        }
        if (pieces.size() >= 2) {
            const auto numbers = numberRuns(pieces.back());
            if (numbers.size() == 1 && numbers.front().length() == 2) {
                decimal = u",";
                grouping = u".";
            }
        }
    }

    const icu::UnicodeString normalised = normalisedSeparators(matched, decimal, grouping);
    detector_debug::print(debugMode_, [&] { return "_string2 - " + utf8(normalised); });
    const auto numbers = numberRuns(normalised);
    detector_debug::print(debugMode_,
                          [&] { return "matchedStringArray - " + detector_debug::printed(numbers); });
    // When several runs of digits remain, the last one is taken as the amount.
    if (numbers.empty()) return std::nullopt;
    detector_debug::print(debugMode_, [&] { return "matchedInputNumber - " + utf8(numbers.back()); });
    auto number = readDouble(numbers.back());
    if (!number) return std::nullopt;

    if (!cleaned.isEmpty()) {
        const UChar last = cleaned.charAt(cleaned.length() - 1);
        // The letter scales the number, so "$5K" gives 5000, and stays in the cleaned string. A
        // final plus or exclamation mark is only cut from the string and leaves the number alone.
        if (last == u'K' || last == u'k') {
            *number *= 1000;
        } else if (last == u'+' || last == u'!') {
            cleaned.truncate(cleaned.length() - 1);
        }
    }
    // The order matters: "(" goes first, then "),", ")." and last the bare ")". With the bare
    // bracket first, "($5)," would end as "$5," instead of "$5".
    for (const char16_t* bracket : {u"(", u"),", u").", u")"}) {
        // The length of -1 tells ICU that the bracket string ends at its null character.
        if (cleaned.indexOf(bracket, -1, 0) >= 0) cleaned = removingAll(cleaned, bracket);
    }
    detector_debug::print(debugMode_, [&] { return "inputNumber - " + shortestDecimal(*number); });

    // The range still covers the match as found, so it can be longer than the cleaned string. The
    // flag is true strictly above 99: false for 99, true for 99.5.
    return DetectedCurrencyObject(*number, utf8(cleaned),
                                  display_->string(*number, *number, *number > 99).value_or(""), code_, range,
                                  std::nullopt, 0);
}
