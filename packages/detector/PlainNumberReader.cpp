/*
 * Turns the plain numbers of a text into records with the value, the trimmed source text and a
 * formatted form. The constructor takes separators and display currency from the caller's
 * formatter and leaves that formatter unchanged. read() finds candidates with kPattern, strips
 * their suffixes and normalises the separators; the pattern decides what is tried and readDouble
 * what counts.
 */
#include "packages/detector/PlainNumberReader.hpp"

#include "packages/detector/DetectorDebug.hpp"
#include "packages/detector/DetectorRegex.hpp"
#include "packages/detector/DetectorText.hpp"

PlainNumberReader::PlainNumberReader(const foundation::NumberFormatter& formatter, bool debugMode)
    : debugMode_(debugMode) {
    decimal_ = detector_text::separatorOr(formatter.decimalSeparator(), u".");
    grouping_ = detector_text::separatorOr(formatter.groupingSeparator(), u",");
    display_.setCurrencyCode(formatter.currencyCode());
    display_.setCurrencySymbol(formatter.currencySymbol());
    display_.setNumberStyle(foundation::NumberFormatter::Style::decimal);
}

std::vector<DetectedCurrencyObject> PlainNumberReader::read(const icu::UnicodeString& text,
                                                            const RegexBudget& budget) const {
    using namespace detector_text;
    std::vector<DetectorRegex::Match> matches;
    // A pattern that fails to compile leaves the list empty, so the caller gets no records instead
    // of an error.
    if (auto regex = DetectorRegex::compile(kPattern)) matches = regex->findAll(text, budget);
    detector_debug::print(debugMode_, [&] { return "regexPattern - " + std::string(kPattern); });
    detector_debug::print(debugMode_,
                          [&] { return "numberObjectArray count - " + std::to_string(matches.size()); });

    std::vector<DetectedCurrencyObject> records;
    for (const auto& match : matches) {
        const icu::UnicodeString cleaned = trimmed(match.text);
        // The suffixes must go before parsing; `cleaned` keeps them for the thousands check and
        // the record.
        icu::UnicodeString digits = match.text;
        for (const char16_t* suffix : {u"K", u"k", u"+"})
            digits = removingAll(digits, suffix);
        detector_debug::print(debugMode_, [&] { return "_string - " + utf8(digits); });
        auto number = readDouble(withoutSpaces(normalisedSeparators(digits, decimal_, grouping_)));
        // The pattern lets commas, dots and digits follow in any mix, so a match need not be a
        // number. Skipping those here means every record has a value.
        if (!number) continue;

        const UChar last = match.text.isEmpty() ? u'E' : match.text.charAt(match.text.length() - 1);
        detector_debug::print(debugMode_, [&] { return "last - " + utf8(icu::UnicodeString(last)); });
        // The match may end in the blank behind the number, so the trimmed text is checked: "12K "
        // ends in K here and gives 12 * 1000 = 12000.
        const UChar lastKept = cleaned.isEmpty() ? 0 : cleaned.charAt(cleaned.length() - 1);
        if (lastKept == u'K' || lastKept == u'k') {
            *number *= 1000;
            detector_debug::print(debugMode_, [&] { return "inputNumber - " + shortestDecimal(*number); });
        }
        const auto formatted = display_.string(*number);
        detector_debug::print(debugMode_, [&] { return "formattedString - " + formatted.value_or("NA"); });
        records.emplace_back(*number, utf8(cleaned), formatted.value_or(""), std::nullopt, match.range,
                             std::nullopt, 0);
    }
    return records;
}
