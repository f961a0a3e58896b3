/*
 * Checks a raw number's range before the otherwise unchecked cast to a case.
 */
#include "app/widget-shared/INDecimalPlaces.hpp"

std::optional<INDecimalPlaces> INDecimalPlacesFromRaw(long long raw) {
    if (raw < 0 || raw > 6) return std::nullopt;
    return static_cast<INDecimalPlaces>(raw);
}
