#pragma once
// A half-open span of a searched text, counted in UTF-16 code units (the unit of the regular
// expression engine, so ranges line up with matches also after characters outside the BMP).
#include <cstdint>

struct DetectedTextRange {
    std::int32_t lowerBound = 0;
    std::int32_t upperBound = 0;

    std::int32_t length() const { return upperBound - lowerBound; }
    bool operator==(const DetectedTextRange&) const = default;
};
