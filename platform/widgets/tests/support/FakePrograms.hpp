#pragma once
// A folder of programs for the host's tests, put first on PATH while alive: "varnel-widgets" and
// "varnel-widget-config" (the real extensions when the build has them and `real` is asked, else
// the fake), "varnel", a fake app that records its arguments, and the host program itself, which
// finds its programs beside it before the build tree's.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/testing/Testing.hpp"

namespace widgets::testing {

class FakePrograms {
  public:
    explicit FakePrograms(bool real = false);
    const std::filesystem::path& folder() const { return dir_.path(); }
    std::string widgets() const { return (folder() / "varnel-widgets").string(); }
    std::string configuration() const { return (folder() / "varnel-widget-config").string(); }
    std::string host() const { return (folder() / "varnel-widget-host").string(); }
    // Whether the real extension programs answer.
    bool real() const { return real_; }
    // Each call of the fake app and of the fake extensions, one line of arguments each.
    std::vector<std::string> appCalls() const;
    std::vector<std::string> extensionCalls() const;

    static bool realProgramsBuilt();

  private:
    varnel_testing::TempDir dir_;
    bool real_;
    varnel_testing::ScopedEnv path_;
    varnel_testing::ScopedEnv appLog_;
    varnel_testing::ScopedEnv extensionLog_;
    // Programs of a sanitizer build: the font libraries' process-long allocations are no finding.
    varnel_testing::ScopedEnv quietSanitizer_{"ASAN_OPTIONS", "detect_leaks=0"};
};

} // namespace widgets::testing
