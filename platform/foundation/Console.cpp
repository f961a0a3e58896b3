#include "platform/foundation/Console.hpp"

#include <cstdio>
#include <mutex>

namespace foundation::console {
namespace {
// Never destroyed: background threads may print while the process exits.
std::mutex& lock() {
    static auto* m = new std::mutex;
    return *m;
}
Sink& sink() {
    static auto* s = new Sink;
    return *s;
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
