/*
 * Builds small shell scripts in a temporary folder and checks which of them the lookup picks. The
 * same name is looked up again after each new file, so the expected place moves from PATH to build
 * and then to a folder ahead of build; the steps depend on what the earlier ones left on disk.
 */
#include "platform/foundation/ProgramLocations.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/foundation/Files.hpp"
#include "platform/testing/Testing.hpp"

namespace foundation {
namespace {

namespace fs = std::filesystem;

// Without the execute bits the file exists but cannot be run, which is the case the lookup has to
// pass over.
void makeProgram(const fs::path& file, bool executable = true) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << "#!/bin/sh\nexit 0\n";
    fs::permissions(file, executable ? fs::perms::owner_all : fs::perms::owner_read | fs::perms::owner_write);
}

TEST(ProgramLocationsTest, TheFirstFolderWithTheProgramWinsAndPathComesLast) {
    varnel_testing::TempDir dir;
    const auto beside = dir.path() / "beside", build = dir.path() / "build", onPath = dir.path() / "path";
    makeProgram(onPath / "varnel-widgets");
    // PATH is replaced as a whole, so a copy installed on the machine cannot be found instead.
    varnel_testing::ScopedEnv path{"PATH", onPath.string()};
    EXPECT_EQ(ProgramLocations::locate("varnel-widgets", {beside, build}).program,
              (onPath / "varnel-widgets").string());
    makeProgram(build / "varnel-widgets");
    // A file that cannot run, or a folder of the name, is no program.
    makeProgram(beside / "varnel-widgets", false);
    fs::create_directories(beside / "varnel-widget-config");
    EXPECT_EQ(ProgramLocations::locate("varnel-widgets", {beside, build}).program,
              (build / "varnel-widgets").string());
    makeProgram(beside / "other" / "varnel-widgets");
    EXPECT_EQ(ProgramLocations::locate("varnel-widgets", {beside / "other", build}).program,
              (beside / "other" / "varnel-widgets").string());

    // The running program's own folder comes first.
    auto folders = ProgramLocations::folders();
    // front() on an empty vector is undefined, so the test stops here if there are no folders.
    ASSERT_FALSE(folders.empty());
    EXPECT_EQ(folders.front(), paths::executablePath().parent_path());
}

} // namespace
} // namespace foundation
