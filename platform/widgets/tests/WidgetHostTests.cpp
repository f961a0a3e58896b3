#include "platform/widgets/WidgetHost.hpp"

#include <gtest/gtest.h>

#include "platform/foundation/Files.hpp"
#include "platform/testing/Testing.hpp"
#include "platform/widgets/WidgetCenter.hpp"
#include "platform/widgets/tests/support/FakePrograms.hpp"

namespace widgets {
namespace {

using foundation::Date;
using widgets::testing::FakePrograms;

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
    WidgetHostTest() {
        WidgetHost::Options options;
        options.cacheDirectory = home.path() / "cache" / "widgets";
        options.stampFile = WidgetCenter::stampFile();
        options.openURL = [this](const std::optional<std::string>& url) {
            opened.push_back(url.value_or("(app)"));
            return true;
        };
        host = std::make_unique<WidgetHost>(
            WidgetExtensionClient({programs.widgets(), programs.configuration()}, 20), options);
    }
    std::filesystem::path picture(const std::string& id) const {
        return home.path() / "cache" / "widgets" / (id + ".png");
    }
    int timelines(const std::string& id) const { return host->tile(id)->timelines; }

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
};

TEST_F(WidgetHostTest, ShowsEachWidgetsCurrentEntryAndFollowsItsTimeline) {
    host->setWidgets({{"1", "com.halvenworks.quondel.quondel-widget", "systemSmall", std::nullopt},
                      {"2", "com.halvenworks.quondel.qa-widget", "systemMedium", qaPair}});
    ASSERT_EQ(host->tiles().size(), 2u);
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
    EXPECT_FALSE(std::filesystem::exists(firstImage));

    // Clicks open the shown entry's link in the app.
    EXPECT_TRUE(host->click("2"));
    EXPECT_FALSE(host->click("9"));
    EXPECT_EQ(opened, std::vector<std::string>{"quondel://currency_pairs/EUR_JPY"});

    // A widget taken away loses its pictures.
    host->setWidgets({{"2", "com.halvenworks.quondel.qa-widget", "systemMedium", qaPair}});
    EXPECT_FALSE(std::filesystem::exists(picture("1")));
    EXPECT_FALSE(std::filesystem::exists(home.path() / "cache" / "widgets" / "entries" / "1"));
    EXPECT_TRUE(std::filesystem::exists(picture("2")));
}

TEST_F(WidgetHostTest, TheReloadStampAsksEveryTimelineAgain) {
    host->setWidgets({{"1", "com.halvenworks.quondel.quondel-widget", "systemSmall", std::nullopt},
                      {"2", "test.never", "systemSmall", std::nullopt}});
    WidgetCenter::shared().reloadAllTimelines(); // before watching: not a signal
    host->watchReloadStamp();
    time.advance(1);
    EXPECT_EQ(timelines("1"), 1);
    EXPECT_FALSE(host->tile("2")->nextReload); // never: only signals reload it

    WidgetCenter::shared().reloadAllTimelines();
    time.advance(1);
    EXPECT_EQ(timelines("1"), 2);
    EXPECT_EQ(timelines("2"), 2);
    time.advance(5);
    EXPECT_EQ(timelines("2"), 2); // once per change

    // Touching the stamp is a signal too.
    std::filesystem::last_write_time(WidgetCenter::stampFile(),
                                     std::filesystem::last_write_time(WidgetCenter::stampFile()) +
                                         std::chrono::seconds(2));
    time.advance(1);
    EXPECT_EQ(timelines("2"), 3);
}

TEST_F(WidgetHostTest, AFailingExtensionShowsAnErrorTileAndIsAskedAgainLater) {
    ASSERT_TRUE(foundation::paths::ensureDirectory(picture("2").parent_path()));
    ASSERT_TRUE(foundation::files::writeAtomically(picture("2"), "old").isSuccess());
    host->setWidgets({{"1", "com.halvenworks.quondel.quondel-widget", "systemSmall", std::nullopt},
                      {"2", "test.fail", "systemSmall", std::nullopt}});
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
}

} // namespace
} // namespace widgets
