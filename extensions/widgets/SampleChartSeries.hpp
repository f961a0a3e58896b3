#pragma once
// The rate-like series the rate-graph widget's placeholder draws: 365 days from 2019-08-05 to
// 2020-08-03 as (date text, value text) pairs, ascending by date, made once per process.
#include <string>
#include <utility>
#include <vector>

class SampleChartSeries {
  public:
    SampleChartSeries() = delete;
    // ("2019-08-05T00:00:00.000Z", "71.53000000"), ...
    static const std::vector<std::pair<std::string, std::string>>& pairs();
    // Each value text read as a number (0 for a text that does not read as one), in date order.
    static std::vector<double> values();
};
