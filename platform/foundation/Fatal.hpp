#pragma once
// Stopping the process where the system's invariants break (a broken resource bundle, say).
#include <functional>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/foundation/Shared.hpp"

namespace foundation {

using FatalHandler = std::function<void(const std::string& message)>;

class Fatal {
  public:
    static Fatal& shared() { return Shared<Fatal>::ref(); }

    // Prints "Fatal error: <message>" and aborts, unless a handler is installed; a handler may
    // throw (tests do) but must not return normally.
    [[noreturn]] void stop(std::string_view message);
    FatalHandler setHandler(FatalHandler handler);

  private:
    std::mutex mutex_;
    FatalHandler handler_;
};

// Shorthands for the shared instance.
[[noreturn]] void fatalError(std::string_view message);
FatalHandler setFatalHandler(FatalHandler handler);

} // namespace foundation
