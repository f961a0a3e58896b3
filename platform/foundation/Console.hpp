#pragma once
// The one console sink: the system's plain diagnostic lines (no levels, no time stamps).
#include <functional>
#include <string>
#include <string_view>

namespace foundation::console {

// Writes one line (a newline is added). Thread-safe.
void print(std::string_view line);

using Sink = std::function<void(std::string_view line)>;
// Replaces where lines go (standard error by default); an empty sink restores the default.
// Returns the previous sink.
Sink setSink(Sink sink);

} // namespace foundation::console
