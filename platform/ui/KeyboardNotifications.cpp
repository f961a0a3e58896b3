/*
 * Builds and reads keyboard notifications. postKeyboardNotification packs the frame, duration and
 * curve into a dictionary under the keys that keyboardInfo looks up, so the two must agree on the
 * layout of each entry. The on-screen height is one atomic value shared by the whole process and
 * read at each post; changing it posts nothing by itself.
 */
#include "platform/ui/KeyboardNotifications.hpp"

#include <atomic>

#include "platform/ui/View.hpp"
#include "platform/ui/Window.hpp"

namespace ui {

namespace {

std::atomic<double>& onScreenHeight() {
    static std::atomic<double> height{0};
    return height;
}

} // namespace

double onScreenKeyboardHeight() {
    return onScreenHeight().load();
}

void setOnScreenKeyboardHeight(double height) {
    onScreenHeight().store(height);
}

KeyboardInfo keyboardInfo(const foundation::Notification& notification) {
    KeyboardInfo info;
    if (!notification.userInfo) return info;
    const auto& entries = *notification.userInfo;
    if (auto it = entries.find(keyboardFrameEndUserInfoKey); it != entries.end()) {
        const auto* list = it->second.list();
        if (list && list->size() == 4) {
            auto x = (*list)[0].doubleValue(), y = (*list)[1].doubleValue(), w = (*list)[2].doubleValue(),
                 h = (*list)[3].doubleValue();
            // The test asks whether each entry is a number, not whether it is non-zero: the x
            // posted below is 0.0 and must pass.
            if (x && y && w && h) info.frameEnd = Rect{*x, *y, *w, *h};
        }
    }
    if (auto it = entries.find(keyboardAnimationDurationUserInfoKey); it != entries.end())
        info.animationDuration = it->second.doubleValue().value_or(0);
    if (auto it = entries.find(keyboardAnimationCurveUserInfoKey); it != entries.end())
        info.animationCurve = static_cast<int>(it->second.integerValue().value_or(0));
    return info;
}

void postKeyboardNotification(const char* name, View& field, const std::shared_ptr<View>& accessory) {
    Window* window = field.window();
    if (!window) return;
    const Rect screen = window->bounds();
    // With 300 on screen, a 44-high accessory and a window 800 high, the height is 344 and the
    // frame starts at y 456.
    const double height = onScreenKeyboardHeight() + (accessory ? accessory->frame().height() : 0);
    foundation::PropertyDictionary info{
        {keyboardFrameEndUserInfoKey,
         foundation::PropertyList{0.0, screen.height() - height, screen.width(), height}},
        {keyboardAnimationDurationUserInfoKey, 0.25},
        {keyboardAnimationCurveUserInfoKey, 7},
    };
    foundation::NotificationCenter::defaultCenter().post(name, &field, std::move(info));
}

} // namespace ui
