/*
 * Converts texts between UTF-8 and ICU's UTF-16, cleans and rewrites amount texts, and turns them
 * into numbers and back. An amount made plain by normalisedSeparators has the "." that readDouble
 * expects. The replacing functions build their result in a separate string and copy the untouched
 * stretches between matches. Nothing is kept between calls except the C locale that readDouble
 * creates once.
 */
#include "packages/detector/DetectorText.hpp"

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <locale.h>
#include <string>

#include <unicode/uchar.h>
#include <unicode/utf16.h>

namespace detector_text {

// The size is narrowed to 32 bits, so a caller must bound the input first. Ill-formed UTF-8
// becomes U+FFFD instead of failing.
icu::UnicodeString utf16(std::string_view text) {
    return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

std::string utf8(const icu::UnicodeString& text) {
    std::string out;
    text.toUTF8String(out);
    return out;
}

icu::UnicodeString separatorOr(const std::string& separator, const char16_t* fallback) {
    return separator.empty() ? icu::UnicodeString(fallback) : utf16(separator);
}

bool isSpaceOrNewline(UChar32 c) {
    return u_isUWhiteSpace(c);
}

icu::UnicodeString trimmed(const icu::UnicodeString& text) {
    int32_t start = 0;
    int32_t end = text.length();
    while (start < end && isSpaceOrNewline(text.char32At(start)))
        start = text.moveIndex32(start, 1);
    // `end` is exclusive, so the character before it is tested, stepping by code points to keep
    // surrogate pairs whole. In a text of white space only, `start` has already reached `end` and
    // the result is empty.
    while (end > start) {
        const int32_t before = text.moveIndex32(end, -1);
        if (!isSpaceOrNewline(text.char32At(before))) break;
        end = before;
    }
    return icu::UnicodeString(text, start, end - start);
}

icu::UnicodeString withoutSpaces(const icu::UnicodeString& text) {
    std::u16string out;
    out.reserve(static_cast<std::size_t>(text.length()));
    const char16_t* chars = text.getBuffer();
    for (int32_t i = 0; i < text.length();) {
        const int32_t start = i;
        UChar32 c;
        // Moves `i` past one whole code point, so the append below copies both halves of a
        // surrogate pair.
        U16_NEXT(chars, i, text.length(), c);
        if (!isSpaceOrNewline(c)) out.append(chars + start, static_cast<std::size_t>(i - start));
    }
    return icu::UnicodeString(out.data(), static_cast<int32_t>(out.size()));
}

icu::UnicodeString replacingAll(icu::UnicodeString text, const icu::UnicodeString& from,
                                const icu::UnicodeString& to) {
    if (from.isEmpty()) return text;
    int32_t at = text.indexOf(from);
    if (at < 0) return text;
    // One pass into a new string: replacing in place moves the rest of the text every time.
    std::u16string out;
    out.reserve(static_cast<std::size_t>(text.length()));
    const char16_t* chars = text.getBuffer();
    int32_t copied = 0;
    while (at >= 0) {
        out.append(chars + copied, static_cast<std::size_t>(at - copied));
        out.append(to.getBuffer(), static_cast<std::size_t>(to.length()));
        // The search resumes behind the replaced occurrence and never looks at inserted text, so
        // it ends even when `to` contains `from`. Replacing "aa" by "b" in "aaa" gives "ba".
        copied = at + from.length();
        at = text.indexOf(from, copied);
    }
    out.append(chars + copied, static_cast<std::size_t>(text.length() - copied));
    return icu::UnicodeString(out.data(), static_cast<int32_t>(out.size()));
}

icu::UnicodeString removingAll(icu::UnicodeString text, const icu::UnicodeString& what) {
    return replacingAll(std::move(text), what, icu::UnicodeString());
}

icu::UnicodeString normalisedSeparators(const icu::UnicodeString& text, const icu::UnicodeString& decimal,
                                        const icu::UnicodeString& grouping) {
    const icu::UnicodeString point(u".");
    // With grouping "." and decimal ",", "1.234,56" becomes "1234,56" and then "1234.56". In the
    // other order both separators would be "." when the grouping is removed, leaving "123456".
    if (grouping == point) return replacingAll(removingAll(text, grouping), decimal, point);
    return removingAll(replacingAll(text, decimal, point), grouping);
}

std::optional<double> readDouble(const icu::UnicodeString& text) {
    // strtod skips leading white space by itself, so it has to be refused here; trailing space is
    // caught by the end check below.
    if (text.isEmpty() || isSpaceOrNewline(text.char32At(0))) return std::nullopt;
    // Short texts (every real amount) are read from the stack.
    char buffer[64];
    std::string longText;
    const auto length = static_cast<std::size_t>(text.length());
    char* ascii = buffer;
    // Up to 63 characters fit in the buffer, as one place is needed for the closing zero.
    if (length >= sizeof buffer) {
        longText.resize(length);
        ascii = longText.data();
    }
    for (std::size_t i = 0; i < length; ++i) {
        const UChar c = text.charAt(static_cast<int32_t>(i));
        // A zero would end the text early for strtod, and a unit above 0x7f cannot be narrowed to
        // an ASCII char.
        if (c == 0 || c > 0x7f) return std::nullopt;
        ascii[i] = static_cast<char>(c);
    }
    ascii[length] = 0;
    // A fixed locale keeps "." as the decimal point whatever locale the process has set. It is
    // created on the first call and kept for the life of the process.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    char* end = nullptr;
    const double value = strtod_l(ascii, &end, cLocale);
    // A partial reading counts as none: "1.2.3" stops at the second full stop. Exponents such as
    // "1e5" are read, and a value too large for a double comes back as infinity.
    if (end != ascii + length) return std::nullopt;
    return value;
}

int replaceTokens(icu::UnicodeString& text, const icu::UnicodeString& from, const icu::UnicodeString& to,
                  const icu::UnicodeString& separators) {
    if (from.isEmpty()) return 0;
    auto endsToken = [&](int32_t after) {
        if (after >= text.length()) return true;
        const UChar32 c = text.char32At(after);
        if (u_isdigit(c)) return false;
        if (c == u'.' || c == u',' || c == u'K' || c == u'k' || c == u'+' || c == u'!') return false;
        // White space ends a token even when it is one of `separators`, as where thousands are
        // grouped by spaces; otherwise an amount followed by a space would not be replaced.
        return separators.indexOf(c) < 0 || isSpaceOrNewline(c);
    };
    int replaced = 0;
    std::u16string out;
    // The pointer stays valid because `text` is not changed until the result is assigned at the
    // end; endsToken also reads the original text throughout.
    const char16_t* chars = text.getBuffer();
    int32_t copied = 0;
    for (int32_t at = text.indexOf(from); at >= 0; at = text.indexOf(from, at)) {
        if (!endsToken(at + from.length())) {
            // Only one unit further, so an occurrence overlapping the refused one is still tried.
            ++at;
            continue;
        }
        if (replaced == 0) out.reserve(static_cast<std::size_t>(text.length()));
        out.append(chars + copied, static_cast<std::size_t>(at - copied));
        out.append(to.getBuffer(), static_cast<std::size_t>(to.length()));
        at += from.length();
        copied = at;
        ++replaced;
    }
    if (replaced == 0) return 0;
    out.append(chars + copied, static_cast<std::size_t>(text.length() - copied));
    text = icu::UnicodeString(out.data(), static_cast<int32_t>(out.size()));
    return replaced;
}

std::vector<icu::UnicodeString> numberRuns(const icu::UnicodeString& text) {
    std::vector<icu::UnicodeString> runs;
    const int32_t length = text.length();
    int32_t i = 0;
    while (i < length) {
        const UChar c = text.charAt(i);
        if (c < u'0' || c > u'9') {
            ++i;
            continue;
        }
        int32_t end = i + 1;
        while (end < length) {
            const UChar32 next = text.char32At(end);
            // Only the first digit must be ASCII; later ones may be any Unicode decimal digit. A
            // comma ends the run, so "1,234.5" gives "1" and "234.5", while a closing full stop
            // stays, as in "12.".
            if (next != u'.' && !u_isdigit(next)) break;
            end = text.moveIndex32(end, 1);
        }
        runs.emplace_back(text, i, end - i);
        i = end;
    }
    return runs;
}

std::string shortestDecimal(double number) {
    char buffer[64];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, number).ptr;
    std::string text(buffer, end);
    // to_chars picks the shorter of plain and exponent form, so 12 gives "12" and gets ".0", while
    // 100000 gives "1e+05" and stays as it is. Infinity and NaN get no suffix either.
    if (std::isfinite(number) && text.find_first_of(".e") == std::string::npos) text += ".0";
    return text;
}

std::string wholeNumberText(double number) {
    if (!std::isfinite(number)) return shortestDecimal(number);
    char buffer[400];
    // Cutting the fraction first matters because "%.0f" rounds: 2.7 must give "2", not "3". The
    // largest double has 309 digits, which the buffer holds with sign and closing zero.
    std::snprintf(buffer, sizeof buffer, "%.0f", std::trunc(number));
    return buffer;
}

} // namespace detector_text
