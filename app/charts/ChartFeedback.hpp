#pragma once
// The feedback the chart screens play (a selection tick on touch, a tap on feedback). One sink for
// the process, replaceable so tests hear what was played.
#include <cstdint>
#include <functional>

class ChartFeedback {
  public:
    using Sink = std::function<void(std::uint8_t kind)>;
    ChartFeedback() = delete;
    static void play(std::uint8_t kind);
    // Replaces the sink (nullptr: the default, which plays nothing); answers the previous one.
    static Sink setSink(Sink sink);
};
