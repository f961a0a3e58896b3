#pragma once
// What resolving a parameter's value came to: the value resolved, candidates for the user to
// choose among, or a value the user must confirm.
namespace intents {

class INIntentResolutionResult {
  public:
    enum class Outcome { success, disambiguation, confirmationRequired };

    explicit INIntentResolutionResult(Outcome outcome) : outcome_(outcome) {}
    virtual ~INIntentResolutionResult() = default;
    Outcome outcome() const { return outcome_; }

  private:
    Outcome outcome_;
};

} // namespace intents
