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

namespace intents {

// A response whose code is an enumeration of seven outcomes (raw values 0...6).
template <class Code> class TypedIntentResponse : public INIntentResponse {
  public:
    TypedIntentResponse() = default;
    TypedIntentResponse(Code code, std::optional<std::string> userActivityType)
        : INIntentResponse(static_cast<int>(code), std::move(userActivityType)) {}

    Code code() const { return static_cast<Code>(rawCode()); }
    void setCode(Code code) { setRawCode(static_cast<int>(code)); }
    // None outside 0...6.
    static std::optional<Code> codeFromRaw(long long raw) {
        if (raw < 0 || raw > 6) return std::nullopt;
        return static_cast<Code>(raw);
    }
};

} // namespace intents
