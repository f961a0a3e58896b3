#pragma once
// The rate-update interval the user chose, stored by its raw value.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class UpdateFrequency { fiveMinutes, fifteenMinutes, oneHour, twoHour, everyDay, manually };

// "fiveMinutes", "fifteenMinutes", "oneHour", "twoHour", "everyDay", "manually".
std::string rawValue(UpdateFrequency frequency);
// Exact match against the six raw values; anything else gives none.
std::optional<UpdateFrequency> updateFrequencyFromRawValue(std::string_view rawValue);
// The English title looked up in the main bundle's string table ("Every 5 Minutes"...).
std::string title(UpdateFrequency frequency);
// Minutes between updates: 5, 15, 60, 120, 1440; manually a year (525600).
int minutes(UpdateFrequency frequency);
const std::vector<UpdateFrequency>& allUpdateFrequencyCases();
