/*
 * Answers authentication checks from a script. The setters store state under `mutex_`; evaluate
 * records the request, takes one scripted reply and the one-shot finger flag, and answers through
 * `queue_`. With a finger wait scripted, the answer is parked in `heldReply_` until touchReader
 * posts it.
 */
#include "platform/auth/FakeAuthBackend.hpp"

#include <utility>

namespace auth {

void FakeAuthBackend::setCanEvaluate(AuthPolicy policy, std::optional<AuthError> refusal) {
    std::lock_guard guard(mutex_);
    refusals_[policy] = std::move(refusal);
}

void FakeAuthBackend::setBiometryType(BiometryType type) {
    std::lock_guard guard(mutex_);
    biometry_ = type;
}

void FakeAuthBackend::scriptReply(std::optional<int> code) {
    std::lock_guard guard(mutex_);
    replies_.push_back(code);
}

std::optional<AuthError> FakeAuthBackend::canEvaluate(AuthPolicy policy) {
    std::lock_guard guard(mutex_);
    auto it = refusals_.find(policy);
    // A policy never set and one set to none both count as possible to evaluate.
    return it == refusals_.end() ? std::nullopt : it->second;
}

BiometryType FakeAuthBackend::biometryType() {
    std::lock_guard guard(mutex_);
    return biometry_;
}

void FakeAuthBackend::scriptFingerWait() {
    std::lock_guard guard(mutex_);
    fingerWait_ = true;
}

void FakeAuthBackend::touchReader() {
    std::function<void()> held;
    {
        std::lock_guard guard(mutex_);
        // Moved out under the lock, so a second touch finds nothing and the reply is posted once.
        held = std::exchange(heldReply_, {});
    }
    if (held) queue_.async(std::move(held));
}

void FakeAuthBackend::evaluate(const Request& request, Reply reply) {
    std::optional<int> code;
    bool wait = false;
    {
        std::lock_guard guard(mutex_);
        requests_.push_back(request);
        // With -2 and then none scripted, the first evaluation fails with -2 and the second
        // succeeds, as does one with nothing scripted.
        if (!replies_.empty()) {
            code = replies_.front();
            replies_.pop_front();
        }
        wait = std::exchange(fingerWait_, false);
    }
    auto answer = [code, reply = std::move(reply)] {
        if (code)
            reply(false, AuthError{*code, "scripted"});
        else
            reply(true, std::nullopt);
    };
    if (!wait) return queue_.async(std::move(answer));
    auto waiting = request.fingerWaiting;
    queue_.async([waiting] {
        if (waiting) waiting(true);
    });
    std::lock_guard guard(mutex_);
    // Not on the queue yet, so waitUntilIdle does not wait for a held reply.
    heldReply_ = [waiting, answer = std::move(answer)] {
        if (waiting) waiting(false);
        answer();
    };
}

std::vector<AuthBackend::Request> FakeAuthBackend::requests() const {
    std::lock_guard guard(mutex_);
    return requests_;
}

} // namespace auth
