// The identity check over a scripted backend: error codes to cases and messages, default
// reasons, button titles, and replies off the caller's thread.
#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "app/bookmarks/KTBioAuthenticator.hpp"
#include "platform/auth/FakeAuthBackend.hpp"
#include "platform/foundation/Shared.hpp"

using auth::AuthPolicy;

// Each row is checked in two steps: the backend's code picks a case, and the case alone picks the
// message. Codes -1 to -10 have a case each. The four rows after them, among them 0 and a positive
// number, all end in other, so an unlisted code still gets a message and 0 is not taken for
// success.
TEST(KTAuthErrors, CodesPickTheirCasesAndMessages) {
    struct Case {
        int code;
        KTAuthErrors error;
        const char* message;
    };
    const Case cases[] = {
        {-1, KTAuthErrors::failed, "Authentication Failed"},
        {-2, KTAuthErrors::userCancel, "Cancelled"},
        {-3, KTAuthErrors::userFallback, "Use your login password instead"},
        {-4, KTAuthErrors::systemCancel, "Cancelled by System"},
        {-5, KTAuthErrors::passcodeNotSet, "Your user has no login password"},
        {-6, KTAuthErrors::biometryNotAvailable, "No fingerprint reader is available"},
        {-7, KTAuthErrors::biometryNotEnrolled, "No fingerprint is enrolled for your user"},
        {-8, KTAuthErrors::biometryLockedout, "Too many failed attempts"},
        {-9, KTAuthErrors::appCancel, "Cancelled by Varnel"},
        {-10, KTAuthErrors::invalidContext, "The check could not run"},
        {-11, KTAuthErrors::other, "Something went wrong"},
        {-1004, KTAuthErrors::other, "Something went wrong"},
        {0, KTAuthErrors::other, "Something went wrong"},
        {5, KTAuthErrors::other, "Something went wrong"},
    };
    // The expectations are non-fatal, so one wrong row does not hide the others, and the streamed
    // code tells which row failed.
    for (const auto& c : cases) {
        EXPECT_EQ(KTAuthErrorsFromCode(c.code), c.error) << c.code;
        EXPECT_EQ(message(KTAuthErrorsFromCode(c.code)), c.message) << c.code;
    }
}

namespace {

class Authenticator : public ::testing::Test {
  protected:
    std::shared_ptr<auth::FakeAuthBackend> backend = std::make_shared<auth::FakeAuthBackend>();
    // Members are built from top to bottom: the backend has to exist before it is installed here,
    // and the authenticator is fetched only afterwards. Teardown runs the other way, so the
    // override ends while the backend is still held.
    foundation::Shared<auth::AuthBackend>::Override scope{backend};
    KTBioAuthenticator& authenticator = KTBioAuthenticator::shared();

    struct Outcome {
        std::optional<KTAuthErrors> error; // none: success
        std::thread::id thread;
    };
    // Turns the two callbacks into a return value. Both fulfil the same promise, so exactly one of
    // them may run, and only once: a second set_value would throw. If neither ran, the wait at the
    // end would never finish.
    template <class Run> Outcome run(Run start) {
        std::promise<Outcome> done;
        start(
            [&] {
                // Read inside the callback, the id names the thread that delivers the reply, not
                // the one that called run.
                done.set_value({std::nullopt, std::this_thread::get_id()});
            },
            [&](KTAuthErrors e) {
                done.set_value({e, std::this_thread::get_id()});
            });
        // The callbacks hold the promise by reference, so this function must not return before one
        // of them has answered.
        return done.get_future().get();
    }
};

} // namespace

TEST_F(Authenticator, EmptyReasonsTakeTheDefaultsAndTitlesPassAsGiven) {
    run([&](auto ok, auto fail) {
        authenticator.authenticateWithBiometrics("", std::string(), std::nullopt, ok, fail);
    });
    run([&](auto ok, auto fail) { authenticator.authenticateWithPasscode("", std::nullopt, ok, fail); });
    run([&](auto ok, auto fail) {
        authenticator.authenticateWithPasscode("Show private", "Not now", ok, fail);
    });
    auto requests = backend->requests();
    // Fatal, because the checks below index the first three requests.
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].policy, AuthPolicy::deviceOwnerAuthenticationWithBiometrics);
    EXPECT_EQ(requests[0].reason, "Authentication is needed to access your app.");
    EXPECT_EQ(requests[0].fallbackTitle, std::string()) << "an empty title is set, not dropped";
    // Unlike the empty fallback title above, a title given as nullopt stays unset in the request.
    EXPECT_FALSE(requests[0].cancelTitle);
    EXPECT_EQ(requests[1].policy, AuthPolicy::deviceOwnerAuthentication);
    EXPECT_EQ(requests[1].reason, "Too many failed attempts.");
    EXPECT_EQ(requests[2].reason, "Show private");
    EXPECT_EQ(requests[2].cancelTitle, "Not now");
}

TEST_F(Authenticator, OutcomesArriveOnTheBackendsThread) {
    auto ok = run([&](auto s, auto f) { authenticator.authenticateWithPasscode("r", std::nullopt, s, f); });
    EXPECT_FALSE(ok.error);
    EXPECT_NE(ok.thread, std::this_thread::get_id());
    // The reply is scripted before the request starts, since run returns only once the answer is
    // in.
    backend->scriptReply(-2);
    auto cancelled =
        run([&](auto s, auto f) { authenticator.authenticateWithPasscode("r", std::nullopt, s, f); });
    EXPECT_EQ(cancelled.error, KTAuthErrors::userCancel);
    backend->scriptReply(-8);
    auto locked = run([&](auto s, auto f) { authenticator.authenticateWithBiometrics("r", {}, {}, s, f); });
    EXPECT_EQ(locked.error, KTAuthErrors::biometryLockedout);
    EXPECT_NE(locked.thread, std::this_thread::get_id());
}

TEST_F(Authenticator, BiometryAnswersFollowTheBackend) {
    EXPECT_TRUE(authenticator.canEvaluateBiometrics());
    backend->setCanEvaluate(AuthPolicy::deviceOwnerAuthenticationWithBiometrics,
                            auth::AuthError{auth::AuthError::biometryNotEnrolled, "not enrolled"});
    EXPECT_FALSE(authenticator.canEvaluateBiometrics());
    EXPECT_FALSE(authenticator.isFaceIDDevice());
    backend->setBiometryType(auth::BiometryType::faceID);
    // The biometrics policy still answers with the enrolment error set above, so the kind of
    // device is reported even while the check itself cannot run.
    EXPECT_TRUE(authenticator.isFaceIDDevice());
    EXPECT_FALSE(authenticator.isTouchIDDevice());
    backend->setBiometryType(auth::BiometryType::touchID);
    EXPECT_TRUE(authenticator.isTouchIDDevice());
}
