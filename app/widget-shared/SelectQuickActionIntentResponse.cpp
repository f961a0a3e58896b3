/*
 * Maps a raw number to a response code; 6 is failureRequiringAppLaunch, the last case.
 */
#include "app/widget-shared/SelectQuickActionIntentResponse.hpp"

std::optional<SelectQuickActionIntentResponseCode> SelectQuickActionIntentResponseCodeFromRaw(long long raw) {
    if (raw < 0 || raw > 6) return std::nullopt;
    return static_cast<SelectQuickActionIntentResponseCode>(raw);
}
