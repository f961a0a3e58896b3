/*
 * Callers append tasks under mutex_ and one worker takes them from the front and runs them
 * unlocked, so a task may queue more work. The worker and waitUntilIdle sleep on the same
 * condition variable, which is why each change wakes all waiters.
 */
#include "platform/foundation/SerialQueue.hpp"

#include <atomic>

namespace foundation {
namespace {

// Tasks queued or running on any queue of the process.
std::atomic<std::size_t> pendingTasks{0};

} // namespace

SerialQueue::SerialQueue(std::string label) : label_(std::move(label)), worker_([this] { loop(); }) {}

SerialQueue::~SerialQueue() {
    {
        std::lock_guard guard(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    if (worker_.joinable()) worker_.join();
}

void SerialQueue::async(std::function<void()> task) {
    // Counted before the worker can see the task: its decrement in loop() can then not come first
    // and wrap the unsigned counter.
    ++pendingTasks;
    {
        std::lock_guard guard(mutex_);
        tasks_.push_back(std::move(task));
    }
    changed_.notify_all();
}

void SerialQueue::sync(const std::function<void()>& task) {
    // The worker waiting for itself would block for good, as no other thread runs the queue.
    if (isCurrent()) {
        task();
        return;
    }
    std::mutex doneMutex;
    std::condition_variable doneChanged;
    bool done = false;
    async([&] {
        task();
        // Held while notifying, so the caller cannot wake and destroy these stack objects in the
        // middle of the call.
        std::lock_guard guard(doneMutex);
        done = true;
        doneChanged.notify_all();
    });
    std::unique_lock lock(doneMutex);
    doneChanged.wait(lock, [&] { return done; });
}

void SerialQueue::waitUntilIdle() {
    if (isCurrent()) return;
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return tasks_.empty() && !running_; });
}

bool SerialQueue::allIdle() {
    return pendingTasks == 0;
}

bool SerialQueue::isCurrent() const {
    return std::this_thread::get_id() == worker_.get_id();
}

std::shared_ptr<SerialQueue> SerialQueue::makeShared() {
    return std::make_shared<SerialQueue>("com.varnel.global");
}

void SerialQueue::loop() {
    for (;;) {
        std::function<void()> task;
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [&] { return !tasks_.empty() || stopping_; });
            // Stopping ends the loop only once the queue is drained.
            if (tasks_.empty()) return;
            task = std::move(tasks_.front());
            tasks_.pop_front();
            // Set under the same lock as the pop, so waitUntilIdle cannot take a task about to
            // start for an idle queue.
            running_ = true;
        }
        task();
        {
            std::lock_guard guard(mutex_);
            running_ = false;
        }
        --pendingTasks;
        changed_.notify_all();
    }
}

} // namespace foundation
