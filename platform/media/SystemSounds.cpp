#include "platform/media/SystemSounds.hpp"

namespace media {

SystemSounds& SystemSounds::shared() {
    static auto* s = new SystemSounds();
    return *s;
}

void SystemSounds::play(std::uint32_t soundID) {
    std::lock_guard guard(mutex_);
    played_.push_back(soundID);
}

std::vector<std::uint32_t> SystemSounds::played() const {
    std::lock_guard guard(mutex_);
    return played_;
}

void SystemSounds::clear() {
    std::lock_guard guard(mutex_);
    played_.clear();
}

HapticRecorder& HapticRecorder::shared() {
    static auto* r = new HapticRecorder();
    return *r;
}

void HapticRecorder::record(std::string event) {
    std::lock_guard guard(mutex_);
    events_.push_back(std::move(event));
}

std::vector<std::string> HapticRecorder::events() const {
    std::lock_guard guard(mutex_);
    return events_;
}

void HapticRecorder::clear() {
    std::lock_guard guard(mutex_);
    events_.clear();
}

void ImpactFeedbackGenerator::prepare() {
    HapticRecorder::shared().record("impact-prepare:" + std::to_string(static_cast<int>(style_)));
}
void ImpactFeedbackGenerator::impactOccurred() {
    HapticRecorder::shared().record("impact:" + std::to_string(static_cast<int>(style_)));
}
void NotificationFeedbackGenerator::prepare() {
    HapticRecorder::shared().record("notification-prepare");
}
void NotificationFeedbackGenerator::notificationOccurred(NotificationFeedbackType type) {
    HapticRecorder::shared().record("notification:" + std::to_string(static_cast<int>(type)));
}
void SelectionFeedbackGenerator::prepare() {
    HapticRecorder::shared().record("selection-prepare");
}
void SelectionFeedbackGenerator::selectionChanged() {
    HapticRecorder::shared().record("selection");
}

} // namespace media
