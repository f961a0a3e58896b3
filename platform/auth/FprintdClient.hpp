#pragma once
// The fingerprint service (fprintd) on the system bus, over GDBus: whether the default reader has
// a finger of the user enrolled, and one verification (claim, verify any finger, stop, release).
// Every call makes its own bus connection and runs synchronously on the calling thread; nothing
// is shared between calls. What the service cannot establish is a failure.
#include <functional>
#include <optional>
#include <string>

#include "platform/auth/AuthError.hpp"

namespace auth {

class FprintdClient {
  public:
    struct Options {
        // The bus to talk on; empty: the system bus (DBUS_SYSTEM_BUS_ADDRESS, else its socket).
        std::string busAddress;
        // Whose fingers; empty: the user running the process.
        std::string user;
        // How long one method call may take, in milliseconds.
        int callTimeoutMs = 5000;
        // How long a verification waits for a finger before it gives up (systemCancel).
        double verifyTimeoutSeconds = 30;
        // Scans that do not match before the check fails.
        int attempts = 3;
    };

    FprintdClient();
    explicit FprintdClient(Options options);

    // Whether a reader is there at all.
    bool hasReader() const;
    // None when the default reader has a finger of the user enrolled; else biometryNotAvailable
    // (no bus, no service, no reader) or biometryNotEnrolled.
    std::optional<AuthError> availability() const;
    // None when an enrolled finger matched. `waiting` (may be empty) is told true each time the
    // reader starts waiting for a finger, and false once when the verification ends.
    std::optional<AuthError> verify(const std::function<void(bool waiting)>& waiting = {}) const;

    const Options& options() const { return options_; }

  private:
    Options options_;
};

} // namespace auth
