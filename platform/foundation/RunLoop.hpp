#pragma once
// The main run loop: posted tasks and timers on the process clock. Tests drive it with
// runUntilIdle() and advance(seconds) under a VirtualClock, so no test sleeps.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/foundation/Date.hpp"
#include "platform/foundation/Shared.hpp"

namespace foundation {

using Task = std::function<void()>;
using TimerId = std::uint64_t;

class RunLoop {
  public:
    // The main run loop of the process.
    static RunLoop& main() { return Shared<RunLoop>::ref(); }
    // How the main loop is made (for Shared<RunLoop>).
    static std::shared_ptr<RunLoop> makeShared();

    // Thread-safe: the task runs on the loop's thread at its next turn.
    void post(Task task);
    // Runs once, `seconds` after now on the process clock.
    TimerId postAfter(double seconds, Task task);
    // Runs every `interval` seconds until cancelled.
    TimerId scheduleRepeating(double interval, Task task);
    void cancel(TimerId id);
    bool isScheduled(TimerId id) const;

    // Runs posted tasks and due timers until none is left; answers how many ran.
    std::size_t runUntilIdle();
    // Virtual time: moves the VirtualClock forward through every timer due on the way, in order.
    void advance(double seconds);
    // Real time: runs until `done` holds or `timeoutSeconds` of wall time pass; answers `done()`.
    bool runUntil(const std::function<bool()>& done, double timeoutSeconds);
    // Real time: runs until the loop and every serial queue of the process have nothing left to do
    // (work on a queue may post more to the loop, and the loop more to a queue), or `timeoutSeconds`
    // of wall time pass; answers whether all went quiet. Tests wait for this, never for a time.
    bool runUntilQuiet(double timeoutSeconds);
    // Real time: runs until stop().
    void run();
    void stop();

    // True on the thread that last ran this loop (or that created it, before it ran).
    bool isCurrentThread() const;
    // Drops every task and timer (tests).
    void reset();

  private:
    RunLoop();
    struct Timer {
        Date due;
        double interval; // 0 for one-shot
        Task task;
    };
    bool runOneDueTimer(Date now);

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<Task> posted_;
    std::map<TimerId, Timer> timers_;
    TimerId nextId_ = 1;
    bool stopped_ = false;
    std::thread::id owner_;
};

// "Dispatch to the main queue".
inline void dispatchMain(Task task) {
    RunLoop::main().post(std::move(task));
}

} // namespace foundation
