/*
 * Turns a raw integer into a response code, making the cast only for 0 to 6, the values the enum
 * names.
 */
#include "app/widget-shared/GraphWidgetConfigIntentResponse.hpp"

std::optional<GraphWidgetConfigIntentResponseCode> GraphWidgetConfigIntentResponseCodeFromRaw(long long raw) {
    if (raw < 0 || raw > 6) return std::nullopt;
    return static_cast<GraphWidgetConfigIntentResponseCode>(raw);
}
