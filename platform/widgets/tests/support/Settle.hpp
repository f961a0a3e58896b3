#pragma once
// Waiting for a widget host's extension requests: they run other programs on worker threads, so
// the main run loop is run in real time until every reply has come back.
#include "platform/foundation/RunLoop.hpp"
#include "platform/widgets/WidgetHost.hpp"

namespace widgets::testing {

inline bool settled(const WidgetHost& host, double seconds = 60) {
    return foundation::RunLoop::main().runUntil([&] { return !host.busy(); }, seconds);
}

} // namespace widgets::testing
