/*
 * Keeps a count of actions in the defaults store and requests a review once it reaches a
 * threshold, unless the same build has already asked.
 */
#include "packages/feedback/KTAppStoreReviewManager.hpp"

#include "platform/store/AppVersion.hpp"
#include "platform/store/ReviewController.hpp"

namespace KTAppStoreReviewManager {
namespace {
constexpr std::string_view kCountKey = "reviewWorthyActionCount";
constexpr std::string_view kLastVersionKey = "lastReviewRequestAppVersion";
} // namespace

void requestReviewIfAppropriate(std::optional<int> inputReviewWorthyActionCount) {
    requestReviewIfAppropriate(inputReviewWorthyActionCount, *foundation::Defaults::standard());
}

void requestReviewIfAppropriate(std::optional<int> inputReviewWorthyActionCount,
                                foundation::Defaults& standard) {
    // The new count is stored before any check, so calls that return early still add up.
    const std::int64_t count = standard.integerForKey(kCountKey) + 1;
    standard.setInteger(count, kCountKey);
    // Without a threshold, counts 1 to 5 stop here and the sixth goes on; with a threshold of 3,
    // the third does.
    if (!inputReviewWorthyActionCount && count <= 5) return;
    if (inputReviewWorthyActionCount && count < *inputReviewWorthyActionCount) return;
    const auto current = store::AppVersion::shared().buildVersion();
    const auto last = standard.stringForKey(kLastVersionKey);
    // The count is not reset here, so the first action under a new build can already ask.
    if (current && last && *current == *last) return;
    store::ReviewController::shared().requestReview();
    standard.setInteger(0, kCountKey);
    if (current)
        standard.setString(*current, kLastVersionKey);
    else
        standard.removeObjectForKey(kLastVersionKey);
}

} // namespace KTAppStoreReviewManager
