#include "platform/widgets/WidgetHost.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <fstream>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/foundation/Files.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/testing/Testing.hpp"
#include "platform/widgets/WidgetCenter.hpp"
#include "platform/widgets/tests/support/FakePrograms.hpp"
#include "platform/widgets/tests/support/Settle.hpp"

namespace widgets {
namespace {

using foundation::Date;
using widgets::testing::FakePrograms;
using widgets::testing::settled;

TEST(WidgetHostScheduleTest, TheNextReloadIsNeverSoonerThanFiveMinutes) {
    const Date now = Date::fromUnix(1'000'000);
    using K = WidgetReloadPolicy::Kind;
    struct Case {
        std::optional<WidgetReloadPolicy> policy;
        std::vector<double> entryDates;
        double expected; // seconds after now
    };
    for (const auto& c : std::vector<Case>{
             {WidgetReloadPolicy{K::after, 1'000'000 + 1800}, {1'000'000}, 1800},
             {WidgetReloadPolicy{K::after, 1'000'000 - 86400}, {1'000'000}, 300}, // dated at an old download
             {WidgetReloadPolicy{K::after, 1'000'000 + 60}, {}, 300},
             {WidgetReloadPolicy{K::atEnd, 0}, {1'000'000, 1'000'000 + 3600, 1'000'000 + 600}, 3600},
             {WidgetReloadPolicy{K::atEnd, 0}, {1'000'000 - 3600}, 300},
             {WidgetReloadPolicy{K::atEnd, 0}, {}, 300},
             {std::nullopt, {1'000'000 + 7200}, 7200},
         }) {
        std::vector<WidgetEntryImage> entries;
        for (double d : c.entryDates)
            entries.push_back({d, "x.png", std::nullopt});
        EXPECT_DOUBLE_EQ(WidgetHost::nextReloadDate(c.policy, entries, now).timeIntervalSince(now),
                         c.expected)
            << c.expected;
    }
    std::vector<WidgetEntryImage> entries{{1'000'600, "b", {}}, {1'000'000, "a", {}}, {1'001'200, "c", {}}};
    EXPECT_EQ(WidgetHost::currentEntry(entries, Date::fromUnix(999'000)), 0u); // all ahead: the first
    EXPECT_EQ(WidgetHost::currentEntry(entries, Date::fromUnix(1'000'000)), 1u);
    EXPECT_EQ(WidgetHost::currentEntry(entries, Date::fromUnix(1'000'700)), 0u);
    EXPECT_EQ(WidgetHost::currentEntry(entries, Date::fromUnix(1'100'000)), 2u);
}

class WidgetHostTest : public ::testing::Test {
  protected:
    WidgetHostTest() { host = makeHost(); }
    std::unique_ptr<WidgetHost> makeHost(double timeout = 20, bool inotify = true) {
        WidgetHost::Options options;
        options.cacheDirectory = home.path() / "cache" / "widgets";
        options.stampFile = WidgetCenter::stampFile();
        options.watchStampWithInotify = inotify;
        options.stampPollInterval = 1;
        options.openURL = [this](const std::optional<std::string>& url) {
            opened.push_back(url.value_or("(app)"));
            return true;
        };
        return std::make_unique<WidgetHost>(
            WidgetExtensionClient({programs.widgets(), programs.configuration()}, timeout), options);
    }
    std::filesystem::path picture(const std::string& id) const {
        return home.path() / "cache" / "widgets" / (id + ".png");
    }
    int timelines(const std::string& id) const { return host->tile(id)->timelines; }
    bool runUntil(const std::function<bool()>& done) {
        return foundation::RunLoop::main().runUntil(done, 60);
    }

    varnel_testing::TempHome home;
    varnel_testing::VirtualTime time;
    varnel_testing::ScopedEnv fakeNow{"FAKE_WIDGETS_NOW",
                                      std::to_string(Date::now().timeIntervalSince1970())};
    FakePrograms programs;
    varnel_testing::ConsoleCapture console;
    std::vector<std::string> opened;
    std::unique_ptr<WidgetHost> host;
    const std::string qaPair =
        R"({"class":"SelectQuickActionIntent","parameters":{"pair":{"identifier":"EUR_JPY"}}})";
    const std::string otherPair =
        R"({"class":"SelectQuickActionIntent","parameters":{"pair":{"identifier":"GBP_CHF"}}})";
};

TEST_F(WidgetHostTest, ShowsEachWidgetsCurrentEntryAndFollowsItsTimeline) {
    host->setWidgets({{"1", "com.halvenworks.quondel.quondel-widget", "systemSmall", std::nullopt},
                      {"2", "com.halvenworks.quondel.qa-widget", "systemMedium", qaPair}});
    ASSERT_EQ(host->tiles().size(), 2u);
    ASSERT_TRUE(settled(*host));
    for (const auto& id : {"1", "2"}) {
        EXPECT_FALSE(host->tile(id)->error) << *host->tile(id)->error;
        EXPECT_EQ(host->tile(id)->image, picture(id));
        EXPECT_EQ(foundation::files::read(picture(id)).value(),
                  foundation::files::read(host->tile(id)->entries[0].image).value());
    }
    EXPECT_EQ(host->tile("2")->url, "quondel://currency_pairs/EUR_JPY");

    // The second entry, ten minutes on, is shown at its date without asking again.
    time.advance(600);
    EXPECT_EQ(host->tile("1")->current, 1u);
    EXPECT_EQ(host->tile("1")->renders, 2);
    EXPECT_EQ(foundation::files::read(picture("1")).value(),
              foundation::files::read(host->tile("1")->entries[1].image).value());
    EXPECT_EQ(timelines("1"), 1);
    // The timeline asks for a reload an hour on; earlier pictures of the widget are cleared then.
    const auto firstImage = host->tile("1")->entries[0].image;
    time.advance(3000);
    EXPECT_EQ(timelines("1"), 2);
    ASSERT_TRUE(settled(*host));
    EXPECT_FALSE(std::filesystem::exists(firstImage));

    // Clicks open the shown entry's link in the app.
    EXPECT_TRUE(host->click("2"));
    EXPECT_FALSE(host->click("9"));
    EXPECT_EQ(opened, std::vector<std::string>{"quondel://currency_pairs/EUR_JPY"});

    // A widget taken away loses its pictures; one that stays keeps showing its own meanwhile.
    host->setWidgets({{"2", "com.halvenworks.quondel.qa-widget", "systemMedium", qaPair}});
    EXPECT_FALSE(std::filesystem::exists(picture("1")));
    EXPECT_FALSE(std::filesystem::exists(home.path() / "cache" / "widgets" / "entries" / "1"));
    EXPECT_TRUE(host->tile("2")->asking);
    EXPECT_EQ(host->tile("2")->image, picture("2"));
    EXPECT_TRUE(std::filesystem::exists(picture("2")));
    ASSERT_TRUE(settled(*host));
    EXPECT_EQ(timelines("2"), 3);
}

// Without inotify (a folder it cannot watch) the stamp is polled.
TEST_F(WidgetHostTest, APolledReloadStampAsksEveryTimelineAgain) {
    host = makeHost(20, false);
    host->setWidgets({{"1", "com.halvenworks.quondel.quondel-widget", "systemSmall", std::nullopt},
                      {"2", "test.never", "systemSmall", std::nullopt}});
    ASSERT_TRUE(settled(*host));
    WidgetCenter::shared().reloadAllTimelines(); // before watching: not a signal
    host->watchReloadStamp();
    EXPECT_FALSE(host->watchesStampWithInotify());
    time.advance(1);
    EXPECT_EQ(timelines("1"), 1);
    EXPECT_FALSE(host->tile("2")->nextReload); // never: only signals reload it

    WidgetCenter::shared().reloadAllTimelines();
    time.advance(1);
    EXPECT_EQ(timelines("1"), 2);
    EXPECT_EQ(timelines("2"), 2);
    ASSERT_TRUE(settled(*host));
    time.advance(5);
    EXPECT_EQ(timelines("2"), 2); // once per change

    // Touching the stamp is a signal too.
    std::filesystem::last_write_time(WidgetCenter::stampFile(),
                                     std::filesystem::last_write_time(WidgetCenter::stampFile()) +
                                         std::chrono::seconds(2));
    time.advance(1);
    EXPECT_EQ(timelines("2"), 3);
    ASSERT_TRUE(settled(*host));
}

// The virtual clock never moves here: no poll timer can be what reloads.
TEST_F(WidgetHostTest, AWatchedReloadStampRendersAgainAtOnce) {
    host->setWidgets({{"1", "com.halvenworks.quondel.quondel-widget", "systemSmall", std::nullopt}});
    ASSERT_TRUE(settled(*host));
    host->watchReloadStamp();
    ASSERT_TRUE(host->watchesStampWithInotify());
    const auto stamp = WidgetCenter::stampFile();
    struct Case {
        std::string how;
        std::function<void()> write;
    };
    const std::vector<Case> cases{
        {"replaced atomically", [] { WidgetCenter::shared().reloadAllTimelines(); }},
        {"written in place", [&] { std::ofstream(stamp, std::ios::app) << "again\n"; }},
        // As touch(1) does: both times set (only the modification time would be a modify event).
        {"touched",
         [&] {
             struct stat now {};
             ASSERT_EQ(stat(stamp.c_str(), &now), 0);
             const timespec later{now.st_mtim.tv_sec + 2, now.st_mtim.tv_nsec};
             const timespec times[2]{later, later};
             ASSERT_EQ(utimensat(AT_FDCWD, stamp.c_str(), times, 0), 0);
         }},
    };
    int expected = 1;
    for (const auto& c : cases) {
        const int renders = host->tile("1")->renders;
        c.write();
        ++expected;
        EXPECT_TRUE(runUntil([&] { return timelines("1") == expected && !host->busy(); })) << c.how;
        EXPECT_EQ(host->tile("1")->renders, renders + 1) << c.how;
    }

    // Another file in the folder is no signal; the stamp's folder taken away hands over to the poll.
    std::ofstream(stamp.parent_path() / "other") << "x";
    std::filesystem::remove_all(stamp.parent_path());
    EXPECT_TRUE(runUntil([&] { return !host->watchesStampWithInotify(); }));
    EXPECT_EQ(timelines("1"), expected);
    WidgetCenter::shared().reloadAllTimelines();
    time.advance(1);
    EXPECT_EQ(timelines("1"), expected + 1);
    ASSERT_TRUE(settled(*host));
}

TEST_F(WidgetHostTest, AFailingExtensionShowsAnErrorTileAndIsAskedAgainLater) {
    ASSERT_TRUE(foundation::paths::ensureDirectory(picture("2").parent_path()));
    ASSERT_TRUE(foundation::files::writeAtomically(picture("2"), "old").isSuccess());
    host->setWidgets({{"1", "com.halvenworks.quondel.quondel-widget", "systemSmall", std::nullopt},
                      {"2", "test.fail", "systemSmall", std::nullopt}});
    ASSERT_TRUE(settled(*host));
    EXPECT_FALSE(host->tile("1")->error);
    ASSERT_TRUE(host->tile("2")->error);
    EXPECT_EQ(*host->tile("2")->error, "varnel-widgets: the rates are not there");
    EXPECT_TRUE(host->tile("2")->image.empty());
    EXPECT_FALSE(std::filesystem::exists(picture("2"))); // no stale picture passes for a current one
    EXPECT_TRUE(console.contains("Widget 2: varnel-widgets: the rates are not there"));
    time.advance(299);
    EXPECT_EQ(timelines("2"), 1);
    time.advance(1);
    EXPECT_EQ(timelines("2"), 2);
    ASSERT_TRUE(settled(*host));
}

TEST_F(WidgetHostTest, AnExtensionPastItsTimeLimitGivesAnErrorTile) {
    host = makeHost(0.5);
    host->setWidgets({{"1", "test.slow", "systemSmall", std::nullopt}});
    ASSERT_TRUE(settled(*host));
    ASSERT_TRUE(host->tile("1")->error);
    EXPECT_EQ(*host->tile("1")->error, "varnel-widgets did not answer within 0.5 s and was stopped");
    ASSERT_TRUE(host->tile("1")->nextReload);
    EXPECT_DOUBLE_EQ(host->tile("1")->nextReload->timeIntervalSince(Date::now()), 300);
}

TEST_F(WidgetHostTest, AHangingExtensionLeavesTheRunLoopFreeAndIsStoppedWithTheHost) {
    host = makeHost(600);
    host->setWidgets({{"1", "com.halvenworks.quondel.quondel-widget", "systemSmall", std::nullopt},
                      {"2", "test.slow", "systemSmall", std::nullopt}});
    EXPECT_TRUE(host->tile("2")->asking);
    ASSERT_TRUE(runUntil([&] { return !host->tile("1")->image.empty(); }));
    EXPECT_TRUE(host->busy());

    // Posted work, timers and clicks go on while widget 2's extension hangs.
    bool ran = false;
    foundation::RunLoop::main().post([&] { ran = true; });
    foundation::RunLoop::main().runUntilIdle();
    EXPECT_TRUE(ran);
    time.advance(600);
    EXPECT_EQ(host->tile("1")->current, 1u);
    EXPECT_TRUE(host->click("1"));
    EXPECT_EQ(opened, std::vector<std::string>{"quondel://chartPage/"});
    // Asked again meanwhile, it is asked once more after the running request, not beside it.
    host->reloadAll();
    EXPECT_EQ(timelines("2"), 1);
    EXPECT_TRUE(host->tile("2")->asking);

    // Going away stops the hanging program instead of waiting out its ten minutes.
    const auto start = std::chrono::steady_clock::now();
    host.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
    foundation::RunLoop::main().runUntilIdle(); // replies that come late find the host gone
}

// Holds the gated fake's reply until opened and closed (a named pipe).
class Gate {
  public:
    explicit Gate(const std::filesystem::path& folder)
        : path_(folder / "gate"), env_("FAKE_WIDGETS_GATE", path_.string()) {
        EXPECT_EQ(mkfifo(path_.c_str(), 0600), 0);
    }
    // Blocks until the fake waits at the gate, then lets it answer.
    void open() const {
        int fd = ::open(path_.c_str(), O_WRONLY | O_CLOEXEC);
        if (fd >= 0) close(fd);
    }

  private:
    std::filesystem::path path_;
    varnel_testing::ScopedEnv env_;
};

TEST_F(WidgetHostTest, AReplyForAWidgetRemovedOrSetUpAnewIsDropped) {
    Gate gate(home.path());
    const auto entries = home.path() / "cache" / "widgets" / "entries";
    const HostedWidget chart{"2", "com.halvenworks.quondel.quondel-widget", "systemSmall", std::nullopt};

    // Removed while its extension runs: nothing of the reply is kept.
    host->setWidgets({{"1", "test.gated", "systemSmall", qaPair}, chart});
    host->setWidgets({chart});
    gate.open();
    ASSERT_TRUE(settled(*host));
    EXPECT_EQ(host->tiles().size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(picture("1")));
    EXPECT_FALSE(std::filesystem::exists(entries / "1"));
    EXPECT_TRUE(std::filesystem::exists(picture("2")));

    // Set up anew under the same id: the old setting's reply goes, the new one is asked after it.
    host->setWidgets({{"1", "test.gated", "systemSmall", qaPair}, chart});
    host->setWidgets({{"1", "com.halvenworks.quondel.qa-widget", "systemSmall", otherPair}, chart});
    EXPECT_EQ(timelines("1"), 0);
    gate.open();
    ASSERT_TRUE(settled(*host));
    EXPECT_EQ(timelines("1"), 1);
    EXPECT_EQ(host->tile("1")->url, "quondel://currency_pairs/GBP_CHF");
    std::set<std::filesystem::path> kept, shown;
    for (const auto& file : std::filesystem::directory_iterator(entries / "1"))
        kept.insert(file.path());
    for (const auto& e : host->tile("1")->entries)
        shown.insert(e.image);
    EXPECT_EQ(kept, shown);
    EXPECT_FALSE(host->tile("1")->error);
}

} // namespace
} // namespace widgets
