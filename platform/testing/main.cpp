// Test programs' entry: a fixed time zone, locale and language whatever the machine's, a private home that
// nothing outside the test can see, and no network for the system's shared services: the shared
// URL session fails every request and the shared path monitor reports no network, so a shared
// rate service made by any code under test is offline. Tests that want a network make their own
// session (a loopback server) or override these again.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <execinfo.h>
#include <filesystem>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include <gtest/gtest.h>

#include "platform/foundation/Environment.hpp"
#include "platform/foundation/Locale.hpp"
#include "platform/foundation/URLSession.hpp"
#include "platform/network/PathMonitor.hpp"
#include "platform/testing/OfflineTransport.hpp"
#include "platform/testing/Testing.hpp"

namespace {

// A crash in a test program prints where it happened; ctest shows the output.
void printBacktraceAndDie(int signal) {
    void* frames[64];
    int count = ::backtrace(frames, 64);
    const char header[] = "\nTest program crashed; backtrace:\n";
    (void)!::write(STDERR_FILENO, header, sizeof header - 1);
    ::backtrace_symbols_fd(frames, count, STDERR_FILENO);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

} // namespace

int main(int argc, char** argv) {
    foundation::prepareEnvironment();
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    // The string table's language: English, whatever the machine's.
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"})
        ::unsetenv(name);
    ::setenv("LANG", "en_US.UTF-8", 1);
    // A layout change that reaches the solver unannounced ends the test (debug builds check).
    ::setenv("VARNEL_LAYOUT_CHECK", "fatal", 0);
    std::signal(SIGSEGV, printBacktraceAndDie);
    std::signal(SIGBUS, printBacktraceAndDie);
    std::signal(SIGABRT, printBacktraceAndDie);
    foundation::Locale::setCurrent(foundation::Locale("en_US"));
    // Never ended: main leaves through _exit, and worker threads may still reach them.
    foundation::Shared<foundation::URLSession>::Override offlineSession(
        std::make_shared<foundation::URLSession>(foundation::URLSessionConfiguration{},
                                                 std::make_shared<varnel_testing::OfflineTransport>()));
    foundation::Shared<network::PathMonitor>::Override offlineMonitor(
        std::make_shared<network::ManualPathMonitor>(network::PathStatus::unsatisfied));
    // Shared services reached without a TempHome of the test's own still stay out of the user's files.
    std::optional<varnel_testing::TempHome> home;
    if (!std::getenv("VARNEL_HOME")) home.emplace();
    ::testing::InitGoogleTest(&argc, argv);
    int result = RUN_ALL_TESTS();
    home.reset();
    // Shared services keep worker threads for the life of the process; ending without running
    // static destructors keeps a late completion from touching torn-down state.
    std::fflush(nullptr);
#if defined(__SANITIZE_ADDRESS__)
    if (__lsan_do_recoverable_leak_check() != 0 && result == 0) result = 1;
#endif
    ::_exit(result);
}
