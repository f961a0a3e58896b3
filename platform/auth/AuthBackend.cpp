/*
 * Builds the process's backend, a fingerprint backend that is handed a PAM backend, and gives
 * access to the instance held by foundation::Shared.
 */
#include "platform/auth/AuthBackend.hpp"

#include "platform/auth/FprintdAuthBackend.hpp"
#include "platform/auth/PamAuthBackend.hpp"
#include "platform/foundation/Shared.hpp"

namespace auth {

AuthBackend& AuthBackend::shared() {
    return foundation::Shared<AuthBackend>::ref();
}

std::shared_ptr<AuthBackend> AuthBackend::makeShared() {
    return std::make_shared<FprintdAuthBackend>(FprintdClient(), std::make_shared<PamAuthBackend>());
}

} // namespace auth
