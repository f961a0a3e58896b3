#pragma once
// The fixed demonstration state of the launch argument "--UITestsScreenshots": settings, quick
// actions and saved conversions as the store screenshots show them. It overwrites the user's
// settings and saved conversions, so it runs only in a throw-away profile (VARNEL_HOME pointing
// into the temporary folder); elsewhere it is refused with a console line.
#include <string>
#include <vector>

struct KTLatestExchangeData;

class ScreenshotState {
  public:
    static constexpr const char* launchArgument = "--UITestsScreenshots";

    // True when an argument is exactly the launch argument.
    static bool isRequested(const std::vector<std::string>& arguments);
    // VARNEL_HOME is set and lies inside the temporary folder.
    static bool isThrowAwayProfile();
    // The quick actions of the state for the locale's currency `local` and the cached rates.
    static std::vector<std::string> quickActionOrder(const std::string& local,
                                                     const KTLatestExchangeData* rates);
    // Writes the state; false (nothing written) outside a throw-away profile.
    static bool apply();
};
