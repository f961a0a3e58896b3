#pragma once
// A few worker threads for requests that block (running an extension program): tasks start in
// the order given as threads free up, so one program that hangs holds one thread, not the rest.
// Threads are started as work comes, up to the limit.
//
// Threads: submit() from any thread; the queue, the idle count and the stop flag sit behind one
// mutex. The destructor drops the tasks not started and waits for the running ones, so their
// owner stops them first (a cancelled ProcessCancel) and outlives the workers.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace widgets {

class WidgetRequestWorkers {
  public:
    explicit WidgetRequestWorkers(std::size_t threads = 4);
    ~WidgetRequestWorkers();
    WidgetRequestWorkers(const WidgetRequestWorkers&) = delete;
    WidgetRequestWorkers& operator=(const WidgetRequestWorkers&) = delete;

    void submit(std::function<void()> task);

  private:
    void loop();

    const std::size_t limit_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> tasks_;
    std::size_t idle_ = 0;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

} // namespace widgets
