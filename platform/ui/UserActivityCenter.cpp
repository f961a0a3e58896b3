/*
 * Holds one current activity with the address of its owner, used only for comparing, and tells the
 * observers after each change is stored.
 */
#include "platform/ui/UserActivityCenter.hpp"

#include <utility>

namespace ui {

void UserActivityCenter::becomeCurrent(const void* owner, const UserActivity& activity) {
    owner_ = owner;
    current_ = activity;
    observers_.notify(current_);
}

void UserActivityCenter::resignCurrent(const void* owner) {
    // A late resign from a view whose activity was already replaced leaves the newer one in place.
    if (!current_ || owner != owner_) return;
    owner_ = nullptr;
    current_.reset();
    observers_.notify(current_);
}

foundation::ObservationToken
UserActivityCenter::observe(std::function<void(const std::optional<UserActivity>&)> observer) {
    return observers_.add(std::move(observer));
}

} // namespace ui
