/*
 * Turns property-list values of the old form into QuondelTapeItem records, or into nothing when an
 * entry does not fit. A bookmark goes through the two strict text parsers, decimal and day, and
 * then gets a derived identifier; a tape item keeps its uuid and is handed on to
 * ConversionDictionary. No state is kept between calls, and the current time comes from the
 * caller.
 */
#include "app/shell/LegacyRecordReader.hpp"

#include <charconv>
#include <cmath>
#include <memory>

#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include "app/shell/ConversionDictionary.hpp"
#include "app/shell/NameBasedUUID.hpp"

namespace {

// Namespace of the identifiers of migrated bookmarks.
constexpr std::string_view kBookmarkNamespace = "5B0C9E0A-7F44-4D7B-9C36-0D5A1E6B2F71";

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

// The scan comes before from_chars because that function would also take "1e5", "inf" or "nan".
// "-12.50" passes, while "1,250" and "1.2.3" are refused at the second separator or the comma.
std::optional<double> LegacyRecordReader::decimal(std::string_view text) {
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    std::size_t digits = 0, point = 0;
    for (std::size_t j = i; j < text.size(); ++j) {
        if (isDigit(text[j]))
            ++digits;
        else if (text[j] == '.' && point == 0)
            ++point;
        else
            return std::nullopt;
    }
    if (digits == 0) return std::nullopt;
    // from_chars refuses a leading plus, so it is cut off here. Reading text[0] is in bounds
    // because an empty text has no digits and has already returned.
    std::string_view body = text.substr(text[0] == '+' ? 1 : 0);
    double value = 0;
    auto [end, error] = std::from_chars(body.data(), body.data() + body.size(), value);
    if (error != std::errc{} || end != body.data() + body.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<foundation::Date> LegacyRecordReader::day(const std::string& text) {
    UErrorCode status = U_ZERO_ERROR;
    icu::SimpleDateFormat format(icu::UnicodeString::fromUTF8("dd MMM yyyy"), icu::Locale("en_US"), status);
    if (U_FAILURE(status)) return std::nullopt;
    format.adoptTimeZone(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8("GMT")));
    // Without this ICU would roll "31 Feb 2020" over into March instead of failing.
    format.setLenient(false);
    const auto input = icu::UnicodeString::fromUTF8(text);
    icu::ParsePosition position(0);
    const UDate parsed = format.parse(input, position);
    // The parser may stop before the end of the text, so trailing characters show up only in this
    // comparison of lengths.
    if (position.getErrorIndex() >= 0 || position.getIndex() != input.length()) return std::nullopt;
    return foundation::Date::fromUnix(parsed / 1000.0);
}

std::optional<QuondelTapeItem> LegacyRecordReader::bookmark(const foundation::PropertyValue& entry,
                                                            std::size_t position, foundation::Date now) {
    const auto* list = entry.list();
    if (!list || list->size() != 6) return std::nullopt;
    const std::string* text[6];
    for (std::size_t i = 0; i < 6; ++i)
        if (!(text[i] = (*list)[i].string())) return std::nullopt;
    const auto amount = decimal(*text[3]);
    if (!amount) return std::nullopt;
    const auto created = day(*text[5]);
    if (!created) return std::nullopt;

    // The position keeps two identical entries apart, and the separator keeps field borders apart,
    // so "ab","c" and "a","bc" give different names. Changing this layout changes the identifiers,
    // and a repeated run would no longer recognise records it had stored.
    std::string name = std::to_string(position);
    for (const auto* part : text) {
        name.push_back('\x1f');
        name += *part;
    }
    QuondelTapeItem item(nameBasedUUID(kBookmarkNamespace, name), *created, now);
    item.title = *text[0];
    item.inputCurrency = *text[1];
    item.outputCurrency = *text[2];
    item.inputValue = *amount;
    item.conversionRate = -1;
    // Any text other than exactly "TRUE" counts as false; it does not make the entry malformed.
    item.currencyRounding = *text[4] == "TRUE";
    return item;
}

std::optional<QuondelTapeItem> LegacyRecordReader::tapeItem(const foundation::PropertyValue& entry,
                                                            foundation::Date now) {
    const auto* d = entry.dictionary();
    const auto* uuid = d ? ConversionDictionary::text(*d, "uuid") : nullptr;
    if (!uuid || uuid->empty()) return std::nullopt;
    return ConversionDictionary::record(*d, *uuid, now);
}
