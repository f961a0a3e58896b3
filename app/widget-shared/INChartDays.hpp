#pragma once
// The period a rate-graph widget's chart covers (raw values 0...5).
#include <optional>

enum class INChartDays { unspecified = 0, sevenDays, oneMonth, threeMonths, sixMonths, twelveMonths };

// None outside 0...5.
std::optional<INChartDays> INChartDaysFromRaw(long long raw);
