#pragma once
// The decimal places a rate-graph widget shows (raw values 0...6).
#include <optional>

enum class INDecimalPlaces {
    unspecified = 0,
    automatic,
    zeroPlaces,
    onePlace,
    twoPlaces,
    threePlaces,
    fourPlaces
};

// None outside 0...6.
std::optional<INDecimalPlaces> INDecimalPlacesFromRaw(long long raw);
