#pragma once
// The outcome of confirming or handling a GraphWidgetConfigIntent: a code (0 unless set) and the user
// activity to continue in the app.
#include <optional>
#include <string>

#include "platform/intents/INIntentResponse.hpp"

// Seven outcomes, raw values 0...6.
enum class GraphWidgetConfigIntentResponseCode { unspecified = 0, ready, continueInApp, inProgress, success, failure, failureRequiringAppLaunch };

// None outside 0...6.
std::optional<GraphWidgetConfigIntentResponseCode> GraphWidgetConfigIntentResponseCodeFromRaw(long long raw);

class GraphWidgetConfigIntentResponse : public intents::INIntentResponse {
  public:
    GraphWidgetConfigIntentResponse() = default;
    GraphWidgetConfigIntentResponse(GraphWidgetConfigIntentResponseCode code, std::optional<std::string> userActivityType)
        : INIntentResponse(static_cast<int>(code), std::move(userActivityType)) {}

    GraphWidgetConfigIntentResponseCode code() const { return static_cast<GraphWidgetConfigIntentResponseCode>(rawCode()); }
    void setCode(GraphWidgetConfigIntentResponseCode code) { setRawCode(static_cast<int>(code)); }
};
