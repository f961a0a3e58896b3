// Hand-off offers between instances: real files in a temporary folder, two or three registries
// standing for running instances.
#include <fstream>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "platform/connectivity/HandoffRegistry.hpp"
#include "platform/foundation/Files.hpp"
#include "platform/testing/Testing.hpp"

using connectivity::HandoffRegistry;

namespace {

// The number appears in both the title and userInfo, so offers made with different numbers compare
// unequal and a test can tell which one came back.
ui::UserActivity conversion(const std::string& number) {
    return {"com.halvenworks.quondel.home-info",
            number + " EUR = ? JPY",
            {{"inputCurrency", "EUR"}, {"inputNumber", number}, {"outputCurrency", "JPY"}},
            std::nullopt,
            true};
}

// Gives the permission bits alone, or 0 when the path cannot be read. lstat reports on a link
// itself and not on its target.
mode_t modeOf(const std::filesystem::path& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? st.st_mode & 0777 : 0;
}

} // namespace

// Three registries on one folder stand for three instances. Each step changes one offer and then
// asks the second registry, which publishes nothing itself, which offer is now the newest.
TEST(HandoffRegistry, AnInstanceContinuesTheNewestOfferOfAnother) {
    varnel_testing::TempDir dir;
    const auto folder = dir.path() / "handoff";
    auto first = HandoffRegistry::open(folder), second = HandoffRegistry::open(folder),
         third = HandoffRegistry::open(folder);
    ASSERT_TRUE(first && second && third);
    EXPECT_EQ(modeOf(folder), 0700u);
    // With nothing published the folder is empty, and that gives no offer.
    EXPECT_FALSE(second->latestOffer());

    ASSERT_TRUE(first->publish(conversion("12+3")));
    EXPECT_EQ(modeOf(folder / (first->instance() + ".activity")), 0600u);
    // Its own offer is not one an instance continues.
    EXPECT_FALSE(first->latestOffer());
    auto offer = second->latestOffer();
    ASSERT_TRUE(offer);
    EXPECT_EQ(offer->activity, conversion("12+3"));
    EXPECT_EQ(offer->instance, first->instance());

    // A newer offer of a third instance wins; a later publish replaces the earlier one.
    ASSERT_TRUE(third->publish(conversion("7")));
    // The offer of "12+3" is still published here, so this checks the order of publishing and not
    // just that an offer exists.
    EXPECT_EQ(second->latestOffer()->activity, conversion("7"));
    ASSERT_TRUE(first->publish(conversion("1234567.89")));
    // The first instance is the newest again, though its earlier offer was older than the third's.
    EXPECT_EQ(second->latestOffer()->activity, conversion("1234567.89"));

    first->withdraw();
    // Withdrawing the newest offer brings back the older "7", which shows that a newer offer hides
    // others without removing them.
    EXPECT_EQ(second->latestOffer()->activity, conversion("7"));
    third.reset(); // an instance that ends takes its offer back
    EXPECT_FALSE(second->latestOffer());
}

// Puts bad files into the folder one at a time and expects no offer from any. The files carry the
// name of the writer, a live instance other than the reader, so neither an ended instance nor the
// reader's own offer can explain the refusal.
TEST(HandoffRegistry, IgnoresWhatIsNotAWellFormedOfferOfARunningInstance) {
    varnel_testing::TempDir dir;
    const auto folder = dir.path() / "handoff";
    auto reader = HandoffRegistry::open(folder), writer = HandoffRegistry::open(folder);
    ASSERT_TRUE(reader && writer);
    const auto own = writer->instance();
    // The base text that the cases vary. It is accepted at the end of the test, which shows that
    // the refusals come from what each case changes.
    const std::string valid = R"({"activityType":"t","title":"","userInfo":{"a":"b"},"published":1})";
    struct Case {
        std::string name, text;
    };
    // The first six cases break the content: no JSON, an empty type, a number inside userInfo, a
    // list as userInfo, a text as the time and a number as the page address. The seventh adds
    // 71680 spaces, which JSON allows, so its size alone is at fault. The last two keep the valid
    // text and break the file name.
    for (const auto& c : std::vector<Case>{
             {own + ".activity", "not json"},
             {own + ".activity", R"({"activityType":"","title":"","userInfo":{},"published":1})"},
             {own + ".activity", R"({"activityType":"t","title":"","userInfo":{"a":1},"published":1})"},
             {own + ".activity", R"({"activityType":"t","title":"","userInfo":[],"published":1})"},
             {own + ".activity", R"({"activityType":"t","title":"","userInfo":{},"published":"1"})"},
             {own + ".activity",
              R"({"activityType":"t","title":"","userInfo":{},"published":1,"webpageURL":2})"},
             {own + ".activity", valid + std::string(70 * 1024, ' ')},
             {"notanumber-0.activity", valid},
             {own + ".other", valid},
         }) {
        { std::ofstream(folder / c.name) << c.text; }
        // The text is cut to 60 characters so that a failure of the padded case stays readable.
        // Removing the file afterwards keeps one case from affecting the next.
        EXPECT_FALSE(reader->latestOffer()) << c.name << " " << c.text.substr(0, 60);
        std::filesystem::remove(folder / c.name);
    }
    // A link in place of an offer is not followed.
    { std::ofstream(dir.path() / "elsewhere") << valid; }
    // The target holds a valid offer, so the link is the one reason left to refuse it.
    std::filesystem::create_symlink(dir.path() / "elsewhere", folder / (own + ".activity"));
    EXPECT_FALSE(reader->latestOffer());
    std::filesystem::remove(folder / (own + ".activity"));

    // An offer of an instance that no longer runs is ignored and removed.
    const auto ended = folder / "999999999-0.activity";
    { std::ofstream(ended) << valid; }
    // Looking for offers also cleans up: the next check expects this file to be gone after the
    // call.
    EXPECT_FALSE(reader->latestOffer());
    EXPECT_FALSE(std::filesystem::exists(ended));

    // The temporary stream is destroyed at the end of the statement, which writes out and closes
    // the file before the reader looks.
    std::ofstream(folder / (own + ".activity")) << valid;
    auto offer = reader->latestOffer();
    ASSERT_TRUE(offer);
    EXPECT_EQ(offer->activity.userInfo.at("a"), "b");
}

TEST(HandoffRegistry, RefusesAFolderOthersCanEnter) {
    varnel_testing::TempDir dir;
    const auto open = dir.path() / "open";
    std::filesystem::create_directory(open);
    // Set explicitly, since the mode that create_directory gives depends on the process's umask.
    std::filesystem::permissions(open, std::filesystem::perms(0755));
    EXPECT_FALSE(HandoffRegistry::open(open));
    // The link may be made before its target exists. By the time of the open call the target is
    // there with mode 0700, so it is the link that is refused.
    std::filesystem::create_directory_symlink(dir.path() / "private", dir.path() / "link");
    std::filesystem::create_directory(dir.path() / "private");
    std::filesystem::permissions(dir.path() / "private", std::filesystem::perms(0700));
    EXPECT_FALSE(HandoffRegistry::open(dir.path() / "link"));

    varnel_testing::ScopedEnv runtime("XDG_RUNTIME_DIR", dir.path().string());
    auto folder = HandoffRegistry::defaultFolder();
    ASSERT_TRUE(folder);
    EXPECT_EQ(*folder, dir.path() / "varnel" / "handoff");
    // The folder between the runtime directory and the hand-off folder must be private as well,
    // and it exists as soon as defaultFolder returns.
    EXPECT_EQ(modeOf(dir.path() / "varnel"), 0700u);
}
