#pragma once
// The outcome of confirming or handling an intent: a response code (0 unless set) and the user
// activity to continue in the app, if any.
#include <optional>
#include <string>

namespace intents {

class INIntentResponse {
  public:
    INIntentResponse() = default;
    INIntentResponse(int code, std::optional<std::string> userActivityType)
        : code_(code), userActivityType_(std::move(userActivityType)) {}
    virtual ~INIntentResponse() = default;

    int rawCode() const { return code_; }
    void setRawCode(int code) { code_ = code; }
    const std::optional<std::string>& userActivityType() const { return userActivityType_; }

  private:
    int code_ = 0;
    std::optional<std::string> userActivityType_;
};

} // namespace intents
