/*
 * Mirrors the app's current activity into the hand-off registry and continues the newest offer
 * found there. The activity at construction and every later change go through offer(), which
 * remembers in offered_ what the registry holds, so an unchanged activity is not published twice.
 */
#include "app/shell/ActivityHandoff.hpp"

#include <utility>

#include "platform/foundation/Console.hpp"

ActivityHandoff::ActivityHandoff(std::unique_ptr<connectivity::HandoffRegistry> registry,
                                 ui::UserActivityCenter& center)
    : registry_(std::move(registry)) {
    offer(center.current());
    observation_ = center.observe([this](const std::optional<ui::UserActivity>& a) { offer(a); });
}

void ActivityHandoff::offer(const std::optional<ui::UserActivity>& activity) {
    // Only activities the user may continue elsewhere leave the process.
    if (!activity || !activity->isEligibleForHandoff) {
        // Withdraws only when something was on offer; a second empty activity in a row does
        // nothing.
        if (std::exchange(offered_, std::nullopt)) registry_->withdraw();
        return;
    }
    if (activity == offered_) return;
    // Cleared before publishing, so after a failure the same activity no longer counts as offered
    // and is tried again the next time it arrives.
    offered_.reset();
    if (registry_->publish(*activity)) {
        offered_ = activity;
        return;
    }
    // No stale offer stays behind.
    registry_->withdraw();
    foundation::console::print("Hand-off: the activity could not be offered to other instances");
}

bool ActivityHandoff::continueLatest(ui::Application& application) const {
    auto offer = registry_->latestOffer();
    if (!offer) return false;
    return application.continueActivity(offer->activity);
}
