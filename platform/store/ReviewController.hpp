#pragma once
// The store's review request and the running build's version string. There is no store here: a
// request is recorded and logged to the console; the platform alone would decide whether to show it.
#include <optional>
#include <string>

namespace store {

class ReviewController {
  public:
    static void requestReview();
    // Requests since start (or the last reset).
    static int requestCount();
    static void resetRecord();
};

// The bundle's build version (its CFBundleVersion), none when the build has none.
std::optional<std::string> appBuildVersion();
// The bundle's marketing version (its CFBundleShortVersionString).
std::string appShortVersion();
// Tests: replaces the build version; reset() returns to the build's own.
void setAppBuildVersionForTesting(std::optional<std::string> version);
void resetAppBuildVersionForTesting();

} // namespace store
