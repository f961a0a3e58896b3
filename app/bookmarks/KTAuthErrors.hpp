#pragma once
// The ways a check of the owner's identity fails, from the platform's error codes, each with its
// fixed English message.
#include <string>

#include "platform/auth/AuthError.hpp"

enum class KTAuthErrors {
    appCancel,
    failed,
    userCancel,
    userFallback,
    systemCancel,
    passcodeNotSet,
    biometryNotEnrolled,
    biometryLockedout,
    invalidContext,
    biometryNotAvailable,
    other,
};

// A code from -10 to -1 picks its case; every other code is `other`.
KTAuthErrors KTAuthErrorsFromCode(int code);
inline KTAuthErrors KTAuthErrorsFromLAError(const auth::AuthError& error) {
    return KTAuthErrorsFromCode(error.code);
}
std::string message(KTAuthErrors error);
// What an alert tells the user: the case's message, except for `other`, a failure of the machine
// rather than an answer of the user (a password check or fingerprint service missing or broken),
// which is said in words from the string table.
std::string alertMessage(KTAuthErrors error);
