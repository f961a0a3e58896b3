/*
 * Computes a year of rate-like values from a formula without any random source, so the placeholder
 * graph looks the same on each run. pairs() formats the series once as text, and values() parses
 * those texts back, so its numbers carry the eight decimals of the text rather than the full
 * computed precision.
 */
#include "extensions/widgets/SampleChartSeries.hpp"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>

namespace {

constexpr int kSampleDays = 365;
constexpr double kLowest = 70.4809, kHighest = 77.33;

// A drifting rate with a slow swing, pinned at its quoted first three and last values.
double sampleValue(int day) {
    switch (day) {
    case 0:
        return 71.53;
    case 1:
        return 71.255;
    case 2:
        return 71.2425;
    case kSampleDays - 1:
        return 75.1313;
    default:
        break;
    }
    // Maps the year onto 0 to 1: day 0 gives 0, day 182 gives 0.5 and day 364 gives 1.
    const double t = static_cast<double>(day) / (kSampleDays - 1);
    double v =
        71.2 + 3.9 * t + 1.6 * std::sin(t * 9.0) + 0.3 * std::sin(day * 0.23) + 0.12 * std::sin(day * 0.71);
    // The three sines can add up to 2.02 either way around the trend, so the sum may leave the
    // range and is held to its limits.
    return std::clamp(v, kLowest, kHighest);
}

// Zero-padded, fixed-width fields make the text order equal the date order, which the map in
// pairs() relies on.
std::string dateText(std::chrono::sys_days day) {
    const std::chrono::year_month_day ymd{day};
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT00:00:00.000Z", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()));
    return text;
}

} // namespace

const std::vector<std::pair<std::string, std::string>>& SampleChartSeries::pairs() {
    static const std::vector<std::pair<std::string, std::string>> series = [] {
        using namespace std::chrono;
        // Keyed by date text first, so the order is the texts' ascending order.
        std::map<std::string, std::string> byDate;
        const sys_days first{year{2019} / August / 5};
        for (int day = 0; day < kSampleDays; ++day) {
            char value[32];
            std::snprintf(value, sizeof value, "%.8f", sampleValue(day));
            byDate.emplace(dateText(first + days{day}), value);
        }
        return std::vector<std::pair<std::string, std::string>>(byDate.begin(), byDate.end());
    }();
    return series;
}

std::vector<double> SampleChartSeries::values() {
    std::vector<double> out;
    out.reserve(pairs().size());
    for (const auto& [date, text] : pairs()) {
        // Not the C locale's reading: the texts always have a point.
        double v = 0;
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), v);
        // The whole text must be consumed, so trailing characters also count as unreadable.
        out.push_back(error == std::errc() && end == text.data() + text.size() ? v : 0);
    }
    return out;
}
