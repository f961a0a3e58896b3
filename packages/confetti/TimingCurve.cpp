/*
 * Evaluates the curve by first solving x(t) for the given time, then returning y at that t.
 * bezier() serves both axes, and slope() is its derivative, needed for Newton's steps.
 */
#include "packages/confetti/TimingCurve.hpp"

#include <algorithm>
#include <cmath>

namespace {

double bezier(double t, double p1, double p2) {
    const double u = 1 - t;
    return 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t;
}

double slope(double t, double p1, double p2) {
    const double u = 1 - t;
    return 3 * u * u * p1 + 6 * u * t * (p2 - p1) + 3 * t * t * (1 - p2);
}

} // namespace

double TimingCurve::value(double time) const {
    const double x = std::clamp(time, 0.0, 1.0);
    // The ends are returned exactly, free of solver rounding.
    if (x == 0 || x == 1) return x;
    // Newton's steps on x(t) = x, then bisection where the slope is too flat.
    double t = x;
    for (int i = 0; i < 8; ++i) {
        const double error = bezier(t, x1_, x2_) - x;
        if (std::abs(error) < 1e-9) return bezier(t, y1_, y2_);
        const double d = slope(t, x1_, x2_);
        if (std::abs(d) < 1e-6) break;
        t = std::clamp(t - error / d, 0.0, 1.0);
    }
    // Restarts from the whole interval. Halving relies on x(t) never decreasing, which holds while
    // both x control values lie in 0 to 1.
    double lo = 0, hi = 1;
    t = x;
    for (int i = 0; i < 60; ++i) {
        const double v = bezier(t, x1_, x2_);
        if (std::abs(v - x) < 1e-9) break;
        (v < x ? lo : hi) = t;
        t = (lo + hi) / 2;
    }
    return bezier(t, y1_, y2_);
}
