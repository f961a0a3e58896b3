#pragma once
// Checks the device owner's passcode with PAM: the user's own login password, under the PAM
// service "varnel" (else the system's default service, "other"), run on the backend's own thread.
// The password is asked for by a prompt the interface installs; it goes straight into the PAM
// conversation, is never stored or logged, and the buffer that held it is cleared. Biometrics
// are not available through PAM: the biometrics-only policy answers biometryNotAvailable.
// Without a prompt, or when PAM cannot run, the check fails.
//
// Whether a check can succeed here at all (`canEvaluate` of the passcode policy) is found by
// running the service once with a conversation that, at the password prompt, cancels: a stack
// that reaches the prompt, or lets the user through without one, can succeed; one that stops
// before (a service or module missing or broken, pam_deny) cannot, and answers checkUnavailable.
// The probe runs on the caller's thread without PAM's delay after a failure, once per backend
// until it succeeds; a real check's outcome updates what is known. On a system that counts
// failed attempts (pam_faillock) a probe that reached the prompt counts as one, so that a probe
// that found the check working is kept (`Options::knownToWork`, with the service file's size and
// time) and not run again at later launches until the service file changes or a real check finds
// the stack broken: a few launches never lock the account.
// Failures that are not the user's answer (a wrong password, too many attempts, a cancel) are
// checkUnavailable, with a message that says what is wrong.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include "platform/auth/AuthBackend.hpp"
#include "platform/foundation/SerialQueue.hpp"

namespace auth {

class PamAuthBackend final : public AuthBackend {
  public:
    // Asks the user for the password on behalf of `request`: writes it, without a terminating
    // zero, into `buffer` (at most `capacity` bytes) and answers its length, or none when the
    // user cancelled. `notice` is what the system said before asking (an expiry warning, a lock
    // after failed attempts), empty when nothing. Called on the backend's thread.
    using PasswordPrompt = std::function<std::optional<std::size_t>(
        const Request& request, const std::string& notice, char* buffer, std::size_t capacity)>;

    struct Options {
        std::string service = "varnel";
        // The user whose password is checked; empty: the user running the process.
        std::string user;
        // Where PAM reads its service files; empty: the system's (/etc/pam.d).
        std::filesystem::path configurationFolder;
        // A file that keeps, across runs, that the service reached its prompt; empty: known in
        // the process only. The backend made without options keeps it in the data home.
        std::filesystem::path knownToWork;
    };

    PamAuthBackend();
    explicit PamAuthBackend(Options options);

    void setPasswordPrompt(PasswordPrompt prompt);
    // The process's prompt (the program installs its UI's), for backends without their own.
    static void setDefaultPasswordPrompt(PasswordPrompt prompt);

    std::optional<AuthError> canEvaluate(AuthPolicy policy) override;
    BiometryType biometryType() override { return BiometryType::none; }
    void evaluate(const Request& request, Reply reply) override;

    // The service PAM runs: the configured one when its file exists, else "other".
    std::string effectiveService() const;

  private:
    std::optional<AuthError> authenticate(const Request& request, const PasswordPrompt& prompt,
                                          bool probing) const;
    std::optional<AuthError> probe() const;
    // What no run of PAM is needed to refuse.
    std::optional<AuthError> refusal(AuthPolicy policy) const;
    // The service file as it is now (path, user, size, time), or none when it cannot be read.
    std::optional<std::string> serviceStamp() const;
    // Whether `knownToWork` holds the service file as it is now.
    bool keptAsWorking() const;
    // Keeps (or forgets) in `knownToWork` that the service works.
    void keepVerdict(bool works) const;

    Options options_;
    std::mutex mutex_; // the prompt and what is known below
    PasswordPrompt prompt_;
    bool canSucceed_ = false;
    foundation::SerialQueue queue_{"auth.pam"};
};

} // namespace auth
