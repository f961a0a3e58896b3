#include <filesystem>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "platform/foundation/Bundle.hpp"
#include "platform/foundation/Files.hpp"
#include "platform/testing/Testing.hpp"

namespace fs = std::filesystem;
using namespace foundation;

TEST(Files, AppGroupContainerFollowsVarnelHomeAndIsPrivate) {
    varnel_testing::TempHome home;
    auto container = paths::appGroupContainer();
    EXPECT_EQ(container, home.path() / "group.com.halvenworks.quondel");
    struct stat st {};
    ASSERT_EQ(::stat(container.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_TRUE(paths::isInside(paths::programDirectory(), home.path()));
}

TEST(Files, DataHomeFallsBackToXdgThenHome) {
    varnel_testing::ScopedEnv noHome("VARNEL_HOME", std::nullopt);
    {
        varnel_testing::ScopedEnv xdg("XDG_DATA_HOME", "/srv/data");
        EXPECT_EQ(paths::dataHome(), fs::path("/srv/data/varnel"));
    }
    varnel_testing::ScopedEnv noXdg("XDG_DATA_HOME", std::nullopt);
    varnel_testing::ScopedEnv user("HOME", "/home/ann");
    EXPECT_EQ(paths::dataHome(), fs::path("/home/ann/.local/share/varnel"));
}

TEST(Files, AtomicWriteReplacesWholeFileWithPrivateMode) {
    varnel_testing::TempDir dir;
    auto file = dir.path() / "latest.plist";
    ASSERT_TRUE(files::writeAtomically(file, "first").isSuccess());
    ASSERT_TRUE(files::writeAtomically(file, "second, longer").isSuccess());
    auto read = files::read(file);
    ASSERT_TRUE(read.isSuccess());
    EXPECT_EQ(read.value(), "second, longer");
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // No temporary file is left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

TEST(Files, ErrorsAreReportedNotSwallowed) {
    varnel_testing::TempDir dir;
    auto missing = files::read(dir.path() / "missing.json");
    ASSERT_TRUE(missing.isFailure());
    EXPECT_EQ(missing.error(), std::errc::no_such_file_or_directory);
    EXPECT_TRUE(files::writeAtomically(dir.path() / "no" / "such" / "folder.json", "x").isFailure());
}

TEST(Files, SafeComponentsAndContainment) {
    for (const char* good : {"USD", "chart_USD-EUR_30", "latest.plist"})
        EXPECT_TRUE(paths::isSafeComponent(good)) << good;
    for (const char* bad : {"", ".", "..", "../x", "a/b", "a b", "x\n"})
        EXPECT_FALSE(paths::isSafeComponent(bad)) << bad;
    EXPECT_TRUE(paths::isInside("/a/b/c", "/a/b"));
    EXPECT_FALSE(paths::isInside("/a/b/../c", "/a/b"));
    EXPECT_FALSE(paths::isInside("/a/b", "/a/b"));
}

TEST(Bundle, FindsResourcesByNameAndRefusesPaths) {
    varnel_testing::TempDir dir;
    ASSERT_TRUE(files::writeAtomically(dir.path() / "USD.json", "{}").isSuccess());
    auto bundle = Bundle::open(dir.path());
    ASSERT_TRUE(bundle);
    EXPECT_EQ(bundle->pathForResource("USD", "json"), dir.path() / "USD.json");
    EXPECT_FALSE(bundle->pathForResource("EUR", "json"));
    EXPECT_FALSE(bundle->pathForResource("../USD", "json"));
    EXPECT_FALSE(Bundle::open(dir.path() / "missing.bundle"));
}
