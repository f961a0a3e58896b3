#pragma once
// Text helpers of the detector, on ICU's UTF-16 strings so every position is a UTF-16 offset like
// the positions of regular-expression matches.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <unicode/unistr.h>

namespace detector_text {

icu::UnicodeString utf16(std::string_view text);
std::string utf8(const icu::UnicodeString& text);

// A separator as UTF-16, `fallback` when it is empty.
icu::UnicodeString separatorOr(const std::string& separator, const char16_t* fallback);

// White space and line breaks: the Unicode White_Space characters.
bool isSpaceOrNewline(UChar32 c);
// Without white space and line breaks at both ends.
icu::UnicodeString trimmed(const icu::UnicodeString& text);
// Without any white space or line break.
icu::UnicodeString withoutSpaces(const icu::UnicodeString& text);

// Every occurrence of `from` replaced by `to`; an empty `from` changes nothing.
icu::UnicodeString replacingAll(icu::UnicodeString text, const icu::UnicodeString& from,
                                const icu::UnicodeString& to);
icu::UnicodeString removingAll(icu::UnicodeString text, const icu::UnicodeString& what);

// A number's text with the decimal separator made "." and the grouping separators removed. When
// grouping is ".", the grouping separators go first, otherwise the decimal separator is replaced
// first, so the two cannot be confused.
icu::UnicodeString normalisedSeparators(const icu::UnicodeString& text, const icu::UnicodeString& decimal,
                                        const icu::UnicodeString& grouping);

// The C locale's reading of a 64-bit float that consumes the whole text; none for anything else
// (also for leading or trailing spaces).
std::optional<double> readDouble(const icu::UnicodeString& text);

// Replaces the occurrences of `from` that end a token: not followed by a digit, ".", ",", one of
// `separators`' characters, "K", "k", "+" or "!". So replacing "$5" leaves "$50" and "$5K" alone,
// while every separate "$5" is replaced. Returns how many were replaced.
int replaceTokens(icu::UnicodeString& text, const icu::UnicodeString& from, const icu::UnicodeString& to,
                  const icu::UnicodeString& separators);

// The numbers of a text as the pattern "[0-9]([\.\d]+)?" finds them: an ASCII digit, then every
// following full stop or decimal digit.
std::vector<icu::UnicodeString> numberRuns(const icu::UnicodeString& text);

// The shortest decimal text that reads back as `number`, with ".0" for whole numbers ("12.0").
std::string shortestDecimal(double number);
// `number` without its fraction, in plain digits however large.
std::string wholeNumberText(double number);

} // namespace detector_text
