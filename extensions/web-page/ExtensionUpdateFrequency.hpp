#pragma once
// The rate-update interval as the extension reads it: the app's six frequencies, each with the age
// after which cached latest rates count as stale.
#include <optional>
#include <string_view>

enum class ExtensionUpdateFrequency { fiveMinutes, fifteenMinutes, oneHour, twoHour, everyDay, manually };

// What the app itself assumes when nothing (or no known name) is stored.
inline constexpr ExtensionUpdateFrequency kDefaultExtensionUpdateFrequency =
    ExtensionUpdateFrequency::twoHour;

// Exact match against the six stored names; anything else gives none.
std::optional<ExtensionUpdateFrequency> extensionUpdateFrequencyFromRawValue(std::string_view rawValue);
// Seconds after which the latest rates are stale ("manually": a year).
double interval(ExtensionUpdateFrequency frequency);
