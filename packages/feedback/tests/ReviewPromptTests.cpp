/*
 * Checks when a count of review-worthy actions turns into a review request. The fixture holds the
 * standard defaults store and a controller that counts requests; act() hands that store to the
 * manager, and requests() and count() read back the outcome. The fixture's tests put a build
 * version in force before they act, so a result depends on the threshold, the stored count and the
 * version stored at the last request.
 */
#include <gtest/gtest.h>

#include "packages/feedback/KTAppStoreReviewManager.hpp"
#include "platform/foundation/Shared.hpp"
#include "platform/store/AppVersion.hpp"
#include "platform/store/ReviewController.hpp"
#include "platform/testing/Testing.hpp"

namespace {

using Build = foundation::Shared<store::AppVersion>::Override;

Build build(std::optional<std::string> version) {
    return Build(std::make_shared<store::AppVersion>(std::move(version)));
}

class ReviewPrompt : public ::testing::Test {
  protected:
    void act(std::optional<int> threshold) {
        KTAppStoreReviewManager::requestReviewIfAppropriate(threshold, *standard);
    }
    int requests() const { return controller->requestCount(); }
    std::int64_t count() const { return standard->integerForKey("reviewWorthyActionCount"); }

    varnel_testing::TempHome home;
    varnel_testing::ConsoleCapture console;
    std::shared_ptr<foundation::Defaults> standard = foundation::Defaults::openStandard();
    std::shared_ptr<store::ReviewController> controller = std::make_shared<store::ReviewController>();
    // Members are built in the order declared, so `controller` must stand above this line, and
    // `home` above `standard`.
    foundation::Shared<store::ReviewController>::Override controllerScope{controller};
};

} // namespace

TEST_F(ReviewPrompt, ThresholdTwoAsksOnTheSecondActionThenOncePerBuild) {
    {
        auto build42 = build("42");
        act(2);
        EXPECT_EQ(requests(), 0);
        EXPECT_EQ(count(), 1);
        act(2);
        EXPECT_EQ(requests(), 1);
        EXPECT_EQ(count(), 0);
        EXPECT_EQ(standard->stringForKey("lastReviewRequestAppVersion"), "42");
        EXPECT_TRUE(console.contains("Store: review requested"));
        for (int i = 0; i < 5; ++i)
            act(2);
        EXPECT_EQ(requests(), 1); // build 42 never asks again
        EXPECT_EQ(count(), 5);    // while the count keeps rising
    }
    auto build43 = build("43");
    // Build 42 left a count of 5, so this action is the sixth, well past 2; the changed version is
    // what lets the request through.
    act(2);
    EXPECT_EQ(requests(), 2); // the update asks at once
    EXPECT_EQ(standard->stringForKey("lastReviewRequestAppVersion"), "43");
}

TEST_F(ReviewPrompt, WithoutAThresholdTheSixthActionAsks) {
    auto build42 = build("42");
    // Five actions stay below the built-in threshold and the sixth reaches it.
    for (int i = 0; i < 5; ++i)
        act(std::nullopt);
    EXPECT_EQ(requests(), 0);
    act(std::nullopt);
    EXPECT_EQ(requests(), 1);
    EXPECT_EQ(count(), 0);
}

TEST_F(ReviewPrompt, ABuildWithoutAVersionAsksEveryTimeTheThresholdIsReached) {
    // A version left by an earlier request must be gone afterwards, not merely ignored.
    standard->setString("41", "lastReviewRequestAppVersion");
    auto noVersion = build(std::nullopt);
    act(1);
    act(1);
    EXPECT_EQ(requests(), 2);
    EXPECT_FALSE(standard->isPresent("lastReviewRequestAppVersion"));
}

TEST_F(ReviewPrompt, TheCounterLivesInTheStandardStoreOnly) {
    auto build42 = build("42");
    auto suite = foundation::Defaults::openSuite("group.com.halvenworks.quondel");
    // With a threshold of 3 a single action cannot trigger a request, so the count stays at 1
    // instead of going back to 0.
    act(3);
    EXPECT_FALSE(suite->isPresent("reviewWorthyActionCount"));
    EXPECT_EQ(count(), 1);
}

TEST(AppVersion, TheBuildsOwnVersion) {
    EXPECT_EQ(store::AppVersion::shared().buildVersion(), "1");
}
