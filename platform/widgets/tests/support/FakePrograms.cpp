/*
 * Fills a temporary folder with links to the real or fake programs and points PATH and the two log
 * variables at it. The fakes append their calls to logs in that folder, which the accessors read
 * back afresh each time.
 */
#include "platform/widgets/tests/support/FakePrograms.hpp"
#include "platform/testing/Testing.hpp"

#include <cstdlib>
#include <fstream>

namespace widgets::testing {
namespace {

// A log that does not exist yet gives no lines, so a program that was never called reads as an
// empty list.
std::vector<std::string> linesOf(const std::filesystem::path& file) {
    std::vector<std::string> out;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

std::string pathWith(const std::filesystem::path& folder) {
    const char* path = std::getenv("PATH");
    return folder.string() + ":" + (path ? path : "/usr/bin:/bin");
}

} // namespace

bool FakePrograms::realProgramsBuilt() {
    return std::string(VARNEL_WIDGETS_PROGRAM).size() > 0 &&
           std::string(VARNEL_WIDGET_CONFIG_PROGRAM).size() > 0;
}

// The folder is declared before the environment guards because their values are built from its
// path. Real extensions are used only if both were built.
FakePrograms::FakePrograms(bool real)
    : real_(real && realProgramsBuilt()), path_("PATH", pathWith(dir_.path())),
      appLog_("FAKE_VARNEL_LOG", (dir_.path() / "app.log").string()),
      extensionLog_("FAKE_WIDGETS_LOG", (dir_.path() / "extensions.log").string()) {
    std::filesystem::create_symlink(real_ ? VARNEL_WIDGETS_PROGRAM : VARNEL_WIDGETS_FAKE, widgets());
    std::filesystem::create_symlink(real_ ? VARNEL_WIDGET_CONFIG_PROGRAM : VARNEL_WIDGETS_FAKE,
                                    configuration());
    std::filesystem::create_symlink(VARNEL_WIDGETS_FAKE, folder() / "varnel");
    // A link of the file itself: a symbolic link would put the host back in its build folder.
    std::error_code linked;
    std::filesystem::create_hard_link(VARNEL_WIDGET_HOST, host(), linked);
    // Hard links cannot cross file systems, so a copy takes over when linking fails.
    if (linked) std::filesystem::copy_file(VARNEL_WIDGET_HOST, host());
}

std::vector<std::string> FakePrograms::appCalls() const {
    return linesOf(folder() / "app.log");
}

std::vector<std::string> FakePrograms::extensionCalls() const {
    return linesOf(folder() / "extensions.log");
}

} // namespace widgets::testing
