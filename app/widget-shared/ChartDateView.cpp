/*
 * Captions a date with a day word when it can and a relative duration otherwise. body asks
 * dayTitle first and falls back on relativeText. Days are compared by calendar day number in one
 * time zone, not by elapsed hours, whereas relativeText works on elapsed seconds alone. A failure
 * in ICU shows up as no title or as an empty string, not as an exception.
 */
#include "app/widget-shared/ChartDateView.hpp"

#include <unicode/calendar.h>
#include <unicode/reldatefmt.h>
#include <unicode/timezone.h>

#include <cmath>
#include <memory>

#include "app/preferences/FormatterManager.hpp"
#include "app/widget-shared/WidgetStyle.hpp"
#include "platform/declarative/Stack.hpp"
#include "platform/declarative/Text.hpp"
#include "platform/foundation/Locale.hpp"

using declarative::AnyView;

namespace {

// The day number (days since the epoch of the calendar) of a date in a time zone.
std::optional<int> dayNumber(foundation::Date date, const icu::TimeZone& zone) {
    UErrorCode status = U_ZERO_ERROR;
    // createInstance takes ownership of the zone it is given, hence the clone: the caller keeps
    // its own.
    std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(zone.clone(), status));
    if (U_FAILURE(status)) return std::nullopt;
    // ICU counts time in milliseconds since 1970, so the seconds are multiplied by 1000. Both
    // calls share the status, and the single check after them covers either failing.
    calendar->setTime(date.timeIntervalSince1970() * 1000.0, status);
    // ICU's Julian day changes at local midnight and rises by one each day, so neighbouring days
    // differ by 1 even across the end of a month or year.
    int julian = calendar->get(UCAL_JULIAN_DAY, status);
    if (U_FAILURE(status)) return std::nullopt;
    return julian;
}

} // namespace

std::optional<std::string> ChartDateView::dayTitle(foundation::Date date, foundation::Date now,
                                                   std::string_view timeZone) {
    // An empty name means the default zone. For a name it does not know, ICU returns a zone that
    // behaves like GMT, not null.
    std::unique_ptr<icu::TimeZone> zone(
        timeZone.empty() ? icu::TimeZone::createDefault()
                         : icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(
                               icu::StringPiece(timeZone.data(), static_cast<int32_t>(timeZone.size())))));
    // Both days must come from the same zone to be comparable. With now at 00:30 and the date at
    // 23:50 the evening before, the numbers differ by 1 and the title is yesterday's, though only
    // 40 minutes have passed.
    auto day = dayNumber(date, *zone), today = dayNumber(now, *zone);
    if (!day || !today) return std::nullopt;
    if (*day == *today) return FormatterManager::relativeDayTitle(0);
    if (*day == *today - 1) return FormatterManager::relativeDayTitle(-1);
    return std::nullopt;
}

std::string ChartDateView::relativeText(foundation::Date date, foundation::Date now) {
    double seconds = date.timeIntervalSince(now);
    double magnitude = std::fabs(seconds);
    UDateRelativeUnit unit = UDAT_RELATIVE_SECONDS;
    double amount = magnitude;
    // Picks the largest unit that fits at least once and rounds down: 90000 seconds give 1 day,
    // 7199 seconds give 1 hour, and 59.9 seconds give 59 seconds.
    if (magnitude >= 86400)
        unit = UDAT_RELATIVE_DAYS, amount = std::floor(magnitude / 86400);
    else if (magnitude >= 3600)
        unit = UDAT_RELATIVE_HOURS, amount = std::floor(magnitude / 3600);
    else if (magnitude >= 60)
        unit = UDAT_RELATIVE_MINUTES, amount = std::floor(magnitude / 60);
    else
        amount = std::floor(magnitude);
    UErrorCode status = U_ZERO_ERROR;
    icu::RelativeDateTimeFormatter formatter(foundation::Locale::current().icu(), status);
    if (U_FAILURE(status)) return "";
    icu::UnicodeString text;
    // The amount is passed without a sign; the direction carries it, with a negative difference
    // meaning that the date lies before now.
    formatter.format(amount, seconds < 0 ? UDAT_DIRECTION_LAST : UDAT_DIRECTION_NEXT, unit, text, status);
    if (U_FAILURE(status)) return "";
    std::string out;
    text.toUTF8String(out);
    return out;
}

AnyView ChartDateView::body(const declarative::Environment& environment) const {
    std::string text = dayTitle(date).value_or(relativeText(date));
    return declarative::HStack({declarative::Text::verbatim(text)
                                    .font(declarative::Font::system(9))
                                    .opacity(WidgetStyle::dim(environment.colorScheme))})
        .accessibilityIdentifier("ChartDateView");
}
