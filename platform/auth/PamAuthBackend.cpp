/*
 * Checks a password through PAM and turns the result into an AuthError. evaluate picks a prompt
 * and queues the check; on the queue's thread authenticate starts PAM, which calls converse back
 * for its messages, and failureOf words a failure. canEvaluate runs the same authenticate through
 * probe, with a prompt that cancels, unless canSucceed_ or the knownToWork file already says the
 * service works. Real checks update both records as well. mutex_ guards the flag and the prompt,
 * and is not held while PAM or a prompt runs.
 */
#include "platform/auth/PamAuthBackend.hpp"

#include <array>
#include <cstdlib>
#include <cstring>
#include <pwd.h>
#include <security/pam_appl.h>
#include <unistd.h>
#include <vector>

#include "platform/foundation/Files.hpp"

namespace auth {

namespace fs = std::filesystem;

namespace {

// State of one PAM run, which converse reaches through its data pointer. The request and prompt
// are borrowed, so they must live until pam_end; authenticate sees to that by keeping the whole
// run inside one call.
struct Conversation {
    const AuthBackend::Request* request;
    const PamAuthBackend::PasswordPrompt* prompt;
    std::string user;
    // The prompt answered none. Kept apart from PAM's own code, which depends on how a module
    // reports a broken-off conversation.
    bool cancelled = false;
    bool answered = false; // a password was handed over
    // The system's messages since the last prompt, shown with the next one.
    std::string notice;
};

// Enough for a few lines of module messages; more is cut.
constexpr std::size_t noticeLimit = 1024;

// Works on a half-filled array, since calloc left the unanswered slots null. explicit_bzero is
// used because a plain memset just before free may be optimised away.
void clearReplies(pam_response* replies, int count) {
    for (int i = 0; i < count; ++i) {
        if (!replies[i].resp) continue;
        explicit_bzero(replies[i].resp, std::strlen(replies[i].resp));
        std::free(replies[i].resp);
    }
    std::free(replies);
}

// The password is copied from the prompt's buffer straight into the reply PAM takes over (and
// frees); our buffer is cleared before it goes.
int converse(int count, const pam_message** messages, pam_response** out, void* data) {
    auto* c = static_cast<Conversation*>(data);
    if (count <= 0 || count > PAM_MAX_NUM_MSG) return PAM_CONV_ERR;
    // Replies are handed over all together or not at all: `out` is set only on success, and each
    // failing exit below frees the array first. Text messages keep a null reply.
    auto* replies =
        static_cast<pam_response*>(std::calloc(static_cast<std::size_t>(count), sizeof(pam_response)));
    if (!replies) return PAM_BUF_ERR;
    for (int i = 0; i < count; ++i) {
        switch (messages[i]->msg_style) {
        case PAM_PROMPT_ECHO_OFF: {
            if (!*c->prompt) {
                clearReplies(replies, count);
                return PAM_CONV_ERR;
            }
            std::array<char, PAM_MAX_RESP_SIZE> buffer{};
            auto length = (*c->prompt)(*c->request, c->notice, buffer.data(), buffer.size() - 1);
            c->notice.clear();
            char* copy = nullptr;
            // The reported length is checked before it is used. With a buffer of 512 bytes the
            // prompt is offered 511, and an answer of 512 or more is refused instead of being read
            // past the end.
            if (length && *length < buffer.size()) {
                // PAM releases replies with free, so they must come from malloc. A password of 8
                // bytes takes 9, the last being the terminator that the prompt does not write.
                copy = static_cast<char*>(std::malloc(*length + 1));
                if (copy) {
                    std::memcpy(copy, buffer.data(), *length);
                    copy[*length] = '\0';
                }
            }
            explicit_bzero(buffer.data(), buffer.size());
            if (!copy) {
                // Only a missing length is a cancel. After an overlong answer or a failed
                // allocation it stays false, and failureOf goes by PAM's code.
                c->cancelled = !length;
                clearReplies(replies, count);
                return PAM_CONV_ERR;
            }
            replies[i].resp = copy;
            c->answered = true;
            break;
        }
        case PAM_PROMPT_ECHO_ON: // the user name, the only visible answer we give
            replies[i].resp = strdup(c->user.c_str());
            if (!replies[i].resp) {
                clearReplies(replies, count);
                return PAM_BUF_ERR;
            }
            break;
        case PAM_ERROR_MSG:
        case PAM_TEXT_INFO:
            if (messages[i]->msg && c->notice.size() < noticeLimit) {
                if (!c->notice.empty()) c->notice += '\n';
                // The subtraction cannot wrap: the size was below 1024 before the newline, so it
                // is at most 1024 now. A notice of 1023 bytes gains the newline and then 0 bytes
                // of the message.
                c->notice.append(messages[i]->msg, strnlen(messages[i]->msg, noticeLimit - c->notice.size()));
            }
            break;
        default:
            clearReplies(replies, count);
            return PAM_CONV_ERR;
        }
    }
    *out = replies;
    return PAM_SUCCESS;
}

std::string currentUser() {
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    // Success with a null `found` means that the user has no entry. The name points into `buffer`,
    // so it is returned as a copy.
    if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found) return {};
    return found->pw_name;
}

// PAM waits a little after a failure (against guessing); a probe fails on purpose and must not.
void noFailureDelay(int, unsigned, void*) {}

// What a failed PAM call means: the user's answer, or something of the machine the user cannot
// mend by typing, said in words. Once a password was handed over, a module's failure is taken for
// that password's refusal (modules that check one through a program report it as a system error).
AuthError failureOf(int rc, const std::string& service, const Conversation* conversation) {
    // Comes before the code is looked at, so that a cancel never reads as a wrong password or a
    // broken service.
    if (conversation && conversation->cancelled) return AuthError{AuthError::userCancel, "Cancelled."};
    const bool answered = conversation && conversation->answered;
    switch (rc) {
    case PAM_AUTH_ERR:
        return AuthError{AuthError::authenticationFailed, "Authentication failed."};
    case PAM_MAXTRIES:
        return AuthError{AuthError::biometryLockout, "Too many attempts."};
    // These hold even after a password was handed over: pam_acct_mgmt can refuse an expired
    // account whose password was right.
    case PAM_USER_UNKNOWN:
    case PAM_ACCT_EXPIRED:
    case PAM_NEW_AUTHTOK_REQD:
    case PAM_AUTHTOK_EXPIRED:
    case PAM_PERM_DENIED:
    case PAM_CRED_INSUFFICIENT:
        return AuthError{AuthError::checkUnavailable,
                         "This account cannot log in now: its password has expired, or it is locked."};
    default:
        // The same PAM_SYSTEM_ERR is a refused password after an answer and a broken service
        // before one. The difference matters to evaluate, which forgets the kept verdict only on
        // checkUnavailable.
        if (answered) return AuthError{AuthError::authenticationFailed, "Authentication failed."};
        return AuthError{AuthError::checkUnavailable,
                         "The password check of this computer does not work (PAM "
                         "service \"" +
                             service + "\": " + pam_strerror(nullptr, rc) + ")."};
    }
}

std::mutex defaultPromptMutex;
// Callers hold defaultPromptMutex while they use the reference. The prompt is built on first use,
// so it can be set at any point of program start.
PamAuthBackend::PasswordPrompt& defaultPrompt() {
    static PamAuthBackend::PasswordPrompt prompt;
    return prompt;
}

} // namespace

void PamAuthBackend::setDefaultPasswordPrompt(PasswordPrompt prompt) {
    std::lock_guard guard(defaultPromptMutex);
    defaultPrompt() = std::move(prompt);
}

PamAuthBackend::PamAuthBackend()
    : PamAuthBackend(Options{"varnel", {}, {}, foundation::paths::dataHome() / "pam-check-works"}) {}

PamAuthBackend::PamAuthBackend(Options options) : options_(std::move(options)) {
    // Looked up once, here. If the lookup fails the name stays empty, and refusal answers
    // passcodeNotSet.
    if (options_.user.empty()) options_.user = currentUser();
}

void PamAuthBackend::setPasswordPrompt(PasswordPrompt prompt) {
    std::lock_guard guard(mutex_);
    prompt_ = std::move(prompt);
}

std::optional<AuthError> PamAuthBackend::refusal(AuthPolicy policy) const {
    if (policy == AuthPolicy::deviceOwnerAuthenticationWithBiometrics)
        return AuthError{AuthError::biometryNotAvailable, "Biometry is not available."};
    if (options_.user.empty()) return AuthError{AuthError::passcodeNotSet, "No user to check."};
    return std::nullopt;
}

std::optional<AuthError> PamAuthBackend::canEvaluate(AuthPolicy policy) {
    // Goes from cheap to costly: refusal, flag, kept file, probe. The lock is released in between
    // because a PAM run may take long and evaluate needs the same mutex. A failed probe is not
    // remembered, so the next call probes again.
    if (auto refused = refusal(policy)) return refused;
    {
        std::lock_guard guard(mutex_);
        if (canSucceed_) return std::nullopt;
    }
    // Found working at an earlier launch: no probe, which a failure counter would count.
    auto refused = keptAsWorking() ? std::nullopt : probe();
    if (!refused) keepVerdict(true);
    std::lock_guard guard(mutex_);
    if (!refused) canSucceed_ = true;
    return refused;
}

std::optional<std::string> PamAuthBackend::serviceStamp() const {
    const fs::path folder =
        options_.configurationFolder.empty() ? fs::path("/etc/pam.d") : options_.configurationFolder;
    const fs::path file = folder / effectiveService();
    std::error_code ec;
    const auto size = fs::file_size(file, ec);
    if (ec) return std::nullopt;
    const auto time = fs::last_write_time(file, ec);
    if (ec) return std::nullopt;
    // For example "/etc/pam.d/other", the user, "120" and the time count, one per line. An edited
    // file, another user or a switch to another service file gives a different text, and with it a
    // new probe.
    return file.string() + "\n" + options_.user + "\n" + std::to_string(size) + "\n" +
           std::to_string(time.time_since_epoch().count()) + "\n";
}

bool PamAuthBackend::keptAsWorking() const {
    if (options_.knownToWork.empty()) return false;
    auto kept = foundation::files::read(options_.knownToWork);
    auto stamp = serviceStamp();
    // An unreadable record or service file counts as not known, which costs a probe but never
    // vouches for a service.
    return kept && stamp && kept.value() == *stamp;
}

void PamAuthBackend::keepVerdict(bool works) const {
    if (options_.knownToWork.empty()) return;
    if (!works) {
        std::error_code ec;
        fs::remove(options_.knownToWork, ec);
        return;
    }
    // Avoids rewriting a record that already matches. A stale one is replaced whole, and a failed
    // write only means another probe at a later launch.
    if (keptAsWorking()) return;
    if (auto stamp = serviceStamp()) (void)foundation::files::writeAtomically(options_.knownToWork, *stamp);
}

std::optional<AuthError> PamAuthBackend::probe() const {
    bool reachedPrompt = false;
    const PasswordPrompt cancel = [&reachedPrompt](const Request&, const std::string&, char*,
                                                   std::size_t) -> std::optional<std::size_t> {
        reachedPrompt = true;
        return std::nullopt;
    };
    // An empty request will do, since `cancel` ignores it.
    auto failure = authenticate(Request{}, cancel, true);
    // Cancelling makes authenticate fail, so reaching the prompt has to be looked at before the
    // failure's code.
    if (!failure || reachedPrompt) return std::nullopt;
    if (failure->code == AuthError::checkUnavailable) return failure;
    // A stack that refuses before asking (pam_deny) lets nobody in.
    return AuthError{AuthError::checkUnavailable, "The password check of this computer lets nobody in (PAM "
                                                  "service \"" +
                                                      effectiveService() + "\")."};
}

std::string PamAuthBackend::effectiveService() const {
    const fs::path folder =
        options_.configurationFolder.empty() ? fs::path("/etc/pam.d") : options_.configurationFolder;
    std::error_code ec;
    // Looked up anew on each call, so a service file installed later is used from the next check
    // on. An error from exists counts as absent.
    if (!options_.service.empty() && fs::exists(folder / options_.service, ec)) return options_.service;
    return "other";
}

void PamAuthBackend::evaluate(const Request& request, Reply reply) {
    // Chosen at the time of the call, so a prompt installed later does not affect a queued check.
    // The copy also lets the prompt run without a lock held; the two mutexes are never held
    // together.
    PasswordPrompt prompt;
    {
        std::lock_guard guard(mutex_);
        prompt = prompt_;
    }
    if (!prompt) {
        std::lock_guard guard(defaultPromptMutex);
        prompt = defaultPrompt();
    }
    queue_.async([this, request, prompt = std::move(prompt), reply = std::move(reply)] {
        // The check itself tells whether the stack works; no probe before it.
        if (auto refused = refusal(request.policy)) return reply(false, refused);
        if (!prompt)
            return reply(false, AuthError{AuthError::notInteractive, "No way to ask for the password."});
        auto failure = authenticate(request, prompt, false);
        {
            std::lock_guard guard(mutex_);
            if (!failure) canSucceed_ = true;
            // A wrong password or a cancel changes neither the flag nor the file, as it says
            // nothing about the service itself.
            if (failure && failure->code == AuthError::checkUnavailable) canSucceed_ = false;
        }
        if (!failure || failure->code == AuthError::checkUnavailable) keepVerdict(!failure);
        reply(!failure, failure);
    });
}

std::optional<AuthError> PamAuthBackend::authenticate(const Request& request, const PasswordPrompt& prompt,
                                                      bool probing) const {
    // `conv` and `conversation` are used by the handle up to pam_end, so they are declared before
    // it and outlive it.
    Conversation conversation{&request, &prompt, options_.user, false, false, {}};
    const pam_conv conv{converse, &conversation};
    pam_handle_t* handle = nullptr;
    const std::string service = effectiveService();
    int rc = options_.configurationFolder.empty()
                 ? pam_start(service.c_str(), options_.user.c_str(), &conv, &handle)
                 : pam_start_confdir(service.c_str(), options_.user.c_str(), &conv,
                                     options_.configurationFolder.c_str(), &handle);
    if (rc != PAM_SUCCESS) {
        if (handle) pam_end(handle, rc);
        // No conversation is passed because nothing has been asked yet.
        return failureOf(rc, service, nullptr);
    }
    if (probing) pam_set_item(handle, PAM_FAIL_DELAY, reinterpret_cast<const void*>(&noFailureDelay));
    rc = pam_authenticate(handle, PAM_DISALLOW_NULL_AUTHTOK);
    // A right password is not enough: the account must also be allowed in, and its refusal
    // replaces the earlier success in `rc`.
    if (rc == PAM_SUCCESS) rc = pam_acct_mgmt(handle, PAM_DISALLOW_NULL_AUTHTOK);
    // Called on success and failure alike; modules get the last result for their clean-up.
    pam_end(handle, rc);
    if (rc == PAM_SUCCESS) return std::nullopt;
    return failureOf(rc, service, &conversation);
}

} // namespace auth
