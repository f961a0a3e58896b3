/*
 * Converts between day numbers counted from 1970 and Gregorian dates in pure integer arithmetic,
 * and builds date text and month subtraction in UTC on top of that. Times are split into whole
 * days and a rest with floor, so moments before 1970 work too. Separate checks decide which codes
 * and prefixes may be used in names.
 */
#include "packages/rates/KTFConstants.hpp"

#include <cctype>
#include <cmath>
#include <cstdio>

namespace {

struct Civil {
    long long year;
    unsigned month;
    unsigned day;
};

// Howard Hinnant's civil_from_days.
Civil civilFromDays(long long z) {
    // Counts from 1 March of year 0, so that a leap day falls at the end of a year. Day 0 becomes
    // 719468, giving era 4, year of era 369, day of year 306, and so 1970-01-01.
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long y = static_cast<long long>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return Civil{m <= 2 ? y + 1 : y, m, d};
}

} // namespace

long long KTFConstants::daysFromCivil(long long y, unsigned m, unsigned d) {
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

unsigned KTFConstants::daysInMonth(long long year, unsigned month) {
    static constexpr unsigned kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[(month - 1) % 12];
}

std::string KTFConstants::apiDateString(foundation::Date date) {
    const double unix = std::floor(date.timeIntervalSince1970());
    // Truncation would put one second before 1970 on day 0; floor gives day -1, which is
    // 1969-12-31.
    const long long days = static_cast<long long>(std::floor(unix / 86400.0));
    const Civil c = civilFromDays(days);
    char text[32];
    std::snprintf(text, sizeof text, "%04lld-%02u-%02u", c.year, c.month, c.day);
    return text;
}

foundation::Date KTFConstants::subtractingMonths(foundation::Date date, int months) {
    const double unix = date.timeIntervalSince1970();
    const double days = std::floor(unix / 86400.0);
    const double timeOfDay = unix - days * 86400.0;
    Civil c = civilFromDays(static_cast<long long>(days));
    // Months are counted from year 0. For 2024-03-31 less one month the index is 24289, hence year
    // 2024, month 2, and day 31 is clamped to 29. The negative branch rounds down: index -1 is
    // December of year -1.
    long long index = c.year * 12 + static_cast<long long>(c.month - 1) - months;
    long long year = index >= 0 ? index / 12 : -((-index + 11) / 12);
    unsigned month = static_cast<unsigned>(index - year * 12) + 1;
    unsigned day = std::min(c.day, daysInMonth(year, month));
    const double newDays = static_cast<double>(daysFromCivil(year, month, day));
    return foundation::Date::fromUnix(newDays * 86400.0 + timeOfDay);
}

bool KTFConstants::isSafePrefix(std::string_view prefix) {
    if (prefix.size() > 32) return false;
    // Unsigned, because std::isalnum is undefined for negative values. An empty prefix passes.
    for (unsigned char c : prefix) {
        if (!std::isalnum(c)) return false;
    }
    return true;
}

bool KTFConstants::isSafeCode(std::string_view code) {
    return !code.empty() && isSafePrefix(code);
}
