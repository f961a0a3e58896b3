/*
 * Paints the mask in a single fill, so a point enclosed by two nested outlines stays unpainted.
 */
#include "app/scanner/CaptureMaskLayer.hpp"

#include <cairo.h>

#include "platform/graphics/GraphicsContext.hpp"

void CaptureMaskLayer::drawContent(graphics::GraphicsContext& ctx) const {
    if (!evenOdd_) return ui::ShapeLayer::drawContent(ctx);
    if (path().isEmpty()) return;
    const auto fill = fillColor().value_or(graphics::Color{0, 0, 0, 1});
    cairo_t* cr = ctx.cairo();
    cairo_save(cr);
    cairo_new_path(cr);
    path().addTo(cr);
    // Under cairo's default winding rule the inner outline could be filled too.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_set_source_rgba(cr, fill.red, fill.green, fill.blue, fill.alpha);
    cairo_fill(cr);
    cairo_restore(cr);
}
