#pragma once
// Biometrics through the fingerprint service (fprintd) when the machine has one, beside another
// backend for the device passcode (PAM). The biometrics-only policy is the fingerprint's: no
// service or reader answers biometryNotAvailable, no enrolled finger biometryNotEnrolled, so
// callers take the passcode path. The device-owner policy is the passcode backend's (PAM may
// itself accept a finger where the system's PAM stack is set up so). Replies come on the
// backend's own thread.
#include <memory>

#include "platform/auth/AuthBackend.hpp"
#include "platform/auth/FprintdClient.hpp"
#include "platform/foundation/SerialQueue.hpp"

namespace auth {

class FprintdAuthBackend final : public AuthBackend {
  public:
    FprintdAuthBackend(FprintdClient client, std::shared_ptr<AuthBackend> passcode);

    std::optional<AuthError> canEvaluate(AuthPolicy policy) override;
    // Fingerprint recognition while a reader is there.
    BiometryType biometryType() override;
    void evaluate(const Request& request, Reply reply) override;

    AuthBackend& passcode() const { return *passcode_; }

  private:
    FprintdClient client_;
    std::shared_ptr<AuthBackend> passcode_;
    foundation::SerialQueue queue_{"auth.fprintd"};
};

} // namespace auth
