#pragma once
// A linear gradient filled over a rectangle of whole device pixels under the lighten or darken
// blend, computed straight into an image target. Cairo blends these modes through a general path
// that costs several times more per pixel (a widget's wash over its whole canvas); the pixels are
// the same but for rounding, and rows the gradient leaves clear are not touched.
#include "platform/declarative/LinearGradient.hpp"
#include "platform/graphics/Geometry.hpp"

typedef struct _cairo cairo_t;

namespace declarative {

// Fills `rect` (user space) with `gradient` spread over `area` under the context's operator.
// Answers false, having drawn nothing, where it cannot: another operator, a turned or sheared
// transform, rectangle edges or a clip off the pixel grid, stops out of order, a target that is
// not an ARGB32 image.
bool fillBlendedGradientRect(cairo_t* cr, const graphics::Rect& rect, const LinearGradient& gradient,
                             const graphics::Rect& area);

} // namespace declarative
