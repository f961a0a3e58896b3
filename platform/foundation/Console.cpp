#include "platform/foundation/Console.hpp"

#include <cstdio>

namespace foundation {

void Console::print(std::string_view line) {
    std::lock_guard guard(mutex_);
    if (sink_) {
        sink_(line);
        return;
    }
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
}

Console::Sink Console::setSink(Sink sink) {
    std::lock_guard guard(mutex_);
    Sink previous = std::move(sink_);
    sink_ = std::move(sink);
    return previous;
}

namespace console {

// The console is held for the whole line, so a test's override ending meanwhile cannot free it.
void print(std::string_view line) {
    Shared<Console>::get()->print(line);
}

Sink setSink(Sink sink) {
    return Shared<Console>::get()->setSink(std::move(sink));
}

} // namespace console
} // namespace foundation
