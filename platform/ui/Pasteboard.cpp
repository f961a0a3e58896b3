/*
 * Keeps text or an image behind one mutex and mirrors text to a host's bridge when one is set.
 * Reads ask the bridge first and fall back to the stored strings, while setters store first and
 * then pass the text on. The bridge is copied under the lock and called after it is released, so a
 * slow host holds nobody up and a callback may use the board again without deadlocking.
 */
#include "platform/ui/Pasteboard.hpp"

#include "platform/foundation/Utf8.hpp"

namespace ui {

std::optional<std::string> Pasteboard::string() const {
    std::optional<Bridge> bridge;
    {
        std::lock_guard guard(mutex_);
        bridge = bridge_;
    }
    // The desktop's clipboard holds what any program put there: made well-formed UTF-8 here.
    if (bridge && bridge->read) {
        if (auto s = bridge->read()) return foundation::textFromOutside(*s);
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
    // No text reaches the bridge as an empty string, since write has no way to say none.
    if (bridge && bridge->write) bridge->write(s.value_or(""));
}

std::vector<std::string> Pasteboard::strings() const {
    auto first = string();
    std::lock_guard guard(mutex_);
    // Bridge text that differs from the first stored string replaces the whole list. With "a" and
    // "b" stored, reading "c" gives just "c", while reading "a" gives both.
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

} // namespace ui
