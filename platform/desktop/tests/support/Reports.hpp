#pragma once
// What a watcher reported on its own thread, waited for by the test.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <vector>

namespace desktop_testing {

template <class T> struct Reports {
    std::mutex mutex;
    std::condition_variable arrived;
    std::vector<T> values;

    std::function<void(T)> sink() {
        return [this](T value) {
            std::lock_guard guard(mutex);
            values.push_back(value);
            arrived.notify_all();
        };
    }
    bool waitFor(std::size_t count) {
        std::unique_lock lock(mutex);
        return arrived.wait_for(lock, std::chrono::seconds(10), [&] { return values.size() >= count; });
    }
};

} // namespace desktop_testing
