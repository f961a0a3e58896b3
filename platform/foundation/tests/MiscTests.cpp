/*
 * Small checks of the foundation helpers for results, console lines, fatal errors and UUIDs.
 * Console and fatal output are caught by scoped objects from the testing library, which have to
 * exist before the call they watch.
 */
#include <set>

#include <gtest/gtest.h>

#include "platform/foundation/Console.hpp"
#include "platform/foundation/Fatal.hpp"
#include "platform/foundation/Files.hpp"
#include "platform/foundation/Result.hpp"
#include "platform/foundation/UUID.hpp"
#include "platform/testing/Testing.hpp"

using namespace foundation;

TEST(Result, HoldsValueOrError) {
    auto ok = Result<int, std::string>::success(3);
    auto bad = Result<int, std::string>::failure("no");
    EXPECT_TRUE(ok.isSuccess());
    EXPECT_EQ(ok.value(), 3);
    EXPECT_TRUE(bad.isFailure());
    EXPECT_EQ(bad.error(), "no");
}

TEST(Console, LinesReachTheSink) {
    varnel_testing::ConsoleCapture capture;
    console::print("Time elapsed. Lets download again!");
    EXPECT_TRUE(capture.contains("Time elapsed. Lets download again!"));
}

TEST(Fatal, HandlerSeesTheMessage) {
    varnel_testing::FatalCatcher catcher;
    EXPECT_THROW(fatalError("unable to find bundle named KTForex_KTForex"), varnel_testing::FatalStop);
    // EXPECT_THROW looks at the type alone, so a second call is caught by hand to compare the
    // message.
    try {
        fatalError("boom");
    } catch (const varnel_testing::FatalStop& stop) {
        EXPECT_STREQ(stop.what(), "boom");
    }
}

TEST(UUID, RandomVersionFour) {
    std::set<std::string> seen;
    for (int i = 0; i < 100; ++i) {
        auto id = makeUUID();
        EXPECT_TRUE(isUUID(id)) << id;
        // In the 8-4-4-4-12 form, index 14 comes after 8 + 1 + 4 + 1 characters: it is the first
        // digit of the third group, which holds the version.
        EXPECT_EQ(id[14], '4');
        seen.insert(id);
    }
    EXPECT_EQ(seen.size(), 100u);
    EXPECT_FALSE(isUUID("not-a-uuid"));
}
