#pragma once
// Camera access: whether the program may use the camera, and the request for it. Linux asks
// nobody (a camera the user can open is theirs), so the system answer is "authorised"; tests and
// a program that keeps its own permission install another with foundation::Shared.
#include <functional>
#include <memory>

#include "platform/foundation/Shared.hpp"

namespace media {

enum class AuthorizationStatus { notDetermined, restricted, denied, authorized };

class CameraAccess {
  public:
    virtual ~CameraAccess() = default;

    virtual AuthorizationStatus authorizationStatus() const { return AuthorizationStatus::authorized; }
    // Asks for access; the answer may come on any thread.
    virtual void requestAccess(std::function<void(bool granted)> answer) { answer(true); }

    static CameraAccess& shared() { return foundation::Shared<CameraAccess>::ref(); }
};

} // namespace media
