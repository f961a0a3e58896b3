#include "app/widget-shared/WidgetContainer.hpp"

#include <cairo.h>

WidgetContainer::WidgetContainer(declarative::AnyView rootView, declarative::Environment environment)
    : host_(std::move(rootView), std::move(environment)) {
    setTranslatesAutoresizingMaskIntoConstraints(false);
    setBackgroundColor(graphics::Color::white(1));
    layer().setCornerRadius(20);
    setClipsToBounds(true);
}

void WidgetContainer::draw(graphics::GraphicsContext& ctx, const ui::Rect&) {
    ui::Rect b = bounds();
    cairo_t* cr = ctx.cairo();
    cairo_save(cr);
    cairo_translate(cr, b.origin.x, b.origin.y);
    host_.draw(cr, b.size);
    cairo_restore(cr);
}
