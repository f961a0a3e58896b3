#pragma once
// Turning a quotient into a point index: none when it is not finite or beyond any index, so no
// not-a-number reaches an integer conversion.
#include <cmath>
#include <optional>

enum class IndexRounding { down, halfAwayFromZero };

inline std::optional<long> chartIndex(double quotient, IndexRounding rounding) {
    double r = rounding == IndexRounding::down ? std::floor(quotient) : std::round(quotient);
    if (!std::isfinite(r) || std::abs(r) > 1e15) return std::nullopt;
    return static_cast<long>(r);
}
