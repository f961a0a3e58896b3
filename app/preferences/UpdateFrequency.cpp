#include "app/preferences/UpdateFrequency.hpp"

#include <array>
#include <utility>

#include "platform/foundation/StringTable.hpp"

namespace {
struct Row {
    UpdateFrequency frequency;
    std::string_view raw;
    std::string_view title;
};
constexpr std::array<Row, 6> kRows = {
    {{UpdateFrequency::fiveMinutes, "fiveMinutes", "Every 5 Minutes"},
     {UpdateFrequency::fifteenMinutes, "fifteenMinutes", "Every 15 Minutes"},
     {UpdateFrequency::oneHour, "oneHour", "Every 1 Hour"},
     {UpdateFrequency::twoHour, "twoHour", "Every 2 Hour"},
     {UpdateFrequency::everyDay, "everyDay", "Every Day"},
     {UpdateFrequency::manually, "manually", "Manually"}}};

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

const std::vector<UpdateFrequency>& allUpdateFrequencyCases() {
    static const std::vector<UpdateFrequency> cases = [] {
        std::vector<UpdateFrequency> out;
        for (const auto& row : kRows)
            out.push_back(row.frequency);
        return out;
    }();
    return cases;
}
