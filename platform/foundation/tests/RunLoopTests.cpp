/*
 * Drives the main run loop and serial queues, mostly under virtual time, so that timers fire when
 * a test advances the clock and not after real waiting. Tasks reach the loop directly or through
 * dispatchMain from a queue's worker, and the log or counters they fill show the order in which
 * they ran. The main loop is shared by these tests, so a repeating timer has to be cancelled by
 * the test that starts it.
 */
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/foundation/RunLoop.hpp"
#include "platform/foundation/SerialQueue.hpp"
#include "platform/testing/Testing.hpp"

using foundation::RunLoop;

TEST(RunLoop, TimersFireInDueOrderAsVirtualTimeAdvances) {
    varnel_testing::VirtualTime time;
    auto& loop = RunLoop::main();
    std::vector<std::string> log;
    loop.postAfter(5, [&] { log.push_back("5s"); });
    loop.postAfter(1, [&] { log.push_back("1s"); });
    auto repeating = loop.scheduleRepeating(2, [&] { log.push_back("tick"); });
    loop.post([&] { log.push_back("now"); });

    // Runs what is due now without moving the clock, so the posted task runs although it was added
    // after the timers.
    loop.runUntilIdle();
    EXPECT_EQ(log, (std::vector<std::string>{"now"}));

    // By 4.5 seconds the timer at 1 and the ticks at 2 and 4 are due, in that order; the one at 5
    // is not.
    time.advance(4.5);
    EXPECT_EQ(log, (std::vector<std::string>{"now", "1s", "tick", "tick"}));

    // The next tick would be due at 6, so after the cancel the advance to 14.5 adds just the timer
    // at 5.
    loop.cancel(repeating);
    time.advance(10);
    EXPECT_EQ(log, (std::vector<std::string>{"now", "1s", "tick", "tick", "5s"}));
    EXPECT_FALSE(loop.isScheduled(repeating));
}

TEST(RunLoop, TimerSeesTheClockAtItsDueTime) {
    varnel_testing::VirtualTime time;
    auto start = foundation::Date::now();
    double seenAt = -1;
    // The clock has to stop at each due time on its way: a jump straight to the end would show 10
    // here instead of 3.
    RunLoop::main().postAfter(3, [&] { seenAt = foundation::Date::now().timeIntervalSince(start); });
    time.advance(10);
    EXPECT_DOUBLE_EQ(seenAt, 3);
    EXPECT_DOUBLE_EQ(foundation::Date::now().timeIntervalSince(start), 10);
}

TEST(RunLoop, TasksPostedFromAnotherThreadRunOnTheLoop) {
    varnel_testing::VirtualTime time;
    foundation::SerialQueue queue("test.worker");
    std::atomic<bool> onLoopThread{false};
    // A plain bool is enough because it is set by a task on the loop's thread, the same thread
    // that tests it in runUntil.
    bool done = false;
    queue.async([&] {
        foundation::dispatchMain([&] {
            onLoopThread = RunLoop::main().isCurrentThread();
            done = true;
        });
    });
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return done; }, 5));
    EXPECT_TRUE(onLoopThread);
}

TEST(RunLoop, RunsUntilTheLoopAndEveryQueueAreQuiet) {
    varnel_testing::VirtualTime time;
    foundation::SerialQueue first("test.first"), second("test.second");
    // Work passes between the loop and two queues, each step handing on the next.
    std::vector<std::string> log;
    // Keeps the first queue busy until the test lets go, so the short wait below has to run out
    // and report false.
    std::atomic<bool> blocked{true};
    first.async([&] {
        while (blocked)
            std::this_thread::yield();
        foundation::dispatchMain([&] {
            log.push_back("main");
            second.async([&] { foundation::dispatchMain([&] { log.push_back("main again"); }); });
        });
    });
    EXPECT_FALSE(foundation::SerialQueue::allIdle());
    EXPECT_FALSE(RunLoop::main().runUntilQuiet(0.05));
    blocked = false;
    EXPECT_TRUE(RunLoop::main().runUntilQuiet(60));
    EXPECT_EQ(log, (std::vector<std::string>{"main", "main again"}));
    EXPECT_TRUE(foundation::SerialQueue::allIdle());
}

TEST(SerialQueue, RunsTasksInOrderAndSyncWaits) {
    foundation::SerialQueue queue("test.serial");
    std::vector<int> seen;
    for (int i = 0; i < 100; ++i)
        queue.async([&seen, i] { seen.push_back(i); });
    int fromSync = 0;
    // Runs behind the 100 tasks queued before it, so it sees all of them finished.
    queue.sync([&] { fromSync = static_cast<int>(seen.size()); });
    EXPECT_EQ(fromSync, 100);
    bool nestedRan = false;
    // The inner sync is called from the queue's own task; if it waited for its turn, it would wait
    // for itself forever.
    queue.sync([&] { queue.sync([&] { nestedRan = true; }); });
    EXPECT_TRUE(nestedRan);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(seen[static_cast<std::size_t>(i)], i);
}
