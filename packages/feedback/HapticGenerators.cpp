/*
 * Creates each haptic generator on its first request and hands out the same one afterwards, with
 * one mutex around the creation.
 */
#include "packages/feedback/HapticGenerators.hpp"

#include "platform/foundation/Shared.hpp"

HapticGenerators& HapticGenerators::shared() {
    return foundation::Shared<HapticGenerators>::ref();
}

media::ImpactFeedbackGenerator* HapticGenerators::impact(int style) {
    // Checked before the cast to an index, where -1 would turn into a huge number.
    if (style < 0 || style > 4) return nullptr;
    std::lock_guard guard(mutex_);
    auto& g = impact_[static_cast<std::size_t>(style)];
    if (!g)
        g = std::make_unique<media::ImpactFeedbackGenerator>(static_cast<media::ImpactFeedbackStyle>(style));
    // The slot is never refilled, so the pointer outlasts the lock and stays valid as long as this
    // object lives.
    return g.get();
}

media::NotificationFeedbackGenerator& HapticGenerators::notification() {
    std::lock_guard guard(mutex_);
    if (!notification_) notification_ = std::make_unique<media::NotificationFeedbackGenerator>();
    return *notification_;
}

media::SelectionFeedbackGenerator& HapticGenerators::selection() {
    std::lock_guard guard(mutex_);
    if (!selection_) selection_ = std::make_unique<media::SelectionFeedbackGenerator>();
    return *selection_;
}
