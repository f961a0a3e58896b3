// The PAM backend against service files of the test's own (pam_start_confdir): a module that
// permits, one that denies, and pam_exec checking the password the conversation handed over.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <sys/stat.h>
#include <thread>

#include "platform/auth/AuthContext.hpp"
#include "platform/auth/PamAuthBackend.hpp"
#include "platform/testing/Testing.hpp"

using auth::AuthError;
using auth::AuthPolicy;
using auth::PamAuthBackend;

namespace {

struct Outcome {
    bool success = false;
    std::optional<AuthError> error;
    std::thread::id thread;
};

class Pam : public ::testing::Test {
  protected:
    varnel_testing::TempDir dir;

    void SetUp() override {
        service("permit", "auth required pam_permit.so\naccount required pam_permit.so\n");
        service("deny", "auth required pam_deny.so\naccount required pam_permit.so\n");
        // pam_exec asks the conversation for the password and hands it to the script on stdin.
        const auto script = dir.path() / "check.sh";
        std::ofstream(script) << "#!/bin/sh\nIFS= read -r given || true\n[ \"$given\" = 'correct horse' ]\n";
        ::chmod(script.c_str(), 0700);
        service("password", "auth required pam_exec.so quiet expose_authtok " + script.string() +
                                "\naccount required pam_permit.so\n");
        // A module that says something before the password is asked.
        const auto notice = dir.path() / "notice.sh";
        std::ofstream(notice) << "#!/bin/sh\necho 'Your password expires in 3 days.'\n";
        ::chmod(notice.c_str(), 0700);
        service("notice", "auth optional pam_exec.so stdout " + notice.string() +
                              "\nauth required pam_exec.so quiet expose_authtok " + script.string() +
                              "\naccount required pam_permit.so\n");
        // A stack that cannot run: its module is not installed.
        service("missing", "auth required pam_varnel_no_such_module.so\naccount required pam_permit.so\n");
    }
    void service(const std::string& name, const std::string& text) {
        std::ofstream(dir.path() / name) << text;
    }

    PamAuthBackend backend(const std::string& service) {
        return PamAuthBackend(PamAuthBackend::Options{service, "nobody", dir.path(), {}});
    }

    static PamAuthBackend::PasswordPrompt typing(std::optional<std::string> password) {
        return [password](const auto&, const std::string&, char* buffer,
                          std::size_t capacity) -> std::optional<std::size_t> {
            if (!password || password->size() > capacity) return std::nullopt;
            std::memcpy(buffer, password->data(), password->size());
            return password->size();
        };
    }

    static Outcome evaluate(PamAuthBackend& backend,
                            AuthPolicy policy = AuthPolicy::deviceOwnerAuthentication) {
        std::promise<Outcome> done;
        backend.evaluate({policy, "Unlock", std::nullopt, std::nullopt, {}},
                         [&](bool ok, std::optional<AuthError> e) {
                             done.set_value({ok, e, std::this_thread::get_id()});
                         });
        return done.get_future().get();
    }
};

} // namespace

TEST_F(Pam, ServiceDecidesAndRepliesComeOffTheCallersThread) {
    auto permit = backend("permit");
    permit.setPasswordPrompt(typing("unused"));
    auto ok = evaluate(permit);
    EXPECT_TRUE(ok.success);
    EXPECT_NE(ok.thread, std::this_thread::get_id());

    auto deny = backend("deny");
    deny.setPasswordPrompt(typing("unused"));
    auto refused = evaluate(deny);
    EXPECT_FALSE(refused.success);
    EXPECT_EQ(refused.error->code, AuthError::authenticationFailed);
}

TEST_F(Pam, PasswordGoesThroughTheConversation) {
    auto pam = backend("password");
    pam.setPasswordPrompt(typing("correct horse"));
    EXPECT_TRUE(evaluate(pam).success);
    pam.setPasswordPrompt(typing("wrong"));
    EXPECT_EQ(evaluate(pam).error->code, AuthError::authenticationFailed);
    pam.setPasswordPrompt(typing(""));
    EXPECT_EQ(evaluate(pam).error->code, AuthError::authenticationFailed)
        << "an empty password is no password";
    pam.setPasswordPrompt(typing(std::nullopt));
    EXPECT_EQ(evaluate(pam).error->code, AuthError::userCancel);
    pam.setPasswordPrompt({});
    EXPECT_EQ(evaluate(pam).error->code, AuthError::notInteractive) << "no prompt: fails closed";
    // The program's own prompt serves backends without one.
    PamAuthBackend::setDefaultPasswordPrompt(typing("correct horse"));
    EXPECT_TRUE(evaluate(pam).success);
    PamAuthBackend::setDefaultPasswordPrompt({});
}

TEST_F(Pam, BiometricsAreNotAvailableAndUnknownServicesUseTheDefault) {
    auto pam = backend("permit");
    auth::AuthContext context(std::shared_ptr<auth::AuthBackend>(&pam, [](auto*) {}));
    std::optional<AuthError> why;
    EXPECT_FALSE(context.canEvaluatePolicy(AuthPolicy::deviceOwnerAuthenticationWithBiometrics, &why));
    EXPECT_EQ(why->code, AuthError::biometryNotAvailable);
    EXPECT_TRUE(context.canEvaluatePolicy(AuthPolicy::deviceOwnerAuthentication));
    EXPECT_EQ(evaluate(pam, AuthPolicy::deviceOwnerAuthenticationWithBiometrics).error->code,
              AuthError::biometryNotAvailable);
    EXPECT_EQ(backend("no-such-service").effectiveService(), "other");
    EXPECT_EQ(backend("permit").effectiveService(), "permit");
}

TEST_F(Pam, WhatTheSystemSaysComesWithThePrompt) {
    auto pam = backend("notice");
    std::vector<std::string> notices;
    pam.setPasswordPrompt(
        [&](const auto& request, const std::string& notice, char* buffer, std::size_t capacity) {
            notices.push_back(notice);
            return typing("correct horse")(request, notice, buffer, capacity);
        });
    EXPECT_TRUE(evaluate(pam).success);
    EXPECT_EQ(notices, std::vector<std::string>{"Your password expires in 3 days."});
}

TEST_F(Pam, WhetherACheckCanSucceedIsFoundWithoutAskingAnyone) {
    int asked = 0;
    const auto counting = [&](const auto& request, const std::string& notice, char* buffer,
                              std::size_t capacity) {
        ++asked;
        return typing("correct horse")(request, notice, buffer, capacity);
    };
    // A stack that reaches the password prompt, or lets the user in without one, can succeed.
    for (const char* name : {"password", "permit"}) {
        auto pam = backend(name);
        pam.setPasswordPrompt(counting);
        EXPECT_FALSE(pam.canEvaluate(AuthPolicy::deviceOwnerAuthentication)) << name;
    }
    EXPECT_EQ(asked, 0) << "the look never shows the prompt";

    // One that stops before (a module that is not there, pam_deny) cannot; its real check fails
    // as the machine's fault, not as a wrong password.
    for (const char* name : {"missing", "deny"}) {
        auto pam = backend(name);
        pam.setPasswordPrompt(counting);
        auto refused = pam.canEvaluate(AuthPolicy::deviceOwnerAuthentication);
        ASSERT_TRUE(refused) << name;
        EXPECT_EQ(refused->code, AuthError::checkUnavailable) << name;
        EXPECT_NE(refused->message.find(name), std::string::npos) << refused->message;
    }
    auto missing = backend("missing");
    missing.setPasswordPrompt(counting);
    auto outcome = evaluate(missing);
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(outcome.error->code, AuthError::checkUnavailable);
    EXPECT_EQ(asked, 0);
}

TEST_F(Pam, AFewLaunchesLookingWhetherACheckCanSucceedNeverLockTheAccount) {
    // A stack that locks an account after three failed attempts, its tally in the test's folder.
    // The look that reaches pam_unix's prompt counts as one; it is kept, so later launches do not
    // look again (the old code, without the kept verdict, locked the account at the third).
    const auto tally = dir.path() / "tally";
    ASSERT_TRUE(std::filesystem::create_directory(tally));
    const std::string faillock = "pam_faillock.so dir=" + tally.string() + " deny=3 unlock_time=600";
    const std::string counted = "auth required " + faillock + " preauth\n" +
                                "auth [success=1 default=bad] pam_unix.so\n" + "auth [default=die] " +
                                faillock + " authfail\n" + "auth sufficient " + faillock + " authsucc\n" +
                                "account required pam_permit.so\n";
    service("counted", counted);
    const auto known = dir.path() / "known";
    const auto launch = [&] {
        PamAuthBackend pam(PamAuthBackend::Options{"counted", "nobody", dir.path(), known});
        pam.setPasswordPrompt(typing("never asked"));
        return pam.canEvaluate(AuthPolicy::deviceOwnerAuthentication);
    };
    const auto failures = [&] {
        std::error_code ec;
        const auto size = std::filesystem::file_size(tally / "nobody", ec);
        return ec ? 0 : size;
    };
    EXPECT_FALSE(launch());
    const auto afterFirst = failures();
    ASSERT_GT(afterFirst, 0u) << "here the look counts as a failed attempt";
    for (int again = 0; again < 4; ++again)
        EXPECT_FALSE(launch()) << "launch " << again + 2;
    EXPECT_EQ(failures(), afterFirst) << "no launch after the first counted a failure";

    // The service file changed (here: broken): looked at again, and found broken.
    service("counted", "auth required pam_varnel_no_such_module.so\naccount required pam_permit.so\n");
    auto refused = launch();
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->code, AuthError::checkUnavailable);
}
