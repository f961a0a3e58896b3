/*
 * Tells a tap from a long press with one drag gesture and a run-loop timer. Touching down starts
 * the timer; if it fires, the long-press action runs and the release that follows is swallowed.
 * With a minimum of 0.5 s, lifting at 0.3 s runs the tap action, while holding on to 0.8 s runs
 * only the long-press one.
 */
#include "packages/widget-components/KTLongPressButton.hpp"

#include <cmath>

#include "platform/declarative/Gesture.hpp"
#include "platform/declarative/Text.hpp"

namespace {

double sanitizedDuration(double seconds) {
    // Written as a negation so that NaN, which fails each comparison, gives 0 like a negative
    // value. Infinity is cut to the cap below.
    if (!(seconds >= 0)) return 0;
    return std::min(seconds, 86400.0);
}

} // namespace

KTLongPressButton::KTLongPressButton(double minimumDuration, double maximumDistance,
                                     std::function<void()> action, std::function<void()> longPressAction,
                                     declarative::AnyView label)
    : minimumDuration_(sanitizedDuration(minimumDuration)), maximumDistance_(maximumDistance),
      action_(std::move(action)), longPressAction_(std::move(longPressAction)), label_(std::move(label)) {}

std::shared_ptr<KTLongPressButton> KTLongPressButton::localized(std::string_view key, double minimumDuration,
                                                                double maximumDistance,
                                                                std::function<void()> action,
                                                                std::function<void()> longPressAction) {
    return std::make_shared<KTLongPressButton>(minimumDuration, maximumDistance, std::move(action),
                                               std::move(longPressAction), declarative::Text(key));
}

std::shared_ptr<KTLongPressButton> KTLongPressButton::verbatim(std::string text, double minimumDuration,
                                                               double maximumDistance,
                                                               std::function<void()> action,
                                                               std::function<void()> longPressAction) {
    return std::make_shared<KTLongPressButton>(minimumDuration, maximumDistance, std::move(action),
                                               std::move(longPressAction),
                                               declarative::Text::verbatim(std::move(text)));
}

// The gesture and timer callbacks hold a raw pointer to this object and may outlive it; they share
// the flag and stop when it is false.
KTLongPressButton::~KTLongPressButton() {
    *alive_ = false;
    cancelTimer();
}

void KTLongPressButton::cancelTimer() {
    // 0 stands for no timer.
    if (timer_) foundation::RunLoop::main().cancel(timer_);
    timer_ = 0;
}

void KTLongPressButton::pressingChanged(bool pressing) {
    // Cancelling first keeps a second press from leaving two timers running.
    cancelTimer();
    if (!pressing) return;
    // Also clears a mark left by a long press that was released out of reach.
    didLongPress_ = false;
    auto alive = alive_;
    timer_ = foundation::RunLoop::main().postAfter(minimumDuration_, [this, alive] {
        if (!*alive) return;
        // The timer has fired, so there is nothing left to cancel.
        timer_ = 0;
        didLongPress_ = true;
        if (longPressAction_) longPressAction_();
    });
}

void KTLongPressButton::tapped() {
    cancelTimer();
    if (didLongPress_) {
        didLongPress_ = false;
        return;
    }
    if (action_) action_();
}

declarative::AnyView KTLongPressButton::body() const {
    auto self = const_cast<KTLongPressButton*>(this);
    auto alive = alive_;
    double reach = maximumDistance_;
    // A minimum distance of 0 lets the gesture report the touch before it moves.
    declarative::DragGesture press(0);
    auto within = [reach](const declarative::DragGestureValue& v) {
        return std::hypot(v.translation.width, v.translation.height) <= reach;
    };
    press
        .onChanged([self, alive, within](const declarative::DragGestureValue& v) {
            if (!*alive) return;
            if (v.location == v.startLocation)
                self->pressingChanged(true);
            else if (!within(v) && self->timer_)
                self->pressingChanged(false); // moved past its reach: the press ends, no long press
        })
        .onEnded([self, alive, within](const declarative::DragGestureValue& v) {
            if (!*alive) return;
            // Stops the timer but leaves `didLongPress_` alone, as `tapped` needs it to swallow
            // the release after a long press.
            self->pressingChanged(false);
            if (within(v)) self->tapped();
        });
    return label_.gesture(press);
}
