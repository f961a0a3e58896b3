/*
 * Turns a raw integer into a chart period; 5 gives twelveMonths and 6 gives none.
 */
#include "app/widget-shared/INChartDays.hpp"

std::optional<INChartDays> INChartDaysFromRaw(long long raw) {
    if (raw < 0 || raw > 5) return std::nullopt;
    return static_cast<INChartDays>(raw);
}
