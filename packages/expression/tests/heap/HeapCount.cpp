#include "packages/expression/tests/heap/HeapCount.hpp"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<bool> counting{false};
std::atomic<long long> current{0};
std::atomic<long long> peak{0};

void add(long long bytes) {
    if (!counting.load(std::memory_order_relaxed)) return;
    const long long now = current.fetch_add(bytes) + bytes;
    long long seen = peak.load();
    while (now > seen && !peak.compare_exchange_weak(seen, now)) {
    }
}

// Each block carries its size in front, so a release can be counted too (freeing a block made
// before counting began may take the count below zero; only the peak above zero matters).
constexpr std::size_t header = 16;

} // namespace

namespace heap_count {

void start() {
    current.store(0);
    peak.store(0);
    counting.store(true);
}

std::size_t stop() {
    counting.store(false);
    return static_cast<std::size_t>(peak.load());
}

} // namespace heap_count

void* operator new(std::size_t size) {
    void* block = std::malloc(size + header);
    if (block == nullptr) throw std::bad_alloc();
    *static_cast<std::size_t*>(block) = size;
    add(static_cast<long long>(size));
    return static_cast<char*>(block) + header;
}
void operator delete(void* p) noexcept {
    if (p == nullptr) return;
    void* block = static_cast<char*>(p) - header;
    add(-static_cast<long long>(*static_cast<std::size_t*>(block)));
    std::free(block);
}
void operator delete(void* p, std::size_t) noexcept {
    operator delete(p);
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void operator delete[](void* p) noexcept {
    operator delete(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    operator delete(p);
}
