#include <cstdlib>
#include <filesystem>
#include <pwd.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/foundation/Environment.hpp"
#include "platform/foundation/Files.hpp"
#include "platform/testing/Testing.hpp"

namespace fs = std::filesystem;
using varnel_testing::ScopedEnv;

namespace {

fs::path passwdHome() {
    const passwd* entry = ::getpwuid(::getuid());
    return entry ? fs::path(entry->pw_dir) : fs::path();
}

} // namespace

// Relative locations read the same folders in every part of the program and every program it
// starts, wherever those run from.
TEST(Environment, RelativeLocationsBecomeAbsoluteOnceAtStart) {
    ScopedEnv home("VARNEL_HOME", "profile/one"), cache("XDG_CACHE_HOME", "./cache"),
        config("XDG_CONFIG_HOME", "/etc/xdg-config"), sync("VARNEL_SYNC_FOLDER", std::nullopt);
    foundation::prepareEnvironment();
    const fs::path here = fs::current_path();
    EXPECT_EQ(fs::path(std::getenv("VARNEL_HOME")), here / "profile/one");
    EXPECT_EQ(fs::path(std::getenv("XDG_CACHE_HOME")), here / "cache");
    EXPECT_STREQ(std::getenv("XDG_CONFIG_HOME"), "/etc/xdg-config");
    EXPECT_EQ(std::getenv("VARNEL_SYNC_FOLDER"), nullptr);
    EXPECT_EQ(foundation::paths::dataHome(), here / "profile/one");
}

// Without HOME the data live in the user's own home, never in a folder anyone may make (/tmp).
TEST(Environment, WithoutHomeTheDataHomeIsThePasswdEntrysHome) {
    const fs::path own = passwdHome();
    ASSERT_FALSE(own.empty());
    ScopedEnv noVarnel("VARNEL_HOME", std::nullopt), noXdg("XDG_DATA_HOME", std::nullopt),
        noHome("HOME", std::nullopt);
    EXPECT_EQ(foundation::paths::dataHome(), own / ".local/share/varnel");
    foundation::prepareEnvironment();
    ASSERT_NE(std::getenv("HOME"), nullptr);
    EXPECT_EQ(fs::path(std::getenv("HOME")), own);
}
