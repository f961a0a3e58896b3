/*
 * Implements the shared pasteboard and the log that the feedback generators write to. Text and
 * image replace each other on the pasteboard, and each change to them bumps a counter under the
 * mutex. Text also goes through the host's bridge if one is set: the bridge is copied under the
 * mutex and called after its release, so its functions may use the pasteboard themselves. The
 * haptic log has a mutex of its own.
 */
#include "platform/ui/Services.hpp"

#include <sstream>

namespace ui {

Pasteboard& Pasteboard::general() {
    // Created on first use and not deleted, so it stays valid while other statics are destroyed at
    // exit.
    static Pasteboard* board = new Pasteboard();
    return *board;
}

std::optional<std::string> Pasteboard::string() const {
    std::optional<Bridge> bridge;
    {
        std::lock_guard guard(mutex_);
        bridge = bridge_;
    }
    if (bridge && bridge->read) {
        // The desktop text wins; when the bridge has none, the text kept in process is used.
        if (auto s = bridge->read()) return s;
    }
    std::lock_guard guard(mutex_);
    if (strings_.empty()) return std::nullopt;
    return strings_.front();
}

void Pasteboard::setString(std::optional<std::string> s) {
    std::optional<Bridge> bridge;
    {
        std::lock_guard guard(mutex_);
        strings_.clear();
        if (s) strings_.push_back(*s);
        image_.reset();
        ++changeCount_;
        bridge = bridge_;
    }
    // Clearing with nullopt still reaches the bridge, as an empty string.
    if (bridge && bridge->write) bridge->write(s.value_or(""));
}

std::vector<std::string> Pasteboard::strings() const {
    // Must run before the lock below: string() takes the same mutex, which is not recursive.
    auto first = string();
    std::lock_guard guard(mutex_);
    // A different first text means the stored list no longer matches the desktop: with a and b
    // stored and c on the desktop, the result is just c.
    if (first && (strings_.empty() || strings_.front() != *first)) return {*first};
    return strings_;
}

void Pasteboard::setStrings(std::vector<std::string> s) {
    std::optional<Bridge> bridge;
    {
        std::lock_guard guard(mutex_);
        strings_ = std::move(s);
        image_.reset();
        ++changeCount_;
        bridge = bridge_;
    }
    if (bridge && bridge->write && !strings_.empty()) bridge->write(strings_.front());
}

bool Pasteboard::hasStrings() const {
    return string().has_value();
}

std::optional<graphics::Image> Pasteboard::image() const {
    std::lock_guard guard(mutex_);
    return image_;
}

void Pasteboard::setImage(std::optional<graphics::Image> image) {
    std::lock_guard guard(mutex_);
    image_ = std::move(image);
    strings_.clear();
    ++changeCount_;
}

bool Pasteboard::hasImages() const {
    std::lock_guard guard(mutex_);
    return image_.has_value();
}

long Pasteboard::changeCount() const {
    std::lock_guard guard(mutex_);
    return changeCount_;
}

void Pasteboard::setBridge(std::optional<Bridge> bridge) {
    std::lock_guard guard(mutex_);
    bridge_ = std::move(bridge);
}

void Pasteboard::clear() {
    std::lock_guard guard(mutex_);
    strings_.clear();
    image_.reset();
    ++changeCount_;
}

namespace haptics {
namespace {
// Guards entries(); take it before any use of that vector.
std::mutex& lock() {
    static std::mutex m;
    return m;
}
std::vector<std::string>& entries() {
    static std::vector<std::string> e;
    return e;
}
void add(std::string s) {
    std::lock_guard guard(lock());
    entries().push_back(std::move(s));
}
} // namespace
std::vector<std::string> log() {
    std::lock_guard guard(lock());
    return entries();
}
void clearLog() {
    std::lock_guard guard(lock());
    entries().clear();
}
} // namespace haptics

namespace {
const char* styleName(ImpactFeedbackGenerator::Style s) {
    switch (s) {
    case ImpactFeedbackGenerator::Style::light:
        return "light";
    case ImpactFeedbackGenerator::Style::medium:
        return "medium";
    case ImpactFeedbackGenerator::Style::heavy:
        return "heavy";
    case ImpactFeedbackGenerator::Style::soft:
        return "soft";
    case ImpactFeedbackGenerator::Style::rigid:
        return "rigid";
    }
    return "";
}
} // namespace

void ImpactFeedbackGenerator::impactOccurred() {
    haptics::add(std::string("impact.") + styleName(style_));
}

void ImpactFeedbackGenerator::impactOccurred(double intensity) {
    std::ostringstream out;
    // Stream formatting keeps the number short: an intensity of 1.0 is written as 1, not 1.000000.
    out << "impact." << styleName(style_) << "@" << intensity;
    haptics::add(out.str());
}

void SelectionFeedbackGenerator::selectionChanged() {
    haptics::add("selection");
}

void NotificationFeedbackGenerator::notificationOccurred(Type t) {
    haptics::add(t == Type::success   ? "notification.success"
                 : t == Type::warning ? "notification.warning"
                                      : "notification.error");
}

} // namespace ui
