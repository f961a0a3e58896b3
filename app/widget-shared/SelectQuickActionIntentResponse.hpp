#pragma once
// The outcome of confirming or handling a SelectQuickActionIntent: a code (0 unless set) and the user
// activity to continue in the app.
#include <optional>
#include <string>

#include "platform/intents/INIntentResponse.hpp"

// Seven outcomes, raw values 0...6.
enum class SelectQuickActionIntentResponseCode { unspecified = 0, ready, continueInApp, inProgress, success, failure, failureRequiringAppLaunch };

// None outside 0...6.
std::optional<SelectQuickActionIntentResponseCode> SelectQuickActionIntentResponseCodeFromRaw(long long raw);

class SelectQuickActionIntentResponse : public intents::INIntentResponse {
  public:
    SelectQuickActionIntentResponse() = default;
    SelectQuickActionIntentResponse(SelectQuickActionIntentResponseCode code, std::optional<std::string> userActivityType)
        : INIntentResponse(static_cast<int>(code), std::move(userActivityType)) {}

    SelectQuickActionIntentResponseCode code() const { return static_cast<SelectQuickActionIntentResponseCode>(rawCode()); }
    void setCode(SelectQuickActionIntentResponseCode code) { setRawCode(static_cast<int>(code)); }
};
