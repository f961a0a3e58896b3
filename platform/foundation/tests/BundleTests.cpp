#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/foundation/Bundle.hpp"
#include "platform/foundation/Files.hpp"
#include "platform/testing/Testing.hpp"

namespace fs = std::filesystem;
using foundation::paths::isTrustedFolder;

// Resources come only from where no one but the user or root can put them: a folder any user may
// make things in (/tmp, or one opened to all) could otherwise hand the program texts and pictures.
TEST(Bundle, ResourcesOnlyFromFoldersOthersCannotChange) {
    varnel_testing::TempDir prefix;
    const fs::path share = prefix.path() / "share" / "varnel";
    ASSERT_TRUE(foundation::paths::ensureDirectory(share));
    EXPECT_TRUE(isTrustedFolder(share)) << "a folder of the user's own, in the sticky /tmp";
    EXPECT_FALSE(isTrustedFolder("share/varnel")) << "a path relative to wherever the program runs";

    ::chmod(prefix.path().c_str(), 0777);
    EXPECT_FALSE(isTrustedFolder(share)) << "anyone may have made share/varnel there";
    ::chmod(prefix.path().c_str(), 01777);
    EXPECT_TRUE(isTrustedFolder(share)) << "sticky: others cannot move the user's share away";
    ::chmod(share.c_str(), 01777);
    EXPECT_FALSE(isTrustedFolder(share)) << "others may add to the folder itself";
    ::chmod(share.c_str(), 0700);
    ::chmod(prefix.path().c_str(), 0700);

    const fs::path linked = prefix.path() / "linked";
    fs::create_directory_symlink(prefix.path() / "share", linked);
    EXPECT_FALSE(isTrustedFolder(linked / "varnel")) << "a link in the way is not followed";
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(share.c_str(), 65534, 65534), 0);
        EXPECT_FALSE(isTrustedFolder(share)) << "another user's folder";
    }
}

// The build's staged resources are found from the program's own place, as the test data are: no
// compile line holds the tree's absolute paths, so a build in another folder takes its objects from
// the shared compiler cache.
TEST(Bundle, TheBuildTreesResourcesAreFoundFromTheProgramsPlace) {
    const auto tree = foundation::paths::buildTree();
    ASSERT_TRUE(tree);
    EXPECT_TRUE(fs::exists(*tree / "CMakeCache.txt"));
    EXPECT_EQ(foundation::Bundle::codeResourcePath(), *tree / "resources");
    EXPECT_TRUE(foundation::Bundle::resourceBundle("Strings.bundle"));

    std::ifstream in(*tree / "compile_commands.json");
    const auto commands = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(commands.is_array());
    const std::string source = fs::path(VARNEL_SOURCE_ROOT).lexically_normal().string();
    int foundation = 0;
    for (const auto& entry : commands) {
        const std::string file = entry.value("file", "");
        if (file.find("/platform/foundation/") == std::string::npos ||
            file.find("/tests/") != std::string::npos)
            continue;
        ++foundation;
        const std::string command = entry.value("command", "");
        for (std::size_t at = command.find(" -D"); at != std::string::npos;
             at = command.find(" -D", at + 1)) {
            const std::string definition = command.substr(at + 1, command.find(' ', at + 1) - at - 1);
            EXPECT_EQ(definition.find(tree->string()), std::string::npos) << file << ": " << definition;
            EXPECT_EQ(definition.find(source), std::string::npos) << file << ": " << definition;
        }
    }
    EXPECT_GT(foundation, 0);
}
