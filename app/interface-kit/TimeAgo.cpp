/*
 * Words the distance between now and a date by trying calendar units from year down to second and
 * formatting the first whose difference is not 0. Dates less than a minute old never reach the
 * loop, and a failure in ICU gives the same text as they do.
 */
#include "app/interface-kit/TimeAgo.hpp"

#include <array>
#include <memory>
#include <utility>

#include <unicode/calendar.h>
#include <unicode/reldatefmt.h>

#include "platform/foundation/Locale.hpp"
#include "platform/foundation/StringTable.hpp"

std::string timeAgoSinceNow(foundation::Date date) {
    const foundation::Date now = foundation::Date::now();
    if (date > now.addingTimeInterval(-60)) return foundation::T("Just now");

    const foundation::Locale locale = foundation::Locale::current();
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(locale.icu(), status));
    icu::RelativeDateTimeFormatter formatter(locale.icu(), nullptr, UDAT_STYLE_LONG,
                                             UDISPCTX_CAPITALIZATION_NONE, status);
    // Checked before the calendar is used, because a failed createInstance may leave the pointer
    // null.
    if (U_FAILURE(status)) return foundation::T("Just now");
    // ICU counts time in milliseconds, hence the factor 1000 here and for the target.
    calendar->setTime(now.timeIntervalSince1970() * 1000.0, status);
    const UDate target = date.timeIntervalSince1970() * 1000.0;
    constexpr std::array<std::pair<UCalendarDateFields, URelativeDateTimeUnit>, 7> units = {{
        {UCAL_YEAR, UDAT_REL_UNIT_YEAR},
        {UCAL_MONTH, UDAT_REL_UNIT_MONTH},
        {UCAL_WEEK_OF_YEAR, UDAT_REL_UNIT_WEEK},
        {UCAL_DAY_OF_MONTH, UDAT_REL_UNIT_DAY},
        {UCAL_HOUR_OF_DAY, UDAT_REL_UNIT_HOUR},
        {UCAL_MINUTE, UDAT_REL_UNIT_MINUTE},
        {UCAL_SECOND, UDAT_REL_UNIT_SECOND},
    }};
    // The largest unit that the date is at least one whole step away in.
    for (const auto& [field, unit] : units) {
        // Negative for a past date. The call also moves the calendar towards the target by the
        // difference it returns, so a result of 0 leaves it at now for the next smaller unit: 10
        // days back gives year 0, month 0, week −1.
        const int32_t difference = calendar->fieldDifference(target, field, status);
        if (U_FAILURE(status)) break;
        if (difference == 0) continue;
        icu::UnicodeString text;
        // The sign picks the direction, so −1 week reads "1 week ago"; formatNumeric keeps the
        // number where format could answer "yesterday".
        formatter.formatNumeric(static_cast<double>(difference), unit, text, status);
        if (U_FAILURE(status)) break;
        std::string out;
        text.toUTF8String(out);
        return out;
    }
    return foundation::T("Just now");
}
