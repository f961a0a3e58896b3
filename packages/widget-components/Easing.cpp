/*
 * Maps elapsed time to eased values through captureless functions, one wrapped in each Easing
 * object, and samples such curves into gradients. A caller goes through `invoke` or `lerp`, and
 * nothing is remembered between calls. The curves divide by d, so it must not be zero, and t is
 * expected in 0...d, since the functions do not clamp it. In-out curves work on w = t / (d / 2),
 * running 0...2, and both halves meet at b + c / 2. The objects are built during dynamic
 * initialisation, so static initialisers in other files must not rely on them.
 */
#include "packages/widget-components/Easing.hpp"

#include <cmath>

#include "packages/widget-components/ColorExtensions.hpp"

namespace {

constexpr double pi = M_PI;

// Four parabolas of the same steepness, each shifted to its own centre and raised so that
// neighbours meet at the full change. As 7.5625 is 2.75 squared, the first reaches c at u = 1 /
// 2.75; the second starts there with u = -0.5 / 2.75, giving 0.25 + 0.75 = 1. Changing one
// constant alone opens a jump between the pieces.
double outBounce(double t, double b, double c, double d) {
    double u = t / d;
    if (u < 1 / 2.75) return c * (7.5625 * u * u) + b;
    if (u < 2 / 2.75) {
        u -= 1.5 / 2.75;
        return c * (7.5625 * u * u + 0.75) + b;
    }
    if (u < 2.5 / 2.75) {
        u -= 2.25 / 2.75;
        return c * (7.5625 * u * u + 0.9375) + b;
    }
    // The last and smallest bounce: at t = d, u is 0.125 / 2.75, so 0.015625 + 0.984375 = 1 and
    // the curve ends on b + c.
    u -= 2.625 / 2.75;
    return c * (7.5625 * u * u + 0.984375) + b;
}

// The out curve run backwards in time and turned upside down. It is called with b = 0 because the
// offset is added once, here; at t = 0 it gives c - c + b = b.
double inBounce(double t, double b, double c, double d) {
    return c - outBounce(d - t, 0, c, d) + b;
}

} // namespace

// A straight line has no slow end, so the in, out and in-out forms share one formula.
const Easing Easing::easeInLinear([](double t, double b, double c, double d) { return c * t / d + b; });
const Easing Easing::easeOutLinear([](double t, double b, double c, double d) { return c * t / d + b; });
const Easing Easing::easeInOutLinear([](double t, double b, double c, double d) { return c * t / d + b; });

const Easing Easing::easeInQuad([](double t, double b, double c, double d) {
    double u = t / d;
    return c * u * u + b;
});
// At u = 0.5 this gives -0.5 * -1.5 = 0.75 of the change, the mirror of 0.25 on the way in.
const Easing Easing::easeOutQuad([](double t, double b, double c, double d) {
    double u = t / d;
    return -c * u * (u - 2) + b;
});
const Easing Easing::easeInOutQuad([](double t, double b, double c, double d) {
    double w = t / (d / 2);
    if (w < 1) return c / 2 * w * w + b;
    // Shifted by 1, not by 2 as in the higher powers, because the parabola below is written around
    // v - 2. At w = 1.5, v = 0.5 and the result is 0.875 of c.
    double v = w - 1;
    return -c / 2 * (v * (v - 2) - 1) + b;
});

const Easing Easing::easeInCubic([](double t, double b, double c, double d) {
    return c * std::pow(t / d, 3) + b;
});
const Easing Easing::easeOutCubic([](double t, double b, double c, double d) {
    // v runs from -1 to 0, so the cube is negative and the + 1 lifts it: halfway gives -0.125 + 1
    // = 0.875 of c.
    double v = t / d - 1;
    return c * (v * v * v + 1) + b;
});
const Easing Easing::easeInOutCubic([](double t, double b, double c, double d) {
    double w = t / (d / 2);
    if (w < 1) return c / 2 * w * w * w + b;
    double v = w - 2;
    return c / 2 * (v * v * v + 2) + b;
});

const Easing Easing::easeInQuart([](double t, double b, double c, double d) {
    return c * std::pow(t / d, 4) + b;
});
const Easing Easing::easeOutQuart([](double t, double b, double c, double d) {
    double v = t / d - 1;
    // An even power loses the sign of v, so the curve is negated here, unlike the cubic and
    // quintic ones. Halfway gives -(0.0625 - 1) = 0.9375 of c.
    return -c * (std::pow(v, 4) - 1) + b;
});
const Easing Easing::easeInOutQuart([](double t, double b, double c, double d) {
    double w = t / (d / 2);
    if (w < 1) return c / 2 * std::pow(w, 4) + b;
    double v = w - 2;
    return -c / 2 * (std::pow(v, 4) - 2) + b;
});

const Easing Easing::easeInQuint([](double t, double b, double c, double d) {
    return c * std::pow(t / d, 5) + b;
});
const Easing Easing::easeOutQuint([](double t, double b, double c, double d) {
    double v = t / d - 1;
    // The exponent is a whole number, so `pow` accepts the negative v and keeps its sign.
    return c * (std::pow(v, 5) + 1) + b;
});
const Easing Easing::easeInOutQuint([](double t, double b, double c, double d) {
    double w = t / (d / 2);
    if (w < 1) return c / 2 * std::pow(w, 5) + b;
    double v = w - 2;
    return c / 2 * (std::pow(v, 5) + 2) + b;
});

// Pulls back below b before moving forward: with this s the lowest point is about 10 % of c, near
// u = 0.42. Callers must accept values outside b...b + c.
const Easing Easing::easeInBack([](double t, double b, double c, double d) {
    double s = 1.70158, u = t / d;
    return c * u * u * ((s + 1) * u - s) + b;
});
const Easing Easing::easeOutBack([](double t, double b, double c, double d) {
    double s = 1.70158, v = t / d - 1;
    return c * (v * v * ((s + 1) * v + s) + 1) + b;
});
const Easing Easing::easeInOutBack([](double t, double b, double c, double d) {
    // Each half covers only c / 2, which would halve the overshoot; the larger s keeps it at about
    // 10 % of the whole change.
    double s = 1.70158 * 1.525, w = t / (d / 2);
    if (w < 1) return c / 2 * (w * w * ((s + 1) * w - s)) + b;
    double v = w - 2;
    return c / 2 * (v * v * ((s + 1) * v + s) + 2) + b;
});

const Easing Easing::easeInBounce(inBounce);
const Easing Easing::easeOutBounce(outBounce);
// Each half runs a full bounce at double speed and half height. At t = d / 2 the out half starts
// from 0, so the value is c / 2 + b.
const Easing Easing::easeInOutBounce([](double t, double b, double c, double d) {
    if (t < d / 2) return inBounce(t * 2, 0, c, d) * 0.5 + b;
    return outBounce(t * 2 - d, 0, c, d) * 0.5 + c * 0.5 + b;
});

const Easing Easing::easeInCirc([](double t, double b, double c, double d) {
    double u = t / d;
    // A quarter circle: u = 0.6 gives 1 - 0.8 = 0.2 of c. A t past d makes the root's argument
    // negative and the result NaN.
    return -c * (std::sqrt(1 - u * u) - 1) + b;
});
const Easing Easing::easeOutCirc([](double t, double b, double c, double d) {
    double v = t / d - 1;
    return c * std::sqrt(1 - v * v) + b;
});
const Easing Easing::easeInOutCirc([](double t, double b, double c, double d) {
    double w = t / (d / 2);
    if (w < 1) return -c / 2 * (std::sqrt(1 - w * w) - 1) + b;
    double v = w - 2;
    return c / 2 * (std::sqrt(1 - v * v) + 1) + b;
});

const Easing Easing::easeInElastic([](double t, double b, double c, double d) {
    // The wave does not quite vanish at t = 0 (about 0.0005 of c is left), so the start is pinned
    // to b.
    if (t == 0) return b;
    double u = t / d;
    if (u == 1) return b + c;
    // The wave's period is 0.3 of the duration. The shift by a quarter period puts the sine at -1
    // when v = 0, which lands the curve on b + c; `v * d` turns the fraction back into time to
    // match p and s.
    double p = d * 0.3, s = p / 4, v = u - 1;
    return -(c * std::exp2(10 * v) * std::sin((v * d - s) * (2 * pi) / p)) + b;
});
const Easing Easing::easeOutElastic([](double t, double b, double c, double d) {
    if (t == 0) return b;
    double u = t / d;
    if (u == 1) return b + c;
    double p = d * 0.3, s = p / 4;
    return c * std::exp2(-10 * u) * std::sin((u * d - s) * (2 * pi) / p) + c + b;
});
const Easing Easing::easeInOutElastic([](double t, double b, double c, double d) {
    if (t == 0) return b;
    double w = t / (d / 2);
    if (w == 2) return b + c;
    // v runs from -1 to 1 around the middle. At v = 0 the sine is -1, so both halves give c / 2
    // and join without a step.
    double p = d * (0.3 * 1.5), s = p / 4, v = w - 1;
    if (w < 1) return -0.5 * (c * std::exp2(10 * v) * std::sin((v * d - s) * (2 * pi) / p)) + b;
    return c * std::exp2(-10 * v) * std::sin((v * d - s) * (2 * pi) / p) * 0.5 + c + b;
});

const Easing Easing::easeInExpo([](double t, double b, double c, double d) {
    // The power never reaches zero: at t = 0 it would still give c / 1024, hence the exact start
    // value.
    return t == 0 ? b : c * std::exp2(10 * (t / d - 1)) + b;
});
const Easing Easing::easeOutExpo([](double t, double b, double c, double d) {
    return t == d ? b + c : c * (1 - std::exp2(-10 * t / d)) + b;
});
const Easing Easing::easeInOutExpo([](double t, double b, double c, double d) {
    if (t == 0) return b;
    // Both ends are pinned, as the halves would miss them by c / 2048.
    if (t == d) return b + c;
    double w = t / (d / 2);
    if (w < 1) return c / 2 * std::exp2(10 * (w - 1)) + b;
    return c / 2 * (2 - std::exp2(-10 * (w - 1))) + b;
});

const Easing Easing::easeInSine([](double t, double b, double c, double d) {
    return -c * std::cos(t / d * (pi / 2)) + c + b;
});
const Easing Easing::easeOutSine([](double t, double b, double c, double d) {
    return c * std::sin(t / d * (pi / 2)) + b;
});
const Easing Easing::easeInOutSine([](double t, double b, double c, double d) {
    return -c / 2 * (std::cos(pi * t / d) - 1) + b;
});

// The pointers refer to the static objects and the names to string literals, so the caller owns
// neither. A new curve must be added here by hand, at its place in the header's order.
std::vector<std::pair<std::string_view, const Easing*>> Easing::all() {
    return {{"easeInLinear", &easeInLinear},
            {"easeOutLinear", &easeOutLinear},
            {"easeInOutLinear", &easeInOutLinear},
            {"easeInQuad", &easeInQuad},
            {"easeOutQuad", &easeOutQuad},
            {"easeInOutQuad", &easeInOutQuad},
            {"easeInCubic", &easeInCubic},
            {"easeOutCubic", &easeOutCubic},
            {"easeInOutCubic", &easeInOutCubic},
            {"easeInQuart", &easeInQuart},
            {"easeOutQuart", &easeOutQuart},
            {"easeInOutQuart", &easeInOutQuart},
            {"easeInQuint", &easeInQuint},
            {"easeOutQuint", &easeOutQuint},
            {"easeInOutQuint", &easeInOutQuint},
            {"easeInBack", &easeInBack},
            {"easeOutBack", &easeOutBack},
            {"easeInOutBack", &easeInOutBack},
            {"easeInBounce", &easeInBounce},
            {"easeOutBounce", &easeOutBounce},
            {"easeInOutBounce", &easeInOutBounce},
            {"easeInCirc", &easeInCirc},
            {"easeOutCirc", &easeOutCirc},
            {"easeInOutCirc", &easeInOutCirc},
            {"easeInElastic", &easeInElastic},
            {"easeOutElastic", &easeOutElastic},
            {"easeInOutElastic", &easeInOutElastic},
            {"easeInExpo", &easeInExpo},
            {"easeOutExpo", &easeOutExpo},
            {"easeInOutExpo", &easeInOutExpo},
            {"easeInSine", &easeInSine},
            {"easeOutSine", &easeOutSine},
            {"easeInOutSine", &easeInOutSine}};
}

declarative::Gradient easedGradient(const graphics::Color& from, const graphics::Color& to,
                                    const Easing& easing, int numberOfStops) {
    // One segment at least, which also keeps the division by n below from being 0 / 0.
    int n = std::max(1, numberOfStops);
    std::vector<declarative::GradientStop> stops;
    for (int i = 0; i <= n; ++i) {
        // Without the cast the integer division would give 0 for each stop but the last.
        double location = static_cast<double>(i) / n;
        // With b = 0 and c = d = 1 the curve returns a plain blend fraction. For n = 4 and
        // easeInQuad the stops at 0, 0.25, 0.5, 0.75 and 1 get 0, 0.0625, 0.25, 0.5625 and 1.
        double a = easing.lerp(location, 0, 1, 1);
        stops.push_back({ColorExtensions::interpolateColor(from, to, a), location});
    }
    return declarative::Gradient(std::move(stops));
}
