#pragma once
// The activity the app has made current: the one the platform offers to the user's other
// devices. A view makes its activity current and resigns it; the hand-off stand-in listens and
// keeps the offer where another instance can read it.
//
// Threads: main thread only.
#include <memory>
#include <optional>

#include "platform/foundation/Observable.hpp"
#include "platform/foundation/Shared.hpp"
#include "platform/ui/UserActivity.hpp"

namespace ui {

class UserActivityCenter {
  public:
    static UserActivityCenter& shared() { return foundation::Shared<UserActivityCenter>::ref(); }

    // `owner` tells activities of different views apart: only the owner of the current activity
    // resigns it.
    void becomeCurrent(const void* owner, const UserActivity& activity);
    void resignCurrent(const void* owner);
    const std::optional<UserActivity>& current() const { return current_; }

    // Heard on every change: the new current activity, none after a resign.
    [[nodiscard]] foundation::ObservationToken
    observe(std::function<void(const std::optional<UserActivity>&)> observer);

  private:
    const void* owner_ = nullptr;
    std::optional<UserActivity> current_;
    foundation::ObserverList<const std::optional<UserActivity>&> observers_;
};

} // namespace ui
