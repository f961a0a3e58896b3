#pragma once
// Why a check failed, by the platform's error codes.
#include <string>

namespace auth {

struct AuthError {
    enum Code : int {
        authenticationFailed = -1,
        userCancel = -2,
        userFallback = -3,
        systemCancel = -4,
        passcodeNotSet = -5,
        biometryNotAvailable = -6,
        biometryNotEnrolled = -7,
        biometryLockout = -8,
        appCancel = -9,
        invalidContext = -10,
        notInteractive = -1004,
    };

    int code = authenticationFailed;
    std::string message;

    bool operator==(const AuthError&) const = default;
};

} // namespace auth
