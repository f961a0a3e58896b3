/*
 * Computes the icon's lean from a clock reading and draws the icon with it. No timer or angle is
 * stored, so the caller has to ask for a new body for each frame, passing the same clock that
 * appear was given.
 */
#include "app/settings/TwitterIconView.hpp"

#include <cmath>

#include "app/settings/SocialLinks.hpp"
#include "platform/declarative/Font.hpp"
#include "platform/declarative/Shape.hpp"
#include "platform/declarative/Stack.hpp"
#include "platform/declarative/Text.hpp"

namespace {

// Our drawing of "hk_twtr": a sky-blue disc with the network's initial.
declarative::AnyView socialIcon() {
    return declarative::ZStack({
        declarative::Shape::circle().fill(graphics::Color::hsb(0.56, 0.75, 0.95)),
        declarative::Text::verbatim("t")
            .font(declarative::Font::system(24, graphics::FontWeight::heavy))
            .foregroundColor(graphics::Color::white(1)),
    });
}

// Flat at both ends, so the icon slows before it turns: 0.25 gives 0.156, 0.5 gives 0.5.
double easeInOut(double t) {
    return t * t * (3 - 2 * t);
}

} // namespace

void TwitterIconView::appear(double now) {
    swing_ = true;
    // Later appearances keep the first start time, so the rocking does not jump.
    if (!rockingSince_) rockingSince_ = now;
}

std::pair<double, double> TwitterIconView::lean(double now) const {
    // Progress from the trailing lean (0) to the leading lean (1), reversing every second.
    double progress = swing_ ? 1 : 0;
    if (isRocking()) {
        // For example, 1.25 s in folds back to 0.75 and eases to 0.844, a lean of about -3.4
        // degrees.
        const double t = std::fmod(std::max(0.0, now - *rockingSince_), 2.0);
        progress = easeInOut(t < 1 ? t : 2 - t);
    }
    return {5 - 10 * progress, 1 - progress};
}

bool TwitterIconView::isRocking() const {
    return rockingSince_ && !isReduceMotionEnabled();
}

declarative::AnyView TwitterIconView::body(double now) const {
    const auto [degrees, anchorX] = lean(now);
    return socialIcon()
        .frame(size_, size_)
        .rotationEffect(declarative::Angle::degrees(degrees), declarative::UnitPoint{anchorX, 1});
}

void TwitterIconView::tap() const {
    const auto links = SocialLinks::fromEnvironment();
    links.openProfile(links.designerHandle, false);
}
