/*
 * Lays a hosted widget view out at a size its family can use, then scales the drawing to fit the
 * tile. contentSize picks the layout size and draw derives its scale from it, so the two always
 * agree.
 */
#include "app/widget-shared/WidgetContainer.hpp"

#include <cairo.h>

#include <algorithm>

#include "platform/declarative/WidgetFamily.hpp"

WidgetContainer::WidgetContainer(declarative::AnyView rootView, declarative::Environment environment)
    : host_(std::move(rootView), std::move(environment)) {
    setTranslatesAutoresizingMaskIntoConstraints(false);
    setBackgroundColor(graphics::Color::white(1));
    layer().setCornerRadius(20);
    setClipsToBounds(true);
}

declarative::Size WidgetContainer::contentSize() const {
    const ui::Size tile = bounds().size;
    const declarative::Size family =
        declarative::widgetSize(host_.environment().widgetFamily, declarative::WidgetDevice::smallPhone);
    // Returned before the divisions below, which a zero side would break.
    if (tile.width <= 0 || tile.height <= 0) return tile;
    // The larger ratio makes both sides reach the family's size, and a single factor keeps the
    // tile's shape. If a 100 by 100 tile stands for a 150 by 150 family, the factor is 1.5 and
    // draw scales by 1 / 1.5.
    const double enlarge = std::max({1.0, family.width / tile.width, family.height / tile.height});
    return {tile.width * enlarge, tile.height * enlarge};
}

void WidgetContainer::draw(graphics::GraphicsContext& ctx, const ui::Rect&) {
    ui::Rect b = bounds();
    if (b.size.width <= 0 || b.size.height <= 0) return;
    const declarative::Size content = contentSize();
    cairo_t* cr = ctx.cairo();
    // Saved and restored so that the shift and scale do not reach later drawing.
    cairo_save(cr);
    cairo_translate(cr, b.origin.x, b.origin.y);
    cairo_scale(cr, b.size.width / content.width, b.size.height / content.height);
    host_.draw(cr, content);
    cairo_restore(cr);
}
