/*
 * Checks a saved widget list from three sides: a second list object reads back what the first one
 * saved, malformed text makes the load fail and blocks a later save, and the default paths follow
 * environment variables. The first two tests work on files in a temporary folder of their own; the
 * last only compares path strings.
 */
#include "platform/widgets/WidgetList.hpp"

#include <gtest/gtest.h>

#include "platform/foundation/Files.hpp"
#include "platform/testing/Testing.hpp"
#include "platform/widgets/WidgetLocations.hpp"

namespace widgets {
namespace {

using varnel_testing::ScopedEnv;
using varnel_testing::TempDir;

TEST(WidgetListTest, KeepsTheWidgetsAcrossASave) {
    TempDir dir;
    const auto file = dir.path() / "config" / "widgets.json";
    WidgetList list(file);
    ASSERT_TRUE(list.load().isSuccess()); // no file yet: no widgets
    EXPECT_TRUE(list.widgets().empty());
    list.add("k.graph", "systemSmall", std::nullopt);
    list.add("k.qa", "systemMedium", R"({"class":"SelectQuickActionIntent"})");
    list.add("k.graph", "systemLarge", std::nullopt);
    // The three adds took the ids 1, 2 and 3, so removing 2 leaves a gap that the next add must
    // fill instead of taking 4.
    ASSERT_TRUE(list.remove("2"));
    EXPECT_EQ(list.add("k.qa", "systemSmall", std::nullopt).id, "2"); // the smallest free number
    ASSERT_TRUE(list.setConfiguration("1", "{}"));
    ASSERT_TRUE(list.save().isSuccess());
    EXPECT_EQ(varnel_testing::modeOf(file), 0600u);

    WidgetList again(file);
    ASSERT_TRUE(again.load().isSuccess());
    EXPECT_EQ(again.widgets(), list.widgets());
    // Id 2 is now the widget added after the removal; systemMedium here would mean the removed one
    // had come back.
    EXPECT_EQ(again.find("2")->family, "systemSmall");
    EXPECT_FALSE(again.remove("9"));
}

TEST(WidgetListTest, AMalformedListIsReportedAndNeverOverwritten) {
    TempDir dir;
    const auto file = dir.path() / "widgets.json";
    for (const std::string text : {
             "{ not json",
             R"(["1"])",
             R"({"widgets":[{"id":"1","kind":"k"}]})",                           // no family
             R"({"widgets":[{"id":"../x","kind":"k","family":"systemSmall"}]})", // names a file
             R"({"widgets":[{"id":"1","kind":"k","family":"f"},{"id":"1","kind":"k","family":"f"}]})",
             R"({"widgets":[{"id":"1","kind":"k","family":"f","configuration":7}]})",
         }) {
        ASSERT_TRUE(foundation::files::writeAtomically(file, text).isSuccess());
        WidgetList list(file);
        auto loaded = list.load();
        ASSERT_TRUE(loaded.isFailure()) << text;
        EXPECT_NE(loaded.error().find(file.string()), std::string::npos);
        EXPECT_TRUE(list.widgets().empty());
        // Adding still works in memory after a failed load, but the save must refuse, or the
        // user's damaged file would be replaced by a list holding just this widget.
        list.add("k", "systemSmall", std::nullopt);
        EXPECT_TRUE(list.save().isFailure());
        EXPECT_EQ(foundation::files::read(file).value(), text);
    }
}

TEST(WidgetListTest, LocationsFollowTheHomeThenTheDesktopFolders) {
    struct Case {
        std::optional<std::string> varnelHome, xdgConfig, xdgCache;
        std::string list, cache;
    };
    // VARNEL_HOME wins over both XDG folders. Without it, an XDG value counts if it is absolute;
    // an unset, relative or empty one falls back to the folders under HOME.
    for (const auto& c : std::vector<Case>{
             {"/v", "/c", "/k", "/v/config/widgets.json", "/v/cache/widgets"},
             {std::nullopt, "/c", "/k", "/c/varnel/widgets.json", "/k/varnel/widgets"},
             {std::nullopt, std::nullopt, std::nullopt, "/h/.config/varnel/widgets.json",
              "/h/.cache/varnel/widgets"},
             {std::nullopt, "relative", "", "/h/.config/varnel/widgets.json", "/h/.cache/varnel/widgets"},
         }) {
        // HOME is fixed at /h so that the expected paths are the same on every machine.
        ScopedEnv home("VARNEL_HOME", c.varnelHome), config("XDG_CONFIG_HOME", c.xdgConfig),
            cache("XDG_CACHE_HOME", c.xdgCache), user("HOME", "/h");
        EXPECT_EQ(WidgetLocations::listFile(), c.list);
        EXPECT_EQ(WidgetLocations::cacheDirectory(), c.cache);
    }
}

} // namespace
} // namespace widgets
