#pragma once
// The resolution of an enumeration parameter: one of its raw values, resolved or to confirm.
// Subclasses of a generated enumeration offer typed forms that hand on what these make.
#include <cstdint>
#include <memory>

#include "platform/intents/INIntentResolutionResult.hpp"

namespace intents {

class INEnumResolutionResult : public INIntentResolutionResult {
  public:
    INEnumResolutionResult(Outcome outcome, std::int64_t value)
        : INIntentResolutionResult(outcome), value_(value) {}

    static std::shared_ptr<INEnumResolutionResult> successWithResolvedValue(std::int64_t value) {
        return std::make_shared<INEnumResolutionResult>(Outcome::success, value);
    }
    static std::shared_ptr<INEnumResolutionResult>
    confirmationRequiredWithValueToConfirm(std::int64_t value) {
        return std::make_shared<INEnumResolutionResult>(Outcome::confirmationRequired, value);
    }
    std::int64_t value() const { return value_; }

  protected:
    // What a form of this class made, as a result of the subclass R.
    template <class R> static std::shared_ptr<R> as(const std::shared_ptr<INEnumResolutionResult>& made) {
        return std::make_shared<R>(made->outcome(), made->value());
    }

  private:
    std::int64_t value_;
};

} // namespace intents
