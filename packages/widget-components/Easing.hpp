#pragma once
// The classic easing curves: from b at t = 0 to b + c at t = d.
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#include "packages/widget-components/EaseFunction.hpp"
#include "platform/declarative/LinearGradient.hpp"

class Easing : public EaseFunction {
  public:
    using Lerp = std::function<double(double t, double b, double c, double d)>;
    explicit Easing(Lerp lerp) : lerp(std::move(lerp)) {}
    double invoke(double t, double b, double c, double d) const override { return lerp(t, b, c, d); }

    Lerp lerp;

    static const Easing easeInLinear, easeOutLinear, easeInOutLinear;
    static const Easing easeInQuad, easeOutQuad, easeInOutQuad;
    static const Easing easeInCubic, easeOutCubic, easeInOutCubic;
    static const Easing easeInQuart, easeOutQuart, easeInOutQuart;
    static const Easing easeInQuint, easeOutQuint, easeInOutQuint;
    static const Easing easeInBack, easeOutBack, easeInOutBack;
    static const Easing easeInBounce, easeOutBounce, easeInOutBounce;
    static const Easing easeInCirc, easeOutCirc, easeInOutCirc;
    static const Easing easeInElastic, easeOutElastic, easeInOutElastic;
    static const Easing easeInExpo, easeOutExpo, easeInOutExpo;
    static const Easing easeInSine, easeOutSine, easeInOutSine;

    // Every curve with its name, in the order above.
    static std::vector<std::pair<std::string_view, const Easing*>> all();
};

// A gradient of numberOfStops + 1 stops at i / n, the colour at each the blend of `from` and `to`
// by the curve at that location (curves that leave 0...1 extrapolate). A count below 1 gives the
// two end stops.
declarative::Gradient easedGradient(const graphics::Color& from, const graphics::Color& to,
                                    const Easing& easing, int numberOfStops);
