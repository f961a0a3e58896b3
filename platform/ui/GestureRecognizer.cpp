/*
 * Implements the recogniser's base: it collects touches, remembers where and when they began, and
 * passes state changes to the actions. Subclasses call the base touch handlers first, so that
 * touches_ is current, and then setState. A finished recogniser stays finished until reset()
 * clears the state, the recognised flag and the touches together.
 */
#include "platform/ui/GestureRecognizer.hpp"

#include <cmath>

#include "platform/foundation/Date.hpp"
#include "platform/ui/View.hpp"

namespace ui {

double GestureRecognizer::now() {
    return foundation::Date::now().timeIntervalSinceReferenceDate;
}

double GestureRecognizer::distance(Point a, Point b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

GestureRecognizer::GestureRecognizer(Action action) {
    if (action) actions_.push_back(std::move(action));
}

GestureRecognizer::~GestureRecognizer() = default;

void GestureRecognizer::setEnabled(bool e) {
    enabled_ = e;
    if (!e && (state_ == GestureState::began || state_ == GestureState::changed))
        setState(GestureState::cancelled);
}

Point GestureRecognizer::location(const View* in) const {
    if (touches_.empty()) return in ? in->convertPointFrom(startLocation_, nullptr) : startLocation_;
    return touches_.front().location(in);
}

void GestureRecognizer::setState(GestureState s) {
    // The delegate and the required recogniser are consulted only when a gesture starts to count:
    // at began, or at ended directly from possible.
    if (s == GestureState::began || (s == GestureState::ended && state_ == GestureState::possible)) {
        if (auto d = delegate_.lock(); d && d->respondsTo(GestureRecognizerDelegate::Op::shouldBegin) &&
                                       !d->gestureRecognizerShouldBegin(*this)) {
            state_ = GestureState::failed;
            return;
        }
        if (auto other = mustFail_.lock();
            other && other->state_ != GestureState::failed && other->state_ != GestureState::possible) {
            state_ = GestureState::failed;
            return;
        }
    }
    state_ = s;
    if (s == GestureState::began || s == GestureState::ended) recognized_ = true;
    if (s == GestureState::failed) return;
    // Needs a shared_ptr owner. The reference and the copied list let an action release this
    // recogniser or add a target during the loop.
    auto keep = shared_from_this();
    auto actions = actions_;
    for (auto& a : actions)
        a(*this);
}

void GestureRecognizer::touchesBegan(const std::vector<Touch>& touches) {
    for (const auto& t : touches)
        touches_.push_back(t);
    if (!touches.empty()) {
        // The newest batch of touches sets the start, also when older fingers are still down.
        startLocation_ = touches.front().windowLocation;
        startTime_ = now();
    }
}

void GestureRecognizer::touchesMoved(const std::vector<Touch>& touches) {
    updateTouches(touches);
}

void GestureRecognizer::touchesEnded(const std::vector<Touch>& touches) {
    updateTouches(touches);
}

void GestureRecognizer::updateTouches(const std::vector<Touch>& touches) {
    for (const auto& t : touches)
        for (auto& mine : touches_)
            if (mine.identifier == t.identifier) mine = t;
}

void GestureRecognizer::touchesCancelled(const std::vector<Touch>&) {
    if (state_ == GestureState::began || state_ == GestureState::changed)
        setState(GestureState::cancelled);
    else if (state_ == GestureState::possible)
        state_ = GestureState::failed;
}

void GestureRecognizer::reset() {
    state_ = GestureState::possible;
    recognized_ = false;
    touches_.clear();
}

} // namespace ui
