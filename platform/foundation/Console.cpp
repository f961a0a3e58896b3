#include "platform/foundation/Console.hpp"

#include <cstdio>
#include <mutex>

namespace foundation::console {
namespace {
std::mutex& lock() {
    static std::mutex m;
    return m;
}
Sink& sink() {
    static Sink s;
    return s;
}
} // namespace

void print(std::string_view line) {
    std::lock_guard guard(lock());
    if (sink()) {
        sink()(line);
        return;
    }
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
}

Sink setSink(Sink s) {
    std::lock_guard guard(lock());
    Sink previous = std::move(sink());
    sink() = std::move(s);
    return previous;
}

} // namespace foundation::console
