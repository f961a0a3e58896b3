/*
 * Turns touches into control events and calls the handlers registered for them. A touch is
 * followed from touchesBegan, which sets tracking_, until it ends or is cancelled; the other touch
 * methods do nothing without that flag. A lift near the control shows its menu or calls didTap,
 * which subclasses can replace.
 */
#include "platform/ui/Control.hpp"

#include <algorithm>

#include "platform/ui/Window.hpp"

namespace ui {

int Control::addTarget(Handler handler, unsigned events) {
    // Tokens count up from 1 and are not reused, so an old token cannot remove a newer target.
    targets_.push_back({nextToken_, events, std::move(handler)});
    return nextToken_++;
}

void Control::removeTarget(int token) {
    targets_.erase(
        std::remove_if(targets_.begin(), targets_.end(), [&](auto& t) { return t.token == token; }),
        targets_.end());
}

void Control::removeTargets(unsigned events) {
    // One shared bit is enough: a target for touchUpInside and valueChanged goes entirely when
    // valueChanged is passed.
    targets_.erase(
        std::remove_if(targets_.begin(), targets_.end(), [&](auto& t) { return (t.events & events) != 0; }),
        targets_.end());
}

void Control::sendActions(unsigned events) {
    // A handler may drop the last outside reference to the control, or add and remove targets, so
    // the control is kept alive and a copy of the list is walked.
    auto keep = shared_from_this();
    auto targets = targets_;
    for (auto& t : targets)
        if ((t.events & events) && t.handler) t.handler(*this);
}

bool Control::hasActions(unsigned events) const {
    return std::any_of(targets_.begin(), targets_.end(), [&](auto& t) { return t.events & events; });
}

void Control::setEnabled(bool e) {
    enabled_ = e;
    stateDidChange();
    setNeedsDisplay();
}
void Control::setSelected(bool s) {
    selected_ = s;
    stateDidChange();
    setNeedsDisplay();
}
void Control::setHighlighted(bool h) {
    // Moves repeat the same value, and this avoids a redraw for each.
    if (highlighted_ == h) return;
    highlighted_ = h;
    stateDidChange();
    setNeedsDisplay();
}

unsigned Control::state() const {
    unsigned s = stateNormal;
    if (!enabled_) s |= stateDisabled;
    if (selected_) s |= stateSelected;
    if (highlighted_) s |= stateHighlighted;
    return s;
}

void Control::touchesBegan(const std::vector<Touch>& touches) {
    if (!enabled_ || touches.empty()) return;
    tracking_ = inside_ = true;
    setHighlighted(true);
    sendActions(touchDown | (touches.front().tapCount > 1 ? unsigned(touchDownRepeat) : 0u));
}

void Control::touchesMoved(const std::vector<Touch>& touches) {
    if (!tracking_ || touches.empty()) return;
    // The platform keeps a touch "inside" within 70 points of the control.
    Point p = touches.front().location(this);
    bool inside = bounds().insetBy(-70, -70).contains(p);
    // The crossing event goes out before the drag event, and inside_ still holds the previous
    // position here.
    if (inside != inside_) sendActions(inside ? touchDragEnter : touchDragExit);
    sendActions(inside ? touchDragInside : touchDragOutside);
    inside_ = inside;
    setHighlighted(inside);
}

void Control::touchesEnded(const std::vector<Touch>& touches) {
    if (!tracking_) return;
    // Cleared before handlers run, so the touch is already over for them.
    tracking_ = false;
    setHighlighted(false);
    Point p = touches.empty() ? Point{} : touches.front().location(this);
    if (bounds().insetBy(-70, -70).contains(p)) {
        if (menu_ && showsMenu_) {
            if (Window* w = window()) w->presentMenu(*menu_, weakSelf());
            return;
        }
        didTap();
    } else {
        sendActions(touchUpOutside);
    }
}

void Control::touchesCancelled(const std::vector<Touch>&) {
    if (!tracking_) return;
    tracking_ = false;
    setHighlighted(false);
    sendActions(touchCancel);
}

void Control::didTap() {
    sendActions(touchUpInside | primaryActionTriggered);
}

} // namespace ui
