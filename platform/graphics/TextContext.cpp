/*
 * Builds a Pango font map and context on a thread's first call and returns the same context to
 * later calls from that thread. The holder owns both, so callers must not unref the context or
 * keep it past the thread's end.
 */
#include "platform/graphics/TextContext.hpp"

#include <pango/pangocairo.h>

namespace graphics {

PangoContext* textContext() {
    struct Holder {
        PangoFontMap* map = nullptr;
        PangoContext* context = nullptr;
        Holder() {
            map = pango_cairo_font_map_new();
            // At Pango's default of 96 a 12-point font would measure 16 units; at 72 it measures
            // 12.
            pango_cairo_font_map_set_resolution(PANGO_CAIRO_FONT_MAP(map), 72);
            context = pango_font_map_create_context(map);
            cairo_font_options_t* options = cairo_font_options_create();
            cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
            cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
            cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
            pango_cairo_context_set_font_options(context, options);
            cairo_font_options_destroy(options);
            pango_context_set_round_glyph_positions(context, FALSE);
        }
        ~Holder() {
            g_object_unref(context);
            g_object_unref(map);
        }
    };
    thread_local Holder holder;
    return holder.context;
}

void prepareText() {
    textContext();
}

} // namespace graphics
