#pragma once
// What a check accepts, and the kind of biometry a device has.
namespace auth {

enum class AuthPolicy {
    deviceOwnerAuthenticationWithBiometrics = 1, // biometrics alone
    deviceOwnerAuthentication = 2,               // biometrics or the device passcode
};

enum class BiometryType { none, touchID, faceID };

} // namespace auth
