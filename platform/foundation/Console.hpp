#pragma once
// The one console sink: the system's plain diagnostic lines (no levels, no time stamps).
#include <functional>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/foundation/Shared.hpp"

namespace foundation {

class Console {
  public:
    using Sink = std::function<void(std::string_view line)>;

    // The process's console (standard error unless a sink is set).
    static Console& shared() { return Shared<Console>::ref(); }

    // Writes one line (a newline is added). Thread-safe; lines never interleave.
    void print(std::string_view line);
    // Replaces where lines go; an empty sink restores standard error. Returns the previous sink.
    Sink setSink(Sink sink);

  private:
    std::mutex mutex_;
    Sink sink_;
};

namespace console {

using Sink = Console::Sink;
// Shorthands for the shared console.
void print(std::string_view line);
Sink setSink(Sink sink);

} // namespace console
} // namespace foundation
