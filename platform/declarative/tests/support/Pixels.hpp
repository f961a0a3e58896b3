#pragma once
// Reading back what a drawing put into an image, for tests of declarative views.
#include <cairo.h>

#include <cstdint>
#include <vector>

#include "platform/graphics/Color.hpp"
#include "platform/graphics/Image.hpp"

namespace declarative_testing {

// The colour of the pixel at (x, y) in points, un-premultiplied; transparent outside the image.
inline graphics::Color pixel(const graphics::Image& image, double x, double y) {
    cairo_surface_t* s = image.surface();
    cairo_surface_flush(s);
    int px = static_cast<int>(x * image.scale()), py = static_cast<int>(y * image.scale());
    if (px < 0 || py < 0 || px >= cairo_image_surface_get_width(s) || py >= cairo_image_surface_get_height(s))
        return graphics::Color{0, 0, 0, 0};
    auto* row = cairo_image_surface_get_data(s) + py * cairo_image_surface_get_stride(s);
    std::uint32_t v = reinterpret_cast<const std::uint32_t*>(row)[px];
    double a = ((v >> 24) & 0xff) / 255.0;
    auto channel = [&](int shift) { return a > 0 ? ((v >> shift) & 0xff) / 255.0 / a : 0.0; };
    return graphics::Color{channel(16), channel(8), channel(0), a};
}

// Every byte of the surface's pixels, rows with their padding.
inline std::vector<unsigned char> surfaceBytes(cairo_surface_t* s) {
    cairo_surface_flush(s);
    const auto* data = cairo_image_surface_get_data(s);
    return std::vector<unsigned char>(data, data + cairo_image_surface_get_stride(s) *
                                                       cairo_image_surface_get_height(s));
}

// True when the two colours differ by at most `tolerance` in every component.
inline bool near(const graphics::Color& a, const graphics::Color& b, double tolerance = 0.02) {
    auto close = [&](double x, double y) { return std::abs(x - y) <= tolerance; };
    return close(a.red, b.red) && close(a.green, b.green) && close(a.blue, b.blue) && close(a.alpha, b.alpha);
}

} // namespace declarative_testing
