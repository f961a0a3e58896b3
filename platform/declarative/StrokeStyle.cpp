#include "platform/declarative/StrokeStyle.hpp"

#include <cairo.h>

namespace declarative {

void StrokeStyle::apply(cairo_t* cr) const {
    cairo_set_line_width(cr, lineWidth);
    switch (lineCap) {
    case graphics::LineCap::butt:
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
        break;
    case graphics::LineCap::round:
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        break;
    case graphics::LineCap::square:
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
        break;
    }
    switch (lineJoin) {
    case graphics::LineJoin::miter:
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
        break;
    case graphics::LineJoin::round:
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        break;
    case graphics::LineJoin::bevel:
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_BEVEL);
        break;
    }
    cairo_set_miter_limit(cr, miterLimit);
    // A pattern without a gap draws solid (Cairo refuses one whose lengths are all zero). An odd
    // count repeats with on and off swapped, so then every length is a gap once.
    bool gap = false, negative = false;
    for (std::size_t i = 0; i < dash.size(); ++i) {
        negative = negative || dash[i] < 0;
        gap = gap || ((i % 2 == 1 || dash.size() % 2 == 1) && dash[i] > 0);
    }
    bool solid = !gap || negative;
    if (solid)
        cairo_set_dash(cr, nullptr, 0, 0);
    else
        cairo_set_dash(cr, dash.data(), static_cast<int>(dash.size()), dashPhase);
}

} // namespace declarative
