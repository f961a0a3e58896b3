#pragma once
// A gradient of ordered colour stops drawn along the line between two unit points of the area it
// fills.
#include <vector>

#include "platform/declarative/Alignment.hpp"
#include "platform/graphics/Color.hpp"

typedef struct _cairo cairo_t;

namespace declarative {

struct GradientStop {
    graphics::Color color;
    double location = 0;
    bool operator==(const GradientStop&) const = default;
};

struct Gradient {
    std::vector<GradientStop> stops;

    Gradient() = default;
    // Colours spread evenly from 0 to 1.
    explicit Gradient(const std::vector<graphics::Color>& colors);
    explicit Gradient(std::vector<GradientStop> s) : stops(std::move(s)) {}
    bool operator==(const Gradient&) const = default;
};

struct LinearGradient {
    Gradient gradient;
    UnitPoint startPoint = UnitPoint::top();
    UnitPoint endPoint = UnitPoint::bottom();

    // Sets the gradient, spread over `area`, as the source of `cr`.
    void setSource(cairo_t* cr, const graphics::Rect& area) const;
    bool operator==(const LinearGradient&) const = default;
};

} // namespace declarative
