/*
 * Turns a gradient into a Cairo source: the stops are placed from 0 to 1, and setSource maps the
 * two unit points into the area and hands the stops to a linear pattern, or sets a plain colour
 * where one is enough.
 */
#include "platform/declarative/LinearGradient.hpp"

#include <cairo.h>

#include <algorithm>

#include "platform/declarative/DrawingShortcuts.hpp"

namespace declarative {

Gradient::Gradient(const std::vector<graphics::Color>& colors) {
    for (std::size_t i = 0; i < colors.size(); ++i) {
        // Three colours land at 0, 0.5 and 1; a single one takes 0, which avoids dividing by zero.
        double location =
            colors.size() > 1 ? static_cast<double>(i) / static_cast<double>(colors.size() - 1) : 0;
        stops.push_back({colors[i], location});
    }
}

void LinearGradient::setSource(cairo_t* cr, const graphics::Rect& area) const {
    // One colour throughout draws as that colour: Cairo's solid fills skip the per-pixel gradient.
    const auto& stops = gradient.stops;
    // The emptiness check must come first, since the comparison reads stops[0].
    if (!stops.empty() && drawingShortcutsAllowed() &&
        std::all_of(stops.begin(), stops.end(),
                    [&](const GradientStop& s) { return s.color == stops[0].color; })) {
        const graphics::Color c = stops[0].color;
        cairo_set_source_rgba(cr, c.red, c.green, c.blue, c.alpha);
        return;
    }
    graphics::Point a = startPoint.in(area), b = endPoint.in(area);
    cairo_pattern_t* pattern = cairo_pattern_create_linear(a.x, a.y, b.x, b.y);
    for (const auto& s : gradient.stops)
        cairo_pattern_add_color_stop_rgba(pattern, s.location, s.color.red, s.color.green, s.color.blue,
                                          s.color.alpha);
    cairo_set_source(cr, pattern);
    // The context holds its own reference to the pattern; this drops the one from creation.
    cairo_pattern_destroy(pattern);
}

} // namespace declarative
