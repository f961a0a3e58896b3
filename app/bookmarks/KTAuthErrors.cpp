/*
 * Maps a numeric error code to a case and a case to its text in two separate switches, so callers
 * can act on the case and ask for words only when they show it. Neither switch keeps state, and
 * the texts go through the string table on every call.
 */
#include "app/bookmarks/KTAuthErrors.hpp"

#include "platform/foundation/StringTable.hpp"

// For example, -8 gives `biometryLockedout`, which `message` words as "Too many failed attempts",
// while 0 or -11 falls to `other`.
KTAuthErrors KTAuthErrorsFromCode(int code) {
    switch (code) {
    case -9:
        return KTAuthErrors::appCancel;
    case -1:
        return KTAuthErrors::failed;
    case -2:
        return KTAuthErrors::userCancel;
    case -3:
        return KTAuthErrors::userFallback;
    case -4:
        return KTAuthErrors::systemCancel;
    case -5:
        return KTAuthErrors::passcodeNotSet;
    case -7:
        return KTAuthErrors::biometryNotEnrolled;
    case -8:
        return KTAuthErrors::biometryLockedout;
    case -10:
        return KTAuthErrors::invalidContext;
    case -6:
        return KTAuthErrors::biometryNotAvailable;
    default:
        return KTAuthErrors::other;
    }
}

std::string message(KTAuthErrors error) {
    switch (error) {
    case KTAuthErrors::appCancel:
        return foundation::T("Cancelled by App");
    case KTAuthErrors::failed:
        return foundation::T("Authentication Failed");
    case KTAuthErrors::userCancel:
        return foundation::T("The user cancelled");
    case KTAuthErrors::userFallback:
        return foundation::T("Fallback");
    case KTAuthErrors::systemCancel:
        return foundation::T("Cancelled by System");
    case KTAuthErrors::passcodeNotSet:
        return foundation::T("Passcode is not set on this device");
    case KTAuthErrors::biometryNotEnrolled:
        return foundation::T("Biometric is not enrolled");
    case KTAuthErrors::biometryLockedout:
        return foundation::T("Too many failed attempts");
    case KTAuthErrors::invalidContext:
        return foundation::T("Invalid Context");
    case KTAuthErrors::biometryNotAvailable:
        return foundation::T("Biometric is not available");
    case KTAuthErrors::other:
        return foundation::T("No error code");
    }
    // Reached only by a value outside the enumeration. The switch has no default, so a compiler
    // can warn when a new case lacks its text.
    return foundation::T("No error code");
}
