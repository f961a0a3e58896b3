/*
 * Fills the layer's bounds with a cairo gradient whose unit points are scaled to the layer's size,
 * and destroys the pattern once it has been painted. Without colours nothing is drawn.
 */
#include "platform/ui/GradientLayer.hpp"

#include <cairo.h>
#include <cmath>

namespace ui {

void GradientLayer::drawContent(graphics::GraphicsContext& ctx) const {
    if (colors_.empty()) return;
    Rect b = bounds();
    cairo_t* cr = ctx.cairo();
    cairo_pattern_t* pattern;
    if (type_ == Type::radial) {
        double cx = start_.x * b.width(), cy = start_.y * b.height();
        // The last colour lies on a circle through the end point, measured after scaling, so the
        // gradient stays round in an oblong layer.
        double r = std::hypot((end_.x - start_.x) * b.width(), (end_.y - start_.y) * b.height());
        pattern = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    } else {
        pattern = cairo_pattern_create_linear(start_.x * b.width(), start_.y * b.height(), end_.x * b.width(),
                                              end_.y * b.height());
    }
    for (std::size_t i = 0; i < colors_.size(); ++i) {
        // Colours without a location are placed by index: three of them get 0, 0.5 and 1. A single
        // colour sits at 0, as the division would be by zero.
        double at = i < locations_.size() ? locations_[i]
                    : colors_.size() == 1 ? 0.0
                                          : static_cast<double>(i) / (colors_.size() - 1);
        const Color& c = colors_[i];
        cairo_pattern_add_color_stop_rgba(pattern, at, c.red, c.green, c.blue, c.alpha);
    }
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, b.width(), b.height());
    cairo_set_source(cr, pattern);
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_pattern_destroy(pattern);
}

} // namespace ui
