/*
 * Computes a piece's flight as a pure function of time. The constructor picks the look, appear()
 * fixes direction and distance, and stateAt() derives position, opacity and turn from those, so
 * frames may be asked for in any order.
 */
#include "packages/confetti/ConfettiView.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "packages/confetti/TimingCurve.hpp"

ConfettiView::ConfettiView(std::shared_ptr<const ConfettiConfig> config, ConfettiRandom& random)
    : config_(std::move(config)) {
    // Nothing is drawn from the random source for a piece without a look.
    if (!config_->shapes().empty() && !config_->colors().empty())
        look_ = ConfettiAnimationView::random(*config_, random);
}

void ConfettiView::appear(ConfettiRandom& random) {
    if (appeared_) return;
    appeared_ = true;
    if (look_ && look_->firstAppear) look_->move = true;
    const double degrees = 180 / std::numbers::pi;
    const double o = config_->openingAngle().radians * degrees;
    const double c = config_->closingAngle().radians * degrees;
    // With 300 to 60 degrees the draw runs from 300 to 420, and 400 becomes 40.
    if (o <= c) {
        direction_ = random.uniform(o, c);
    } else {
        // A range past 360 wraps through 0; one wider than a whole turn is cut to one turn.
        direction_ = std::fmod(random.uniform(o, std::min(c + 360, o + 360)), 360.0);
    }
    // Drawn after the direction; swapping the two would change the flights a seeded source gives.
    distance_ = config_->radius() * random.uniform(0.5, 1);
}

graphics::Point ConfettiView::target() const {
    const double r = direction_ * std::numbers::pi / 180;
    // The sine is negated because y grows downwards while 90 degrees means up.
    return {std::cos(r) * distance_, -std::sin(r) * distance_};
}

ConfettiView::State ConfettiView::stateAt(double t) const {
    State s;
    if (!appeared_ || t < 0) return s;
    const double explosion = config_->explosionAnimationDuration();
    const double rain = config_->rainAnimationDuration();
    const auto end = target();
    if (look_) {
        s.xAngle = look_->xAngleAt(t);
        s.zAngle = look_->zAngleAt(t);
    }
    // With a radius of 0 the fly-out lasts 0 s, so this branch is skipped and nothing divides by
    // zero.
    if (t < explosion) {
        const double p = TimingCurve::flyOut().value(t / explosion);
        s.location = {end.x * p, end.y * p};
        s.opacity = config_->opacity() * p;
        return s;
    }
    // The fall starts at q = 0, exactly where the fly-out ended and at full opacity. A fall time
    // of 0 goes straight to the end.
    const double q = rain > 0 ? TimingCurve::fall().value((t - explosion) / rain) : 1;
    s.location = {end.x, end.y + config_->rainHeight() * q};
    s.opacity = config_->fadesOut() ? config_->opacity() * (1 - q) : config_->opacity();
    return s;
}

declarative::AnyView ConfettiView::viewAt(double t) const {
    if (!look_) return {};
    const auto s = stateAt(t);
    return look_->viewAt(appeared_ ? t : 0).offset(s.location.x, s.location.y).opacity(s.opacity);
}
