/*
 * Builds the view in an environment derived from the widget settings, draws it to an image of its
 * own, and then composes that image onto a slightly larger canvas with a gradient backdrop. The
 * colour change for the vibrant mode is made on the image in between, so the backdrop keeps its
 * colours. Clipping happens only in the composition, which means the view itself is laid out in
 * the full rectangle of its family.
 */
#include "platform/declarative/WidgetRenderer.hpp"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/declarative/ViewHost.hpp"
#include "platform/graphics/GraphicsContext.hpp"
#include "platform/graphics/Path.hpp"

namespace declarative {
namespace {

// White at the brightness of each pixel, keeping its coverage (premultiplied ARGB32).
void toVibrant(cairo_surface_t* surface) {
    // Cairo may hold back drawing, so it must be flushed before the bytes are read directly, and
    // told of the changes by the mark at the end.
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    // Rows can be padded, so they are stepped by the stride in bytes and not by the width.
    int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
        for (int x = 0; x < w; ++x) {
            std::uint32_t p = row[x];
            std::uint32_t a = p >> 24;
            if (a == 0) continue;
            double r = ((p >> 16) & 0xFF) / 255.0, g = ((p >> 8) & 0xFF) / 255.0, b = (p & 0xFF) / 255.0;
            // Premultiplied brightness, lifted so that dark strokes still read on the lock screen.
            double lum = 0.2126 * r + 0.7152 * g + 0.0722 * b;
            double alpha = a / 255.0;
            // Since the brightness is premultiplied it does not exceed alpha but for rounding, and
            // the minimum keeps that rounding out. Opaque white stays at 1, while opaque black
            // becomes 0.35, a faint white.
            double out = std::min(alpha, 0.35 * alpha + 0.65 * lum);
            auto v = static_cast<std::uint32_t>(out * 255.0 + 0.5);
            // Premultiplied white has all four bytes equal, so the one value serves as alpha and
            // as each channel. Opaque black ends as 89 in all four.
            row[x] = (static_cast<std::uint32_t>(out * 255.0 + 0.5) << 24) | (v << 16) | (v << 8) | v;
        }
    }
    cairo_surface_mark_dirty(surface);
}

} // namespace

Environment WidgetRenderer::environment(const WidgetEnvironment& widget) {
    // Fields not set below, the accent colour among them, keep the defaults of Environment.
    Environment e;
    // The lock screen shows its widgets light on dark whatever the device's appearance.
    e.colorScheme = isAccessory(widget.family) ? ColorScheme::dark : widget.colorScheme;
    e.widgetFamily = widget.family;
    e.widgetRenderingMode = widget.renderingMode;
    e.showsWidgetContainerBackground = widget.showsContainerBackground;
    e.redactionReasons = widget.redactionReasons;
    return e;
}

graphics::Image WidgetRenderer::render(const AnyView& view, const WidgetEnvironment& widget, double scale) {
    Size size = widgetSize(widget.family, widget.device);
    ViewHost host(view, environment(widget));
    graphics::Image content = host.render(size, scale);
    // This must come before the composition, as it rewrites every inked pixel of the image it is
    // given.
    if (widget.renderingMode == WidgetRenderingMode::vibrant) toVibrant(content.surface());
    bool accessory = isAccessory(widget.family);
    // A margin of backdrop around the widget, as it sits on its screen.
    const double margin = 12;
    Size canvas{size.width + 2 * margin, size.height + 2 * margin};
    return graphics::ImageRenderer(canvas, scale).image([&](graphics::GraphicsContext& ctx) {
        cairo_t* cr = ctx.cairo();
        cairo_pattern_t* wallpaper = cairo_pattern_create_linear(0, 0, canvas.width, canvas.height);
        // The accented and vibrant modes get the dark backdrop for the system families too,
        // whatever the colour scheme.
        if (accessory || widget.renderingMode != WidgetRenderingMode::fullColor) {
            cairo_pattern_add_color_stop_rgb(wallpaper, 0, 0.10, 0.12, 0.22);
            cairo_pattern_add_color_stop_rgb(wallpaper, 1, 0.22, 0.10, 0.26);
        } else if (widget.colorScheme == ColorScheme::dark) {
            cairo_pattern_add_color_stop_rgb(wallpaper, 0, 0.12, 0.16, 0.30);
            cairo_pattern_add_color_stop_rgb(wallpaper, 1, 0.05, 0.05, 0.10);
        } else {
            cairo_pattern_add_color_stop_rgb(wallpaper, 0, 0.55, 0.72, 0.95);
            cairo_pattern_add_color_stop_rgb(wallpaper, 1, 0.90, 0.75, 0.85);
        }
        cairo_set_source(cr, wallpaper);
        cairo_paint(cr);
        cairo_pattern_destroy(wallpaper);
        cairo_save(cr);
        Rect frame{margin, margin, size.width, size.height};
        // The rounded clip needs a system family that shows its container background. Without one
        // a system widget is not clipped, and neither are the rectangular and inline families.
        if (!accessory && widget.showsContainerBackground) {
            graphics::Path::roundedRect(frame, 22).addTo(cr);
            cairo_clip(cr);
        } else if (widget.family == WidgetFamily::accessoryCircular) {
            // The lock screen shows the circular family as a circle, whatever the view fills.
            cairo_arc(cr, frame.midX(), frame.midY(), std::min(frame.width(), frame.height()) / 2, 0,
                      2 * M_PI);
            cairo_clip(cr);
        }
        // The clip was set in canvas points, so the move comes after it. It also comes before the
        // scaling: the other way round, the margin of 12 would shrink to 6 at a scale of 2.
        cairo_translate(cr, margin, margin);
        // The image holds scale pixels a point while the context counts in points. Undoing the
        // scale maps image pixels one to one onto the canvas when the margin is a whole number of
        // pixels.
        cairo_scale(cr, 1 / scale, 1 / scale);
        cairo_set_source_surface(cr, content.surface(), 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
    });
}

} // namespace declarative
