// The account is the sync folder: usable while it is a folder the user can write.
#include <gtest/gtest.h>

#include <fstream>
#include <future>
#include <optional>

#include "platform/cloud/CloudAccount.hpp"
#include "platform/testing/Testing.hpp"

namespace {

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
        varnel_testing::ScopedEnv folder{"VARNEL_SYNC_FOLDER", (dir.path() / "made" / "here").string()};
        EXPECT_EQ(askStatus(account), cloud::AccountStatus::available) << "made when missing";
        EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "made" / "here"));
    }
    std::ofstream(dir.path() / "a-file") << "x";
    varnel_testing::ScopedEnv folder{"VARNEL_SYNC_FOLDER", (dir.path() / "a-file").string()};
    EXPECT_EQ(askStatus(account), cloud::AccountStatus::noAccount);
}
