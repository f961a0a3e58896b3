/*
 * Turns pasted text into the plain digit form the converter's input uses. The text passes a length
 * check, loses blanks, currency signs and short letter runs at both ends, gives up one leading
 * sign, and is then matched as a whole against the locale's number format and, failing that,
 * against en_US. ICU decides whether the text is a number, but the output is built from its
 * characters, so typed fraction zeros survive. Whatever does not fit ends as an empty optional.
 */
#include "app/converter/PastedNumber.hpp"

#include <memory>

#include <unicode/dcfmtsym.h>
#include <unicode/decimfmt.h>
#include <unicode/numfmt.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include "app/converter/ConverterInputRules.hpp"

namespace {

// Both tests are needed to take in the no-break spaces some locales use for grouping or before a
// currency sign.
bool isBlank(UChar32 c) {
    return u_isUWhiteSpace(c) || u_charType(c) == U_SPACE_SEPARATOR;
}

// 0x2212 is the typographic minus, accepted alongside the ASCII hyphen.
bool isSign(UChar32 c) {
    return c == u'-' || c == 0x2212 || c == u'+';
}

// Drops blanks, currency signs and a run of at most three letters (a currency code) at both ends.
icu::UnicodeString stripAffixes(const icu::UnicodeString& in) {
    int32_t start = 0, end = in.length();
    // One scanner serves both ends: at the front it moves start forward, at the back it moves end
    // backward. It repeats until a character stops it, so in "USD 12" the letters go first, then
    // the blank, and the 1 ends the scan.
    auto strip = [&](bool front) {
        for (;;) {
            if (start >= end) return;
            const int32_t at = front ? start : in.moveIndex32(end, -1);
            const UChar32 c = in.char32At(at);
            if (isBlank(c) || u_charType(c) == U_CURRENCY_SYMBOL) {
                if (front)
                    start = in.moveIndex32(start, 1);
                else
                    end = at;
                continue;
            }
            if (!u_isalpha(c)) return;
            int32_t letters = 0, i = front ? start : end;
            while (i != (front ? end : start)) {
                const int32_t next = front ? i : in.moveIndex32(i, -1);
                if (!u_isalpha(in.char32At(next))) break;
                ++letters;
                i = front ? in.moveIndex32(i, 1) : next;
            }
            // A longer run is a word rather than a code. It stays in the text and makes the parse
            // fail later.
            if (letters > 3) return;
            if (front)
                start = i;
            else
                end = i;
        }
    };
    strip(true);
    strip(false);
    return icu::UnicodeString(in, start, end - start);
}

// The number in the input's form when `core` is a whole number in the format of `locale`.
std::optional<std::string> canonical(const icu::UnicodeString& core, const icu::Locale& locale) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::NumberFormat> format(
        icu::NumberFormat::createInstance(locale, UNUM_DECIMAL, status));
    if (U_FAILURE(status) || !format) return std::nullopt;
    format->setLenient(false);
    icu::Formattable value;
    icu::ParsePosition position(0);
    format->parse(core, value, position);
    // ICU stops at the first character it cannot use and still returns a value, so "12x" counts as
    // a number unless the end position is compared with the length.
    if (position.getIndex() != core.length() || position.getErrorIndex() >= 0) return std::nullopt;

    icu::DecimalFormatSymbols symbols(locale, status);
    if (U_FAILURE(status)) return std::nullopt;
    const icu::UnicodeString decimal = symbols.getSymbol(icu::DecimalFormatSymbols::kDecimalSeparatorSymbol);
    const icu::UnicodeString grouping =
        symbols.getSymbol(icu::DecimalFormatSymbols::kGroupingSeparatorSymbol);
    const bool blankGrouping = grouping.length() == 1 && isBlank(grouping.char32At(0));

    std::string out;
    bool seenDecimal = false, seenDigit = false;
    for (int32_t i = 0; i < core.length(); i = core.moveIndex32(i, 1)) {
        const UChar32 c = core.char32At(i);
        if (u_isdigit(c)) {
            // Digits of other scripts become ASCII here through their digit value.
            out.push_back(static_cast<char>('0' + u_charDigitValue(c)));
            seenDigit = true;
        } else if (!seenDecimal && core.compare(i, decimal.length(), decimal) == 0) {
            out.push_back('.');
            seenDecimal = true;
            // The loop header steps over one character, so just the rest of a longer separator is
            // skipped here.
            i += decimal.length() - 1;
        } else if (!seenDecimal &&
                   (core.compare(i, grouping.length(), grouping) == 0 || (blankGrouping && isBlank(c)))) {
            if (!isBlank(c)) i += grouping.length() - 1;
        } else {
            // Signs, exponents and anything else the parser may have taken.
            return std::nullopt;
        }
    }
    if (!seenDigit) return std::nullopt;
    return out;
}

} // namespace

std::optional<PastedNumber> PastedNumber::parse(std::string_view text, const foundation::Locale& locale) {
    if (!ConverterInputRules::acceptsOutsideText(text)) return std::nullopt;
    icu::UnicodeString core = stripAffixes(
        icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size()))));
    bool negative = false;
    if (!core.isEmpty() && isSign(core.char32At(0))) {
        negative = core.char32At(0) != u'+';
        core = stripAffixes(icu::UnicodeString(core, core.moveIndex32(0, 1)));
    }
    if (core.isEmpty()) return std::nullopt;
    auto number = canonical(core, locale.icu());
    // In de_DE "1.5" is malformed grouping and is read here as 1.5, while "1.234" has already
    // matched above as 1234.
    if (!number) number = canonical(core, icu::Locale("en_US"));
    if (!number) return std::nullopt;
    // A minus before nothing but zeros is dropped, so "-0.00" gives "0.00" and not negative.
    return PastedNumber{*number, negative && number->find_first_not_of("0.") != std::string::npos};
}
