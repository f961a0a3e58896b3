// Two instances of the app on one store: a record saved by one process is announced to the other's
// list ("realmDataBaseChanged") within a second while it is active, and once it becomes active
// again when it was not; its own saves are announced once, not twice.
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "app/bookmarks/QuondelDBManager.hpp"
#include "platform/foundation/NotificationCenter.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/testing/Testing.hpp"
#include "platform/ui/Application.hpp"
#include "support/PipeLines.hpp"

namespace {

// The other instance: saves one record for every byte it reads, answering its uuid.
[[noreturn]] void otherInstance(const std::filesystem::path& file, int commands, int answers) {
    char command = 0;
    std::shared_ptr<QuondelDBManager> store;
    while (::read(commands, &command, 1) == 1) {
        if (!store) {
            auto opened = QuondelDBManager::open(file);
            if (!opened) ::_exit(2);
            store = opened.value();
        }
        QuondelTapeItem item;
        item.title = "from the other window";
        if (!store->add(item)) ::_exit(3);
        const std::string line = item.uuid + "\n";
        if (::write(answers, line.data(), line.size()) != static_cast<ssize_t>(line.size())) ::_exit(4);
    }
    ::_exit(0);
}

} // namespace

TEST(OtherProcess, ASaveInAnotherInstanceIsAnnouncedWithinASecond) {
    varnel_testing::TempDir dir;
    const auto file = dir.path() / "store.sqlite";
    int toChild[2], fromChild[2];
    ASSERT_EQ(::pipe(toChild), 0);
    ASSERT_EQ(::pipe(fromChild), 0);
    // Forked before this process opens the file: no connection crosses the fork.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(toChild[1]);
        ::close(fromChild[0]);
        otherInstance(file, toChild[0], fromChild[1]);
    }
    ::close(toChild[0]);
    ::close(fromChild[1]);
    std::string pending;
    const auto saveInTheOtherInstance = [&] {
        EXPECT_EQ(::write(toChild[1], "s", 1), 1);
        std::vector<std::string> uuid;
        bookmarks_testing::readLines(fromChild[0], pending, uuid, 1);
        return uuid.empty() ? std::string() : uuid.front();
    };

    varnel_testing::VirtualTime time;
    auto& app = ui::Application::shared();
    app.becomeActive();
    auto store = QuondelDBManager::open(file).value();
    int announced = 0;
    auto observer = foundation::NotificationCenter::defaultCenter().addObserver(
        QuondelDBManager::changeNotification, nullptr, [&](const foundation::Notification&) { ++announced; });
    store->watchOtherProcesses();
    foundation::RunLoop::main().runUntilIdle();
    announced = 0;

    // Our own save: announced once by its commit, not again by the looks.
    QuondelTapeItem mine;
    ASSERT_TRUE(store->add(mine));
    foundation::RunLoop::main().runUntilIdle();
    time.advance(1);
    EXPECT_EQ(announced, 1);

    const std::string first = saveInTheOtherInstance();
    ASSERT_EQ(first.size(), 36u);
    time.advance(1);
    EXPECT_EQ(announced, 2) << "the other instance's save within a second";
    EXPECT_EQ(store->fetchItems({first}).size(), 1u);
    time.advance(5);
    EXPECT_EQ(announced, 2) << "announced once";

    // Behind another window the looks wait; becoming active finds what came meanwhile.
    app.resignActive();
    const std::string second = saveInTheOtherInstance();
    time.advance(2);
    EXPECT_EQ(announced, 2);
    app.becomeActive();
    time.advance(1);
    EXPECT_EQ(announced, 3);

    ::close(toChild[1]);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    ::close(fromChild[0]);
    app.reset();
}
