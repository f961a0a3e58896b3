#pragma once
// Stopping the process where the system's invariants break (a broken resource bundle, say).
#include <functional>
#include <string>
#include <string_view>

namespace foundation {

// Prints "Fatal error: <message>" and aborts, unless a handler is installed; a handler may throw
// (tests do) but must not return normally.
[[noreturn]] void fatalError(std::string_view message);

using FatalHandler = std::function<void(const std::string& message)>;
FatalHandler setFatalHandler(FatalHandler handler);

} // namespace foundation
