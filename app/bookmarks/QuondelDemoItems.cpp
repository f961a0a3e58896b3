/*
 * Turns a fixed table of sample conversions into records for a given local currency and time zone.
 * makeDemoTapeItems walks the rows in order; for each it works out a date from the row's time tag,
 * translates and capitalises the title, and swaps an input currency that equals the local one. The
 * clock is read anew for each row and each record starts with a fresh uuid, so two calls give
 * different records.
 */
#include "app/bookmarks/QuondelDemoItems.hpp"

#include <memory>

#include <unicode/calendar.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include "platform/foundation/Locale.hpp"
#include "platform/foundation/StringTable.hpp"

using foundation::Date;

namespace {

// A sample before it is adapted: the title is a string-table key, and the time is a tag because
// the date can only be worked out when the records are made.
struct Row {
    const char* title;
    const char* inputCode;
    double inputValue;
    double conversionRate;
    bool currencyRounding;
    bool isPrivate;
    enum class Time { now, nowMinus50, nowMinus100, dayBeforeNoon, dayBeforeNoonMinus100 } time;
};

constexpr Row kRows[] = {
    {"Hotel Reservation", "GBP", 90, 1.186, false, false, Row::Time::now},
    {"Bitcoin", "BTC", 2, 40000, false, false, Row::Time::now},
    {"All Subscriptions", "AED", 180, 1.186, true, true, Row::Time::nowMinus50},
    {"Sales", "AUD", 54900, 0.009, false, false, Row::Time::nowMinus100},
    {"Total Net Earnings", "AUD", 405, 0.739, true, false, Row::Time::dayBeforeNoon},
    {"Payment Due", "GBP", 225, 1.392, true, false, Row::Time::dayBeforeNoon},
    {"Travel Agency", "CNY", 1400, 0.155, false, false, Row::Time::dayBeforeNoonMinus100},
};

// The null break iterator lets ICU use the locale's own word boundaries; letters after the first
// of a word are lowercased.
std::string capitalized(const std::string& text) {
    auto unicode = icu::UnicodeString::fromUTF8(text);
    unicode.toTitle(nullptr, foundation::Locale::current().icu());
    std::string out;
    unicode.toUTF8String(out);
    return out;
}

// The same calendar day as `date` moved back one day, at 12:00:00 in the zone; when noon does not
// exist that day, the first time after it.
Date dayBeforeAtNoon(Date date, const std::string& timeZoneIdentifier) {
    // The first check guards the calendar pointer before its first use. Later ICU calls do nothing
    // once the status has failed, so the check after getTime covers them together; either failure
    // falls back to exactly 24 hours earlier.
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(
        icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(timeZoneIdentifier)), icu::Locale("en_US"),
        status));
    if (U_FAILURE(status)) return date.addingTimeInterval(-86400);
    calendar->setTime(date.timeIntervalSince1970() * 1000.0, status);
    // Stepping back by calendar day rather than 86400 seconds lands on the right day even when a
    // clock change makes a day 23 or 25 hours long.
    calendar->add(UCAL_DATE, -1, status);
    calendar->set(UCAL_HOUR_OF_DAY, 12);
    calendar->set(UCAL_MINUTE, 0);
    calendar->set(UCAL_SECOND, 0);
    calendar->set(UCAL_MILLISECOND, 0);
    // Fields set above are resolved only in getTime, so options chosen after them still take
    // effect.
    calendar->setRepeatedWallTimeOption(UCAL_WALLTIME_FIRST);
    calendar->setSkippedWallTimeOption(UCAL_WALLTIME_NEXT_VALID);
    const UDate millis = calendar->getTime(status);
    if (U_FAILURE(status)) return date.addingTimeInterval(-86400);
    return Date::fromUnix(millis / 1000.0);
}

Date timeOf(Row::Time time, const std::string& zone) {
    switch (time) {
    case Row::Time::now:
        return Date::now();
    case Row::Time::nowMinus50:
        return Date::now().addingTimeInterval(-50);
    case Row::Time::nowMinus100:
        return Date::now().addingTimeInterval(-100);
    case Row::Time::dayBeforeNoon:
        return dayBeforeAtNoon(Date::now(), zone);
    case Row::Time::dayBeforeNoonMinus100:
        return dayBeforeAtNoon(Date::now(), zone).addingTimeInterval(-100);
    }
    return Date::now();
}

} // namespace

std::vector<QuondelTapeItem> makeDemoTapeItems(std::string_view localCurrency,
                                               const std::string& timeZoneIdentifier) {
    const std::string local = localCurrency.empty() ? std::string("USD") : std::string(localCurrency);
    const std::string bitcoin = capitalized(foundation::T("Bitcoin"));
    std::vector<QuondelTapeItem> items;
    for (const Row& row : kRows) {
        const Date time = timeOf(row.time, timeZoneIdentifier);
        QuondelTapeItem item;
        item.title = capitalized(foundation::T(row.title));
        // Both titles went through the same lookup and capitalisation, so they match in whichever
        // language is current.
        if (local == "CNY" && item.title == bitcoin) continue;
        // Keeps input and output different: with GBP as local currency the hotel row becomes USD
        // to GBP, its value and rate unchanged.
        item.inputCurrency = row.inputCode == local ? std::string("USD") : std::string(row.inputCode);
        item.outputCurrency = local;
        item.inputValue = row.inputValue;
        item.conversionRate = row.conversionRate;
        item.created_date = time;
        item.modified_date = time;
        item.created_device = "iphone";
        item.currencyRounding = row.currencyRounding;
        item.isPrivate = row.isPrivate;
        items.push_back(std::move(item));
    }
    return items;
}
