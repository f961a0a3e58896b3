/*
 * Draws test pictures of text with Cairo and Pango and returns them as images. One function paints
 * a paper-coloured ground, sets each line around its own centre and then roughens the finished
 * pixels with noise; the other redraws an existing picture on a surface with its sides swapped.
 * Both finish with the drawing context before they make the image, and drop their own surface
 * reference only afterwards.
 */
#include "platform/vision/testing/PricePhoto.hpp"

#include <algorithm>
#include <cmath>
#include <random>

#include <cairo.h>
#include <pango/pangocairo.h>

namespace vision::testing {

graphics::Image pricePhoto(int width, int height, const std::vector<PhotoText>& lines, double degrees,
                           unsigned seed) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 0.93, 0.92, 0.88);
    cairo_paint(cr);
    for (const auto& line : lines) {
        PangoLayout* layout = pango_cairo_create_layout(cr);
        PangoFontDescription* font = pango_font_description_from_string(line.font.c_str());
        // An absolute size is in device units times PANGO_SCALE, so the text height follows the
        // pixel size whatever the font resolution is.
        pango_font_description_set_absolute_size(font, line.size * PANGO_SCALE);
        pango_layout_set_font_description(layout, font);
        pango_layout_set_text(layout, line.text.c_str(), -1);
        int w = 0;
        int h = 0;
        pango_layout_get_pixel_size(layout, &w, &h);
        cairo_save(cr);
        // The origin goes to the text's centre before the turn, so the line turns about its
        // middle. With width 750 and cx 0.5 the origin is at x = 375, and a layout 200 wide starts
        // at 275.
        cairo_translate(cr, line.cx * width, line.cy * height);
        cairo_rotate(cr, degrees * M_PI / 180);
        cairo_move_to(cr, -w / 2.0, -h / 2.0);
        cairo_set_source_rgb(cr, 0.1, 0.1, 0.12);
        pango_cairo_show_layout(cr, layout);
        cairo_restore(cr);
        pango_font_description_free(font);
        g_object_unref(layout);
    }
    cairo_destroy(cr);
    // Cairo must finish pending drawing before the bytes are touched directly, and be told
    // afterwards that they changed.
    cairo_surface_flush(surface);
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> noise(-18, 18);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width * 4; ++x) {
            // RGB24 keeps four bytes per pixel, and on a little-endian machine the fourth is
            // unused.
            if (x % 4 == 3) {
                continue;
            }
            auto& byte = data[static_cast<std::ptrdiff_t>(y) * stride + x];
            // The sum is an int, so it is clamped before narrowing: 250 + 18 becomes 255 and does
            // not wrap to 12.
            byte = static_cast<unsigned char>(std::clamp(byte + noise(random), 0, 255));
        }
    }
    cairo_surface_mark_dirty(surface);
    auto image = graphics::Image::fromSurface(surface, 1);
    cairo_surface_destroy(surface);
    return image;
}

graphics::Image storedTurned(const graphics::Image& upright) {
    const int w = static_cast<int>(upright.width());
    const int h = static_cast<int>(upright.height());
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, h, w);
    cairo_t* cr = cairo_create(surface);
    // Together the two steps send (x, y) to (y, w - x). For a 600 by 800 picture the top right
    // corner (600, 0) lands at (0, 0) and the top left at (0, 600).
    cairo_translate(cr, 0, w);
    cairo_rotate(cr, -M_PI / 2);
    cairo_set_source_surface(cr, upright.surface(), 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    auto image = graphics::Image::fromSurface(surface, 1);
    cairo_surface_destroy(surface);
    return image;
}

} // namespace vision::testing
