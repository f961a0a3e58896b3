#pragma once
// How long the regular expressions of one detector call may run. Pages and texts come from other
// apps and arbitrary web sites: a pattern that backtracks badly on them must end in "nothing
// found", never in a hang. Every search also has a step limit that grows with the text's length
// (so linear work always fits and runaway backtracking does not); the deadline bounds the call as
// a whole.
#include <chrono>

class RegexBudget {
  public:
    using Clock = std::chrono::steady_clock;
    static constexpr Clock::duration kDefaultAllowance = std::chrono::milliseconds(800);

    explicit RegexBudget(Clock::duration allowance = kDefaultAllowance)
        : deadline_(Clock::now() + allowance) {}

    Clock::time_point deadline() const { return deadline_; }
    bool expired() const { return Clock::now() >= deadline_; }

  private:
    Clock::time_point deadline_;
};
