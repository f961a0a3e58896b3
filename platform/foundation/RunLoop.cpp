/*
 * Runs posted tasks and due timers one after another on the thread that drives the loop. post()
 * and the scheduling methods fill the queues under mutex_ and signal wake_; runUntilIdle() drains
 * them, and the other running methods repeat it and differ in how they move or wait for time.
 * Tasks run with mutex_ released, so they may post, schedule or cancel.
 */
#include "platform/foundation/RunLoop.hpp"

#include <algorithm>
#include <chrono>
#include <optional>

#include "platform/foundation/Fatal.hpp"
#include "platform/foundation/SerialQueue.hpp"

namespace foundation {

RunLoop::RunLoop() : owner_(std::this_thread::get_id()) {}

std::shared_ptr<RunLoop> RunLoop::makeShared() {
    // The constructor is private, so std::make_shared could not call it.
    return std::shared_ptr<RunLoop>(new RunLoop);
}

void RunLoop::post(Task task) {
    {
        std::lock_guard guard(mutex_);
        posted_.push_back(std::move(task));
    }
    wake_.notify_all();
}

TimerId RunLoop::postAfter(double seconds, Task task) {
    TimerId id;
    {
        std::lock_guard guard(mutex_);
        id = nextId_++;
        // A negative delay counts as 0, and the timer is then due at the next drain.
        timers_[id] = Timer{Date::now().addingTimeInterval(std::max(0.0, seconds)), 0, std::move(task)};
    }
    wake_.notify_all();
    return id;
}

TimerId RunLoop::scheduleRepeating(double interval, Task task) {
    // The negated test also catches NaN. An interval of 0 would mark the timer as one-shot.
    if (!(interval > 0)) fatalError("RunLoop: a repeating timer needs a positive interval");
    TimerId id;
    {
        std::lock_guard guard(mutex_);
        id = nextId_++;
        timers_[id] = Timer{Date::now().addingTimeInterval(interval), interval, std::move(task)};
    }
    wake_.notify_all();
    return id;
}

void RunLoop::cancel(TimerId id) {
    std::lock_guard guard(mutex_);
    timers_.erase(id);
}

bool RunLoop::isScheduled(TimerId id) const {
    std::lock_guard guard(mutex_);
    return timers_.count(id) != 0;
}

// Runs the earliest timer due at `now` (ties by creation order); false when none is due.
bool RunLoop::runOneDueTimer(Date now) {
    Task task;
    {
        std::lock_guard guard(mutex_);
        auto best = timers_.end();
        for (auto it = timers_.begin(); it != timers_.end(); ++it) {
            // The map is ordered by id, and ids grow, so the strict comparison keeps the older of
            // two timers due together.
            if (it->second.due <= now && (best == timers_.end() || it->second.due < best->second.due))
                best = it;
        }
        if (best == timers_.end()) return false;
        // Copied, not moved: a repeating timer needs the task again, and a task that cancels its
        // own timer must not destroy itself while running.
        task = best->second.task;
        if (best->second.interval > 0) {
            best->second.due = best->second.due.addingTimeInterval(best->second.interval);
            // Skips missed periods: with interval 1, due 10 and now 13.5, the next step, 11, is
            // already past, so the timer is set to 14.5 and runs once instead of four times.
            if (best->second.due <= now) best->second.due = now.addingTimeInterval(best->second.interval);
        } else {
            timers_.erase(best);
        }
    }
    task();
    return true;
}

std::size_t RunLoop::runUntilIdle() {
    owner_ = std::this_thread::get_id();
    std::size_t count = 0;
    for (;;) {
        std::vector<Task> batch;
        {
            std::lock_guard guard(mutex_);
            // Tasks posted while this batch runs land in the emptied posted_ and wait for the next
            // round.
            batch.swap(posted_);
        }
        for (auto& task : batch) {
            task();
            ++count;
        }
        bool ranTimer = false;
        while (runOneDueTimer(Date::now())) {
            ranTimer = true;
            ++count;
            std::lock_guard guard(mutex_);
            // Lets newly posted tasks run before the next due timer.
            if (!posted_.empty()) break;
        }
        std::lock_guard guard(mutex_);
        // Returns only after a round that ran nothing, so a task that keeps posting itself keeps
        // the loop here.
        if (batch.empty() && !ranTimer && posted_.empty()) return count;
    }
}

// Stops the clock at each due time, so a timer sees its own due time as now. A timer repeating
// every 2 seconds from 0 runs at 2 and 4 during advance(5), and the clock ends at 5.
void RunLoop::advance(double seconds) {
    auto clock = std::dynamic_pointer_cast<VirtualClock>(currentClock());
    if (!clock) fatalError("RunLoop::advance needs a VirtualClock");
    const Date end = clock->now().addingTimeInterval(seconds);
    runUntilIdle();
    for (;;) {
        std::optional<Date> next;
        {
            std::lock_guard guard(mutex_);
            for (auto& [id, timer] : timers_) {
                if (timer.due <= end && (!next || timer.due < *next)) next = timer.due;
            }
        }
        if (!next) break;
        if (*next > clock->now()) clock->set(*next);
        runUntilIdle();
    }
    clock->set(end);
    runUntilIdle();
}

bool RunLoop::runUntil(const std::function<bool()>& done, double timeoutSeconds) {
    using namespace std::chrono;
    const auto deadline =
        steady_clock::now() + duration_cast<steady_clock::duration>(duration<double>(timeoutSeconds));
    for (;;) {
        runUntilIdle();
        // Tested before the deadline, so even a timeout of 0 gets one drain and one check.
        if (done()) return true;
        std::unique_lock lock(mutex_);
        if (steady_clock::now() >= deadline) return false;
        // Waits at most 10 ms at a time, since done() may become true or a timer fall due without
        // a post to wake the loop.
        wake_.wait_until(lock, std::min(deadline, steady_clock::now() + milliseconds(10)),
                         [&] { return !posted_.empty(); });
    }
}

bool RunLoop::runUntilQuiet(double timeoutSeconds) {
    using namespace std::chrono;
    const auto deadline =
        steady_clock::now() + duration_cast<steady_clock::duration>(duration<double>(timeoutSeconds));
    for (;;) {
        // All passes share one deadline, so each gets only the time left.
        const double left = duration<double>(deadline - steady_clock::now()).count();
        if (!runUntil([] { return SerialQueue::allIdle(); }, std::max(0.0, left))) return false;
        // What the queues posted last runs now; quiet when that gave them nothing new.
        if (runUntilIdle() == 0 && SerialQueue::allIdle()) return true;
    }
}

void RunLoop::run() {
    using namespace std::chrono;
    {
        std::lock_guard guard(mutex_);
        stopped_ = false;
    }
    for (;;) {
        runUntilIdle();
        std::unique_lock lock(mutex_);
        if (stopped_) return;
        std::optional<Date> next;
        for (auto& [id, timer] : timers_) {
            if (!next || timer.due < *next) next = timer.due;
        }
        auto wait = milliseconds(100);
        if (next) {
            double seconds = std::max(0.0, next->timeIntervalSince(Date::now()));
            // The cast drops fractions, so 1 ms is added: a timer due in 2.7 ms waits 3, not 2,
            // and the loop does not wake just too early.
            wait = std::min(wait, duration_cast<milliseconds>(duration<double>(seconds)) + milliseconds(1));
        }
        wake_.wait_for(lock, wait, [&] { return !posted_.empty() || stopped_; });
    }
}

void RunLoop::stop() {
    {
        std::lock_guard guard(mutex_);
        stopped_ = true;
    }
    wake_.notify_all();
}

bool RunLoop::isCurrentThread() const {
    return owner_ == std::this_thread::get_id();
}

// A batch already taken by runUntilIdle() still runs. nextId_ is kept, so an old id cannot match a
// new timer.
void RunLoop::reset() {
    std::lock_guard guard(mutex_);
    posted_.clear();
    timers_.clear();
}

} // namespace foundation
