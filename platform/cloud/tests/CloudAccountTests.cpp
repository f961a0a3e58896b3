// The account is the sync folder: usable while it is a folder the user can write.
#include <gtest/gtest.h>

#include <fstream>
#include <future>
#include <optional>

#include "platform/cloud/CloudAccount.hpp"
#include "platform/foundation/Files.hpp"
#include "platform/foundation/SyncFolderChoice.hpp"
#include "platform/testing/Testing.hpp"

namespace {

// Turns the callback answer into a return value. The promise is captured by reference, which holds
// because `get` blocks until the callback has run, on whichever thread that is. A callback that
// never came would hang the test, and a second one would throw from `set_value`.
std::optional<cloud::AccountStatus> askStatus(cloud::CloudAccount& account) {
    std::promise<std::optional<cloud::AccountStatus>> answer;
    account.accountStatus("iCloud.example", [&](auto status, auto) { answer.set_value(status); });
    return answer.get_future().get();
}

} // namespace

TEST(SyncFolderAccount, AvailableWhileTheSyncFolderIsAWritableFolder) {
    varnel_testing::TempDir dir;
    cloud::SyncFolderAccount account;
    {
        // Two missing levels, `made` and `here`, so asking for the status has to create the parent
        // as well.
        varnel_testing::ScopedEnv folder{"VARNEL_SYNC_FOLDER", (dir.path() / "made" / "here").string()};
        EXPECT_EQ(askStatus(account), cloud::AccountStatus::available) << "made when missing";
        EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "made" / "here"));
    }
    // A regular file now holds the name. The same account object is asked again, so its answer
    // must follow the variable rather than be remembered from the first call.
    std::ofstream(dir.path() / "a-file") << "x";
    varnel_testing::ScopedEnv folder{"VARNEL_SYNC_FOLDER", (dir.path() / "a-file").string()};
    EXPECT_EQ(askStatus(account), cloud::AccountStatus::noAccount);
}

TEST(SyncFolderAccount, NoFolderChosenIsNoAccountUntilTheUserChoosesOne) {
    varnel_testing::TempHome home;
    varnel_testing::ScopedEnv unset{"VARNEL_SYNC_FOLDER", std::nullopt};
    cloud::SyncFolderAccount account;
    EXPECT_EQ(askStatus(account), cloud::AccountStatus::noAccount);
    EXPECT_FALSE(foundation::paths::chosenSyncFolder());

    // What the user types: a whole path or one in the home folder; anything else says why not.
    varnel_testing::ScopedEnv homeFolder{"HOME", home.path().string()};
    for (const char* typed : {"", "Sync", "relative/folder"})
        EXPECT_FALSE(foundation::paths::chooseSyncFolder(typed)) << typed;
    // The outer spaces go, `~` becomes HOME and the last slash is dropped. The slash matters
    // below, since `Varnel/` and `Varnel` compare as different paths.
    auto chosen = foundation::paths::chooseSyncFolder(" ~/Sync/Varnel/ ");
    ASSERT_TRUE(chosen) << chosen.error();
    EXPECT_EQ(chosen.value(), home.path() / "Sync" / "Varnel");
    EXPECT_TRUE(std::filesystem::is_directory(chosen.value()));
    EXPECT_EQ(foundation::paths::chosenSyncFolder(), chosen.value());
    EXPECT_EQ(foundation::paths::syncFolder(), chosen.value());
    // The account made before the choice answered `noAccount` above and now sees the new folder
    // without being rebuilt.
    EXPECT_EQ(askStatus(account), cloud::AccountStatus::available);

    // The variable still overrides the choice.
    varnel_testing::ScopedEnv forced{"VARNEL_SYNC_FOLDER", (home.path() / "forced").string()};
    EXPECT_TRUE(foundation::paths::isSyncFolderFromEnvironment());
    // The earlier choice was `Sync/Varnel`, yet `chosenSyncFolder` itself answers with the
    // variable's path.
    EXPECT_EQ(foundation::paths::chosenSyncFolder(), home.path() / "forced");
}
