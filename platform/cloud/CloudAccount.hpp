#pragma once
// The account of the cloud container: whether this user can use the private database now. The
// answer comes once, on a thread of the account's own (never the caller's), as a status or an
// error. Tests install `FakeCloudAccount` with `foundation::Shared<CloudAccount>::Override`.
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/cloud/CloudError.hpp"
#include "platform/foundation/SerialQueue.hpp"
#include "platform/foundation/Shared.hpp"

namespace cloud {

enum class AccountStatus { couldNotDetermine, available, restricted, noAccount, temporarilyUnavailable };

class CloudAccount {
  public:
    // Exactly one of the two is set.
    using Completion =
        std::function<void(std::optional<AccountStatus> status, std::optional<CloudError> error)>;

    virtual ~CloudAccount() = default;
    static CloudAccount& shared() { return foundation::Shared<CloudAccount>::ref(); }
    static std::shared_ptr<CloudAccount> makeShared();

    virtual void accountStatus(const std::string& containerIdentifier, Completion completion) = 0;
};

// The sync folder is the account: available when one is chosen and it is (or can be made) a folder
// this user can write; no account before a folder is chosen, or when the chosen place is something
// else or cannot be made.
class SyncFolderAccount final : public CloudAccount {
  public:
    void accountStatus(const std::string& containerIdentifier, Completion completion) override;

  private:
    foundation::SerialQueue queue_{"cloud.account"};
};

// Answers what the test scripted: a status (available by default) or an error.
class FakeCloudAccount final : public CloudAccount {
  public:
    void setStatus(AccountStatus status);
    void setError(CloudError error);
    void accountStatus(const std::string& containerIdentifier, Completion completion) override;
    // Blocks until every answer so far was delivered.
    void waitUntilIdle() { queue_.waitUntilIdle(); }

  private:
    std::mutex mutex_;
    std::optional<AccountStatus> status_ = AccountStatus::available;
    std::optional<CloudError> error_;
    foundation::SerialQueue queue_{"cloud.account.fake"};
};

} // namespace cloud
