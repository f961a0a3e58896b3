#pragma once
// The outcome of confirming or handling a SelectQuickActionIntent: a code (0 unless set) and the user
// activity to continue in the app.
#include "platform/intents/INIntentResponse.hpp"

enum class SelectQuickActionIntentResponseCode {
    unspecified = 0,
    ready,
    continueInApp,
    inProgress,
    success,
    failure,
    failureRequiringAppLaunch
};

using SelectQuickActionIntentResponse = intents::TypedIntentResponse<SelectQuickActionIntentResponseCode>;
