/*
 * Ends the process with a message on stderr, after giving an installed handler the chance to throw
 * instead.
 */
#include "platform/foundation/Fatal.hpp"

#include <cstdio>
#include <cstdlib>

namespace foundation {

void Fatal::stop(std::string_view message) {
    FatalHandler handler;
    {
        std::lock_guard guard(mutex_);
        // Copied so that it runs without the lock: a handler may then install another one without
        // deadlock.
        handler = handler_;
    }
    std::string text(message);
    if (handler) handler(text);
    // Reached without a handler, or when one returns.
    std::fprintf(stderr, "Fatal error: %s\n", text.c_str());
    std::fflush(stderr);
    std::abort();
}

FatalHandler Fatal::setHandler(FatalHandler handler) {
    std::lock_guard guard(mutex_);
    FatalHandler previous = std::move(handler_);
    handler_ = std::move(handler);
    return previous;
}

void fatalError(std::string_view message) {
    Shared<Fatal>::get()->stop(message);
}

FatalHandler setFatalHandler(FatalHandler handler) {
    return Shared<Fatal>::get()->setHandler(std::move(handler));
}

} // namespace foundation
