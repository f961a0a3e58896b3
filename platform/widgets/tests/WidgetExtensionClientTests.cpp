#include "platform/widgets/WidgetExtensionClient.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/testing/Testing.hpp"
#include "platform/widgets/tests/support/FakePrograms.hpp"

namespace widgets {
namespace {

// The temporary stream is closed at the end of its statement, so the script is complete before it
// is made executable; a newly written file has no execute permission by itself.
void makeProgram(const std::filesystem::path& file) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << "#!/bin/sh\nexit 0\n";
    std::filesystem::permissions(file, std::filesystem::perms::owner_all);
}

using widgets::testing::FakePrograms;

// Members are built in the order declared, and the client's initializer asks `programs` for its
// paths, so `programs` has to stay above `client`.
class WidgetExtensionClientTest : public ::testing::Test {
  protected:
    FakePrograms programs;
    varnel_testing::TempDir output;
    WidgetExtensionClient client{{programs.widgets(), programs.configuration()}, 20};
};

TEST_F(WidgetExtensionClientTest, AsksWithArgumentsAndReadsTheReplies) {
    auto kinds = client.list();
    ASSERT_TRUE(kinds.isSuccess()) << kinds.error().message;
    ASSERT_EQ(kinds.value().size(), 2u);
    EXPECT_EQ(kinds.value()[1].intentClass, "SelectQuickActionIntent");

    // A configuration with a quote and a space stays one argument: no shell in between.
    const std::string archive =
        R"({"class":"SelectQuickActionIntent","parameters":{"pair":{"identifier":"USD_EUR"}},"x":"a 'b"})";
    HostedWidget widget{"1", "com.halvenworks.quondel.qa-widget", "systemSmall", archive};
    auto timeline = client.entries("timeline", widget, output.path(), {"dark", "vibrant", std::nullopt});
    ASSERT_TRUE(timeline.isSuccess()) << timeline.error().message;
    ASSERT_EQ(timeline.value().entries.size(), 2u);
    EXPECT_EQ(timeline.value().entries[0].url, "quondel://currency_pairs/USD_EUR");
    EXPECT_TRUE(std::filesystem::exists(timeline.value().entries[1].image));
    ASSERT_TRUE(timeline.value().policy);
    EXPECT_EQ(timeline.value().policy->kind, WidgetReloadPolicy::Kind::after);
    auto calls = programs.extensionCalls();
    // The earlier list() is calls[0], so the timeline request is calls[1].
    ASSERT_EQ(calls.size(), 2u);
    // The whole line is compared, so an extra argument would show. The third field of the
    // appearance is unset and adds none.
    EXPECT_EQ(calls[1],
              "varnel-widgets timeline --kind com.halvenworks.quondel.qa-widget --family systemSmall "
              "--output-dir " +
                  output.path().string() + " --appearance dark --rendering-mode vibrant --configuration " +
                  archive);

    auto options = client.options("GraphWidgetConfigIntent", "fromCurrency", std::string("us"), std::nullopt);
    ASSERT_TRUE(options.isSuccess());
    EXPECT_EQ(options.value()[0].title, "Favourites");
    // The search text becomes --search, while the last argument, left unset, leaves nothing on the
    // command line.
    EXPECT_EQ(
        programs.extensionCalls().back(),
        "varnel-widget-config options --intent GraphWidgetConfigIntent --parameter fromCurrency --search us");
    auto fallback = client.defaultValue("GraphWidgetConfigIntent", "toCurrency", std::nullopt);
    ASSERT_TRUE(fallback.isSuccess());
    EXPECT_NE(fallback.value()->find("USD_EUR"), std::string::npos);
    auto recommendations = client.recommendations("com.halvenworks.quondel.qa-widget");
    ASSERT_TRUE(recommendations.isSuccess());
    EXPECT_EQ(recommendations.value().size(), 2u);
}

TEST_F(WidgetExtensionClientTest, AnExtensionThatMisbehavesIsAFailureWithItsReason) {
    struct Case {
        std::string kind;
        std::string reason;
        double timeout = 20; // a loaded machine starts programs slowly
    };
    for (const auto& c : std::vector<Case>{
             {"test.slow", "varnel-widgets did not answer within 0.3 s and was stopped", 0.3},
             {"test.bad", "varnel-widgets: the extension's reply is not a JSON object"},
             {"test.fail", "varnel-widgets: the rates are not there"},
             {"test.crash", "varnel-widgets crashed"},
             {"test.outside", "varnel-widgets: an entry's picture is outside " + output.path().string()},
         }) {
        // The time limit is fixed when a client is built, so each case needs its own.
        WidgetExtensionClient limited{{programs.widgets(), programs.configuration()}, c.timeout};
        auto reply =
            limited.entries("timeline", {"1", c.kind, "systemSmall", std::nullopt}, output.path(), {});
        ASSERT_TRUE(reply.isFailure()) << c.kind;
        EXPECT_EQ(reply.error().message, c.reason);
    }
    WidgetExtensionClient missing{{(programs.folder() / "nothing-here").string(), "nothing-either"}, 1};
    auto reply = missing.list();
    ASSERT_TRUE(reply.isFailure());
    EXPECT_NE(reply.error().message.find("cannot start"), std::string::npos) << reply.error().message;
}

TEST(WidgetExtensionClientPrograms, AProgramFoundNowhereNamesEveryPlaceLookedIn) {
    varnel_testing::TempDir dir;
    const auto a = dir.path() / "a", b = dir.path() / "b";
    // Folder `a` is never created, so the lookup has to pass over a missing folder to reach `b`.
    makeProgram(b / "varnel-widgets");
    // Keeps a copy installed on the machine from being found; the folder named here does not
    // exist.
    varnel_testing::ScopedEnv path{"PATH", (dir.path() / "bin").string()};
    auto programs = WidgetExtensionClient::programsIn({a, b});
    EXPECT_EQ(programs.widgets, (b / "varnel-widgets").string());
    // A program found nowhere keeps its bare name. The lookup itself does not fail; the error
    // comes when the program is first needed, below.
    EXPECT_EQ(programs.configuration, "varnel-widget-config");
    auto options = WidgetExtensionClient(programs, 20)
                       .options("GraphWidgetConfigIntent", "fromCurrency", std::nullopt, std::nullopt);
    ASSERT_TRUE(options.isFailure());
    EXPECT_EQ(options.error().message, "cannot start varnel-widget-config: not found in " + a.string() +
                                           ", " + b.string() + " or PATH (" + (dir.path() / "bin").string() +
                                           ")");
}

} // namespace
} // namespace widgets
