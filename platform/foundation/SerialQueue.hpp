#pragma once
// A serial dispatch queue: one worker thread runs its tasks in order.
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/foundation/Shared.hpp"

namespace foundation {

class SerialQueue {
  public:
    explicit SerialQueue(std::string label);
    // Runs what is queued, then joins the worker.
    ~SerialQueue();
    SerialQueue(const SerialQueue&) = delete;
    SerialQueue& operator=(const SerialQueue&) = delete;

    void async(std::function<void()> task);
    // Runs the task on the queue and waits for it; inline when called from the queue itself.
    void sync(const std::function<void()>& task);
    // Blocks until every task queued so far has run.
    void waitUntilIdle();
    bool isCurrent() const;
    const std::string& label() const { return label_; }
    // Whether every queue of the process has run all it was given (nothing queued or running).
    static bool allIdle();

    // A shared background queue for work without a queue of its own.
    static SerialQueue& global() { return Shared<SerialQueue>::ref(); }
    // How the global queue is made (for Shared<SerialQueue>).
    static std::shared_ptr<SerialQueue> makeShared();

  private:
    void loop();
    std::string label_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::function<void()>> tasks_;
    bool running_ = false;
    bool stopping_ = false;
    std::thread worker_;
};

} // namespace foundation
