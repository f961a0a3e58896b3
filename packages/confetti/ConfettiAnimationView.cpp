#include "packages/confetti/ConfettiAnimationView.hpp"

#include <cmath>

ConfettiAnimationView ConfettiAnimationView::random(const ConfettiConfig& config, ConfettiRandom& random) {
    ConfettiAnimationView look;
    look.shape = config.shapes()[random.index(config.shapes().size())];
    look.color = config.colors()[random.index(config.colors().size())];
    look.spinDirX = random.index(2) == 0 ? -1 : 1;
    look.spinDirZ = random.index(2) == 0 ? -1 : 1;
    look.xSpeed = random.uniform(1, 2);
    look.zSpeed = random.uniform(1, 2);
    look.anchor = std::round(random.uniform(0, 1));
    return look;
}

double ConfettiAnimationView::xAngleAt(double t) const {
    if (!move || t <= 0) return 0;
    // Ten linear turns, then it stays (a full turn looks like none).
    if (t >= 10 * xSpeed) return 0;
    return 360 * std::fmod(t / xSpeed, 1.0);
}

double ConfettiAnimationView::zAngleAt(double t) const {
    if (!move || t <= 0) return 0;
    return 360 * std::fmod(t / zSpeed, 1.0);
}

declarative::AnyView ConfettiAnimationView::viewAt(double t) const {
    // The entry's own colour wins over `color`, which only shows through on an uncoloured one.
    return shape.view()
        .foregroundColor(color)
        .rotation3DEffect(declarative::Angle::degrees(xAngleAt(t)), spinDirX, 0, 0)
        .rotation3DEffect(declarative::Angle::degrees(zAngleAt(t)), 0, 0, spinDirZ,
                          declarative::UnitPoint{anchor, anchor});
}
