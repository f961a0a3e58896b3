/*
 * Answers account status requests through a serial queue, either from the state of the chosen sync
 * folder or from a value set by a test.
 */
#include "platform/cloud/CloudAccount.hpp"

#include <unistd.h>

#include "platform/foundation/Files.hpp"
#include "platform/foundation/SyncFolderChoice.hpp"

namespace cloud {

std::shared_ptr<CloudAccount> CloudAccount::makeShared() {
    return std::make_shared<SyncFolderAccount>();
}

void SyncFolderAccount::accountStatus(const std::string&, Completion completion) {
    queue_.async([completion = std::move(completion)] {
        // No folder chosen yet is no account.
        const auto folder = foundation::paths::chosenSyncFolder();
        // The order matters: the optional is tested before it is dereferenced, and the folder is
        // created if needed before its write permission is checked.
        const bool usable =
            folder && foundation::paths::ensureDirectory(*folder) && ::access(folder->c_str(), W_OK) == 0;
        completion(usable ? AccountStatus::available : AccountStatus::noAccount, std::nullopt);
    });
}

void FakeCloudAccount::setStatus(AccountStatus status) {
    std::lock_guard lock(mutex_);
    status_ = status;
    error_.reset();
}

void FakeCloudAccount::setError(CloudError error) {
    std::lock_guard lock(mutex_);
    // Clearing the other value keeps exactly one of the two set, as Completion expects.
    status_.reset();
    error_ = std::move(error);
}

void FakeCloudAccount::accountStatus(const std::string&, Completion completion) {
    std::optional<AccountStatus> status;
    std::optional<CloudError> error;
    {
        // The answer is fixed at call time, so a later setStatus does not alter one already
        // queued.
        std::lock_guard lock(mutex_);
        status = status_;
        error = error_;
    }
    queue_.async([completion = std::move(completion), status, error] { completion(status, error); });
}

} // namespace cloud
