// Biometrics through the fingerprint service, against a fake service on a bus of the test's own
// (never the system bus).
#include <gtest/gtest.h>

#include <algorithm>
#include <future>
#include <memory>
#include <thread>

#include "platform/auth/FakeAuthBackend.hpp"
#include "platform/auth/FprintdAuthBackend.hpp"
#include "platform/testing/PrivateBus.hpp"
#include "support/FakeFprintService.hpp"

using auth::AuthError;
using auth::AuthPolicy;
using auth::BiometryType;
using auth::FprintdAuthBackend;
using auth::FprintdClient;
using Script = FakeFprintService::Script;

namespace {

// What one reply delivered, with the thread it came on so that a test can tell it from its own.
struct CheckOutcome {
    bool success = false;
    std::optional<AuthError> error;
    std::thread::id thread;
};

CheckOutcome check(auth::AuthBackend& backend, AuthPolicy policy,
                   std::function<void(bool waiting)> fingerWaiting = {}) {
    // Turns the asynchronous reply into a return value by blocking until it comes. It serves
    // backends that reply at once as well as those that reply from another thread; a second reply
    // would make set_value throw.
    std::promise<CheckOutcome> done;
    backend.evaluate({policy, "Show", std::string(), std::string(), std::move(fingerWaiting)},
                     [&](bool ok, std::optional<AuthError> e) {
                         done.set_value({ok, e, std::this_thread::get_id()});
                     });
    return done.get_future().get();
}

std::optional<int> failureCode(const CheckOutcome& o) {
    // None means success. A failure without an error becomes 0, so it cannot pass for a success.
    return o.success ? std::nullopt : std::optional<int>(o.error ? o.error->code : 0);
}

// GoogleTest builds a new fixture for each test, so every test has its own bus and its own
// passcode fake.
class Fingerprint : public ::testing::Test {
  protected:
    PrivateBus bus;
    std::shared_ptr<auth::FakeAuthBackend> passcode = std::make_shared<auth::FakeAuthBackend>();

    void SetUp() override {
        // Skipping in SetUp also skips the test body, so a machine without the daemon reports a
        // skip, not a failure.
        if (bus.address().empty()) GTEST_SKIP() << "dbus-daemon could not start";
    }

    FprintdAuthBackend backend(double timeout = 30) {
        // Calls get 5000 ms and a check gets 3 scans; only the wait for a finger varies. The
        // backend is built directly in the caller's variable, with no copy or move.
        return FprintdAuthBackend(FprintdClient({bus.address(), "nobody", 5000, timeout, 3}), passcode);
    }
};

} // namespace

TEST_F(Fingerprint, WhatTheMachineHasDecidesWhetherBiometricsCanBeEvaluated) {
    struct Case {
        const char* name;
        std::optional<Script> service;
        // None means that the policy can be evaluated.
        std::optional<int> refusal;
        BiometryType type;
    };
    // "no reader" lists a finger all the same, to show that the reader is asked for first. "no
    // finger enrolled" is refused but still reports touchID, because the type depends on the
    // reader alone.
    const Case cases[] = {
        {"no service", std::nullopt, AuthError::biometryNotAvailable, BiometryType::none},
        {"no reader", Script{false, {"right-index-finger"}, {}, {}}, AuthError::biometryNotAvailable,
         BiometryType::none},
        {"no finger enrolled", Script{true, {}, {}, {}}, AuthError::biometryNotEnrolled,
         BiometryType::touchID},
        {"a finger enrolled", Script{}, std::nullopt, BiometryType::touchID},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared outside the `if` so that the service lives through all the calls of its case,
        // and empty when the case wants none.
        std::unique_ptr<FakeFprintService> service;
        if (c.service) {
            service = std::make_unique<FakeFprintService>(bus.address(), *c.service);
            ASSERT_TRUE(service->ready());
        }
        auto b = backend();
        auto refusal = b.canEvaluate(AuthPolicy::deviceOwnerAuthenticationWithBiometrics);
        EXPECT_EQ(refusal ? std::optional<int>(refusal->code) : std::nullopt, c.refusal);
        EXPECT_EQ(b.biometryType(), c.type);
        // The passcode stays the other backend's, whatever the reader.
        EXPECT_FALSE(b.canEvaluate(AuthPolicy::deviceOwnerAuthentication));
    }
}

TEST_F(Fingerprint, VerificationOutcomesAndTheReaderAlwaysLetGo) {
    using Scans = std::vector<std::vector<std::pair<std::string, bool>>>;
    struct Case {
        const char* name;
        Script script;
        std::optional<int> expected;
        // How many VerifyStart calls are expected, and so also how many VerifyStop calls. 0 means
        // refused before any scan.
        int starts;
    };
    // Each inner list holds the statuses of one scan. A retry and a match in one list make 1
    // start, as a retry is not final; a no-match and a match in two lists make 2. Unplugged and
    // failing readers end the check after the first scan, with no further attempt.
    const Case cases[] = {
        {"match", Script{true, {"left-thumb"}, {}, Scans{{{"verify-match", true}}}}, std::nullopt, 1},
        {"retry, then match",
         Script{true, {"left-thumb"}, {}, Scans{{{"verify-retry-scan", false}, {"verify-match", true}}}},
         std::nullopt, 1},
        {"no match, then match",
         Script{true, {"left-thumb"}, {}, Scans{{{"verify-no-match", true}}, {{"verify-match", true}}}},
         std::nullopt, 2},
        {"three fingers that do not match",
         Script{true,
                {"left-thumb"},
                {},
                Scans{{{"verify-no-match", true}}, {{"verify-no-match", true}}, {{"verify-no-match", true}}}},
         AuthError::authenticationFailed, 3},
        {"reader unplugged", Script{true, {"left-thumb"}, {}, Scans{{{"verify-disconnected", true}}}},
         AuthError::biometryNotAvailable, 1},
        {"reader error", Script{true, {"left-thumb"}, {}, Scans{{{"verify-unknown-error", true}}}},
         AuthError::authenticationFailed, 1},
        {"reader in use elsewhere",
         Script{true, {"left-thumb"}, std::string("net.reactivated.Fprint.Error.AlreadyInUse"), {}},
         AuthError::systemCancel, 0},
        {"nothing enrolled", Script{true, {}, {}, {}}, AuthError::biometryNotEnrolled, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeFprintService service(bus.address(), c.script);
        ASSERT_TRUE(service.ready());
        auto b = backend();
        // While the reader waits the interface says to touch it: one wait per scan, then an end.
        std::vector<bool> waits;
        // `waits` is filled on the backend's thread but read here only after the reply, which
        // comes after the closing false.
        auto outcome = check(b, AuthPolicy::deviceOwnerAuthenticationWithBiometrics,
                             [&waits](bool waiting) { waits.push_back(waiting); });
        EXPECT_EQ(failureCode(outcome), c.expected);
        if (c.starts > 0) {
            std::vector<bool> expected(static_cast<std::size_t>(c.starts), true);
            // Two starts give true, true, false: the end is told once for the check, not once per
            // scan.
            expected.push_back(false);
            EXPECT_EQ(waits, expected);
        }
        EXPECT_NE(outcome.thread, std::this_thread::get_id());

        auto calls = service.calls();
        auto count = [&](const std::string& call) { return std::count(calls.begin(), calls.end(), call); };
        EXPECT_EQ(count("VerifyStart any"), c.starts);
        EXPECT_EQ(count("VerifyStop"), c.starts);
        // The reader in use records a Claim that is refused, and the case with nothing enrolled
        // never gets as far as a Claim; neither may send a Release.
        const bool claimed = count("Claim nobody") == 1 && !c.script.claimError;
        EXPECT_EQ(count("Release"), claimed ? 1 : 0);
        if (claimed) {
            // Nothing may follow the Release, so the last VerifyStop has to come before it.
            EXPECT_EQ(calls.back(), "Release");
        }
    }
    // Checked after all the cases: no fingerprint failure falls back to the passcode by itself, as
    // that step is the caller's.
    EXPECT_TRUE(passcode->requests().empty());
}

TEST_F(Fingerprint, AFingerThatNeverComesEndsTheCheck) {
    FakeFprintService service(bus.address(), Script{});
    ASSERT_TRUE(service.ready());
    // With 0.2 s the test stays short. The timeout ends the whole check at the first scan, so the
    // other two attempts add no waiting.
    auto b = backend(0.2);
    auto outcome = check(b, AuthPolicy::deviceOwnerAuthenticationWithBiometrics);
    EXPECT_EQ(failureCode(outcome), AuthError::systemCancel);
    auto calls = service.calls();
    // Guards the index below, which would wrap round with fewer than two calls.
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[calls.size() - 2], "VerifyStop");
    EXPECT_EQ(calls.back(), "Release");
}

TEST_F(Fingerprint, ThePasscodePolicyGoesToThePasscodeBackend) {
    FakeFprintService service(bus.address(), Script{});
    ASSERT_TRUE(service.ready());
    // A cancel is scripted because the fingerprint path would not give it here, so the code shows
    // which backend answered.
    passcode->scriptReply(AuthError::userCancel);
    auto b = backend();
    auto outcome = check(b, AuthPolicy::deviceOwnerAuthentication);
    EXPECT_EQ(failureCode(outcome), AuthError::userCancel);
    ASSERT_EQ(passcode->requests().size(), 1u);
    // The request arrives with its reason unchanged.
    EXPECT_EQ(passcode->requests()[0].reason, "Show");
    // The service was ready and had a reader, yet the passcode policy never reached it.
    EXPECT_TRUE(service.calls().empty());
}

// Uses no fixture, so it also runs where dbus-daemon cannot start. The socket path lies in a new
// directory where nothing was created, and connecting to it fails.
TEST(FingerprintWithoutBus, NoBusMeansNoBiometrics) {
    varnel_testing::TempDir dir;
    FprintdAuthBackend b(FprintdClient({"unix:path=" + (dir.path() / "none").string(), "", 1000, 1, 3}),
                         std::make_shared<auth::FakeAuthBackend>());
    auto refusal = b.canEvaluate(AuthPolicy::deviceOwnerAuthenticationWithBiometrics);
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->code, AuthError::biometryNotAvailable);
    // evaluate gives the same code as canEvaluate, since verify makes the same reader check before
    // it claims anything.
    EXPECT_EQ(failureCode(check(b, AuthPolicy::deviceOwnerAuthenticationWithBiometrics)),
              AuthError::biometryNotAvailable);
}
