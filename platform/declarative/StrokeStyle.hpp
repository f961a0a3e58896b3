#pragma once
// How a shape's outline is stroked: width, caps, joins, miter limit and dashes.
#include <vector>

#include "platform/graphics/GraphicsContext.hpp"

typedef struct _cairo cairo_t;

namespace declarative {

struct StrokeStyle {
    // Zero draws a hairline of one device pixel.
    double lineWidth = 1;
    graphics::LineCap lineCap = graphics::LineCap::butt;
    graphics::LineJoin lineJoin = graphics::LineJoin::miter;
    double miterLimit = 10;
    std::vector<double> dash;
    double dashPhase = 0;

    // Applies the style to `cr` (a dash pattern whose lengths are all zero draws solid).
    void apply(cairo_t* cr) const;
    bool operator==(const StrokeStyle&) const = default;
};

} // namespace declarative
