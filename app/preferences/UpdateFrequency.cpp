/*
 * Keeps the stored name, the title and the minutes of each update interval in one table, from
 * which the functions here answer. Enum to row is a direct index; raw name to enum is a linear
 * search.
 */
#include "app/preferences/UpdateFrequency.hpp"

#include <array>
#include <utility>

#include "platform/foundation/StringTable.hpp"

namespace {
struct Row {
    UpdateFrequency frequency;
    std::string_view raw;
    std::string_view title;
    int minutes;
};
// Rows stand in the enum's order because rowOf() indexes by the enum's number: oneHour is 2 and
// must be the third row. A new case needs its row at the matching place and a larger array size.
constexpr std::array<Row, 6> kRows = {
    {{UpdateFrequency::fiveMinutes, "fiveMinutes", "Every 5 Minutes", 5},
     {UpdateFrequency::fifteenMinutes, "fifteenMinutes", "Every 15 Minutes", 15},
     {UpdateFrequency::oneHour, "oneHour", "Every 1 Hour", 60},
     {UpdateFrequency::twoHour, "twoHour", "Every 2 Hour", 120},
     {UpdateFrequency::everyDay, "everyDay", "Every Day", 1440},
     {UpdateFrequency::manually, "manually", "Manually", 525600}}};

const Row& rowOf(UpdateFrequency f) {
    return kRows[static_cast<std::size_t>(f)];
}
} // namespace

std::string rawValue(UpdateFrequency frequency) {
    return std::string(rowOf(frequency).raw);
}

std::optional<UpdateFrequency> updateFrequencyFromRawValue(std::string_view rawValue) {
    for (const auto& row : kRows) {
        if (row.raw == rawValue) return row.frequency;
    }
    return std::nullopt;
}

std::string title(UpdateFrequency frequency) {
    return foundation::T(rowOf(frequency).title);
}

int minutes(UpdateFrequency frequency) {
    return rowOf(frequency).minutes;
}

const std::vector<UpdateFrequency>& allUpdateFrequencyCases() {
    // Built once, on the first call, so the returned reference stays valid afterwards.
    static const std::vector<UpdateFrequency> cases = [] {
        std::vector<UpdateFrequency> out;
        for (const auto& row : kRows)
            out.push_back(row.frequency);
        return out;
    }();
    return cases;
}
