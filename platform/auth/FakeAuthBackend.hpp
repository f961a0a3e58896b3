#pragma once
// A scripted backend for tests: what each policy answers, the biometry, and the replies of the
// next evaluations (success when none is scripted), delivered on the backend's own thread. Every
// request is recorded. Thread-safe.
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/auth/AuthBackend.hpp"
#include "platform/foundation/SerialQueue.hpp"

namespace auth {

class FakeAuthBackend final : public AuthBackend {
  public:
    void setCanEvaluate(AuthPolicy policy, std::optional<AuthError> refusal);
    void setBiometryType(BiometryType type);
    // The next evaluation fails with `code` (none: succeeds).
    void scriptReply(std::optional<int> code);
    // The next evaluation tells its request that a reader waits for a finger and holds its reply
    // until `touchReader`, which tells that the reader stopped waiting, then replies.
    void scriptFingerWait();
    void touchReader();

    std::optional<AuthError> canEvaluate(AuthPolicy policy) override;
    BiometryType biometryType() override;
    void evaluate(const Request& request, Reply reply) override;

    std::vector<Request> requests() const;
    // Blocks until every reply so far was delivered.
    void waitUntilIdle() { queue_.waitUntilIdle(); }
    bool isReplyThread() const { return queue_.isCurrent(); }

  private:
    mutable std::mutex mutex_;
    std::map<AuthPolicy, std::optional<AuthError>> refusals_;
    BiometryType biometry_ = BiometryType::none;
    std::deque<std::optional<int>> replies_;
    std::vector<Request> requests_;
    bool fingerWait_ = false;
    std::function<void()> heldReply_;
    foundation::SerialQueue queue_{"auth.fake"};
};

} // namespace auth
