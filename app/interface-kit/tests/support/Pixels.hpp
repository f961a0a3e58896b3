/*
 * Looks up one pixel by a position in points and returns its channels as stored.
 */
#pragma once
// Reading pixels of images drawn through Cairo (premultiplied ARGB), in points.
#include <cairo.h>

#include <cstddef>
#include <cstdint>

#include "platform/graphics/Image.hpp"

// Channels run from 0 to 255 and colours stay multiplied by alpha.
struct Pixel {
    int red, green, blue, alpha;
};

inline Pixel pixelAt(const graphics::Image& image, double x, double y) {
    cairo_surface_t* s = image.surface();
    // Cairo must finish pending drawing before its memory is read.
    cairo_surface_flush(s);
    const int px = static_cast<int>(x * image.scale()), py = static_cast<int>(y * image.scale());
    const auto* row =
        cairo_image_surface_get_data(s) + std::ptrdiff_t{py} * cairo_image_surface_get_stride(s);
    const std::uint32_t v = reinterpret_cast<const std::uint32_t*>(row)[px];
    // RGB24 leaves the top byte undefined, so alpha is 255.
    const bool opaque = cairo_image_surface_get_format(s) == CAIRO_FORMAT_RGB24;
    return Pixel{static_cast<int>((v >> 16) & 0xff), static_cast<int>((v >> 8) & 0xff),
                 static_cast<int>(v & 0xff), opaque ? 255 : static_cast<int>(v >> 24)};
}
