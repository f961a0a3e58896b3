/*
 * Queues tasks and runs each one outside the mutex, so a long task blocks neither submit() nor the
 * other threads.
 */
#include "platform/widgets/WidgetRequestWorkers.hpp"

#include <algorithm>

namespace widgets {

WidgetRequestWorkers::WidgetRequestWorkers(std::size_t threads) : limit_(std::max<std::size_t>(1, threads)) {}

WidgetRequestWorkers::~WidgetRequestWorkers() {
    {
        std::lock_guard guard(mutex_);
        stopping_ = true;
        tasks_.clear();
    }
    // The joins happen without the mutex, since a waking thread needs it to see stopping_ and
    // return.
    wake_.notify_all();
    for (auto& t : threads_)
        t.join();
}

void WidgetRequestWorkers::submit(std::function<void()> task) {
    {
        std::lock_guard guard(mutex_);
        if (stopping_) return;
        // With one idle thread and two queued tasks, 1 < 2 starts another thread while the count
        // is below limit_.
        tasks_.push_back(std::move(task));
        // A new thread only when none waits for work.
        if (idle_ < tasks_.size() && threads_.size() < limit_) threads_.emplace_back([this] { loop(); });
    }
    wake_.notify_one();
}

void WidgetRequestWorkers::loop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        ++idle_;
        wake_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
        --idle_;
        if (stopping_) return;
        auto task = std::move(tasks_.front());
        tasks_.pop_front();
        lock.unlock();
        task();
        lock.lock();
    }
}

} // namespace widgets
