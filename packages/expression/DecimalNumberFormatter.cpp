/*
 * Reads numbers in two independent ways: by a locale's rules through ICU, or in plain notation
 * through std::from_chars. The ICU path accepts a text only as a whole and reports failure as an
 * empty optional. The plain path reads the number at the start, ignores what follows it, and
 * reports failure as NaN. Formatters are cached per thread and locale identifier, while the plain
 * path keeps no state.
 */
#include "packages/expression/DecimalNumberFormatter.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <map>
#include <system_error>

#include <unicode/dcfmtsym.h>
#include <unicode/decimfmt.h>
#include <unicode/fmtable.h>
#include <unicode/numfmt.h>
#include <unicode/parsepos.h>
#include <unicode/unistr.h>

// `format` is null when ICU could not create one; number() then returns none for every text.
struct DecimalNumberFormatter::Impl {
    std::unique_ptr<icu::NumberFormat> format;
};

DecimalNumberFormatter::DecimalNumberFormatter(const foundation::Locale& locale) {
    auto impl = std::make_shared<Impl>();
    UErrorCode status = U_ZERO_ERROR;
    impl->format.reset(icu::NumberFormat::createInstance(locale.icu(), UNUM_DECIMAL, status));
    if (U_FAILURE(status)) impl->format.reset();
    if (auto* decimal = dynamic_cast<icu::DecimalFormat*>(impl->format.get())) {
        icu::UnicodeString separator =
            decimal->getDecimalFormatSymbols()->getSymbol(icu::DecimalFormatSymbols::kDecimalSeparatorSymbol);
        separator.toUTF8String(decimalSeparator_);
    } else {
        decimalSeparator_.assign(1, '.');
    }
    impl_ = std::move(impl);
}

// Later insertions leave references into a std::map valid, so the result can be kept, but only
// until this thread ends and its map is destroyed.
const DecimalNumberFormatter& DecimalNumberFormatter::forLocale(const foundation::Locale& locale) {
    thread_local std::map<std::string, DecimalNumberFormatter, std::less<>> formatters;
    auto it = formatters.find(locale.identifier());
    if (it == formatters.end())
        it = formatters.emplace(locale.identifier(), DecimalNumberFormatter(locale)).first;
    return it->second;
}

std::optional<double> DecimalNumberFormatter::number(std::string_view text) const {
    if (!impl_->format || text.empty()) return std::nullopt;
    const icu::UnicodeString string =
        icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    icu::Formattable result;
    icu::ParsePosition position(0);
    impl_->format->parse(string, result, position);
    // ICU stops at the first character it can't use: "12abc" leaves the index at 2 of 5, so the
    // text is refused.
    if (position.getErrorIndex() >= 0 || position.getIndex() != string.length()) return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    const double value = result.getDouble(status);
    if (U_FAILURE(status)) return std::nullopt;
    return value;
}

double readDecimalNumber(std::string_view text) {
    // Declared outside the branch because `text` becomes a view into it and is read until the end.
    std::string plain;
    // 0xE2 is the first byte of U+2212, so texts without that byte skip the copy.
    if (text.find('\xE2') != std::string_view::npos) {
        plain.assign(text);
        for (std::size_t at = plain.find("\u2212"); at != std::string::npos; at = plain.find("\u2212", at))
            plain.replace(at, 3, 1, '-');
        text = plain;
    }
    const char* begin = text.data();
    const char* end = begin + text.size();
    double value = 0;
    auto [ptr, ec] = std::from_chars(begin, end, value, std::chars_format::general);
    // from_chars skips no blanks and takes no leading "+", so both end here as NaN.
    if (ec == std::errc::invalid_argument) return std::numeric_limits<double>::quiet_NaN();
    if (ec == std::errc::result_out_of_range) {
        // Beyond the double range: the decimal order of the first significant digit tells which way.
        std::string_view number(begin, static_cast<std::size_t>(ptr - begin));
        const bool negative = !number.empty() && number.front() == '-';
        if (negative) number.remove_prefix(1);
        const std::size_t exponentAt = std::min(number.find_first_of("eE"), number.size());
        const std::string_view mantissa = number.substr(0, exponentAt);
        const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
        const std::size_t first = mantissa.find_first_of("123456789");
        // The power of ten of the first significant digit. "123e400" gives 3 - 0 - 1 = 2, plus 400
        // is 402: infinity. "0.002e-400" gives -(4 - 1) = -3, less 400 is -403: zero.
        long long order = 0;
        if (first != std::string_view::npos)
            order = first < point ? static_cast<long long>(point - first) - 1
                                  : -static_cast<long long>(first - point);
        long long exponent = 0;
        bool exponentNegative = false;
        // Doesn't run without an exponent, as exponentAt is then the size. The cap on each step
        // keeps a long run of digits from overflowing.
        for (std::size_t k = exponentAt + 1; k < number.size(); ++k) {
            const char c = number[k];
            if (c == '-')
                exponentNegative = true;
            else if (c >= '0' && c <= '9')
                exponent = std::min(exponent * 10 + (c - '0'), 1'000'000'000'000LL);
        }
        order += exponentNegative ? -exponent : exponent;
        if (order < 0) return negative ? -0.0 : 0.0;
        return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    }
    return value;
}
