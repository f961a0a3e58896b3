/*
 * Works the drawn number out from the clock on demand, so a change only rewrites the stored ends
 * and timing, then invalidates.
 */
#include "platform/declarative/AnimatedValue.hpp"

#include "platform/declarative/Invalidation.hpp"

namespace declarative {
namespace {

// The easeInOut halves meet at 0.5: t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
double eased(Animation::Curve curve, double t) {
    switch (curve) {
    case Animation::Curve::linear:
        return t;
    case Animation::Curve::easeIn:
        return t * t;
    case Animation::Curve::easeOut:
        return 1 - (1 - t) * (1 - t);
    case Animation::Curve::easeInOut:
        return t < 0.5 ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    }
    return t;
}

} // namespace

double AnimatedValue::presented(foundation::Date now) const {
    // Also keeps a zero duration, which set() stores, out of the division below.
    if (duration_ <= 0) return now < start_ ? from_ : to_;
    const double t = now.timeIntervalSince(start_) / duration_;
    if (t <= 0) return from_;
    if (t >= 1) return to_;
    return from_ + (to_ - from_) * eased(curve_, t);
}

void AnimatedValue::set(double value) {
    from_ = to_ = value;
    duration_ = 0;
    start_ = {};
    invalidate();
}

void AnimatedValue::animate(double value, const Animation& animation, foundation::Date now) {
    // Must come first: presented() reads the fields overwritten below, so a change begun midway
    // continues from the drawn value.
    from_ = presented(now);
    to_ = value;
    start_ = now.addingTimeInterval(animation.delay);
    duration_ = animation.duration;
    curve_ = animation.curve;
    invalidate();
    animateUntil(start_.addingTimeInterval(duration_));
}

} // namespace declarative
