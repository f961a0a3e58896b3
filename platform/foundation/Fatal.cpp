#include "platform/foundation/Fatal.hpp"

#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace foundation {
namespace {
// Never destroyed, like every process-wide state that other threads may reach at exit.
std::mutex& lock() {
    static auto* m = new std::mutex;
    return *m;
}
FatalHandler& handler() {
    static auto* h = new FatalHandler;
    return *h;
}
} // namespace

void fatalError(std::string_view message) {
    FatalHandler h;
    {
        std::lock_guard guard(lock());
        h = handler();
    }
    std::string text(message);
    if (h) h(text);
    std::fprintf(stderr, "Fatal error: %s\n", text.c_str());
    std::fflush(stderr);
    std::abort();
}

FatalHandler setFatalHandler(FatalHandler h) {
    std::lock_guard guard(lock());
    FatalHandler previous = std::move(handler());
    handler() = std::move(h);
    return previous;
}

} // namespace foundation
