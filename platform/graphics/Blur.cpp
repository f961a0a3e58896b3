#include "platform/graphics/Blur.hpp"

#include <cairo.h>

#include <algorithm>
#include <cstddef>
#include <vector>

namespace graphics {

void blurAlphaSurface(cairo_surface_t* s, int radius) {
    if (radius < 1) return;
    cairo_surface_flush(s);
    int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s),
        stride = cairo_image_surface_get_stride(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    std::vector<unsigned char> tmp(static_cast<std::size_t>(std::max(w, h)));
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < h; ++y) {
            unsigned char* row = data + static_cast<std::ptrdiff_t>(y) * stride;
            int sum = 0, n = 2 * radius + 1;
            for (int x = -radius; x <= radius; ++x)
                sum += row[std::clamp(x, 0, w - 1)];
            for (int x = 0; x < w; ++x) {
                tmp[x] = static_cast<unsigned char>(sum / n);
                sum += row[std::min(x + radius + 1, w - 1)] - row[std::max(x - radius, 0)];
            }
            std::copy(tmp.begin(), tmp.begin() + w, row);
        }
        for (int x = 0; x < w; ++x) {
            int sum = 0, n = 2 * radius + 1;
            for (int y = -radius; y <= radius; ++y)
                sum += data[static_cast<std::ptrdiff_t>(std::clamp(y, 0, h - 1)) * stride + x];
            for (int y = 0; y < h; ++y) {
                tmp[y] = static_cast<unsigned char>(sum / n);
                sum += data[static_cast<std::ptrdiff_t>(std::min(y + radius + 1, h - 1)) * stride + x] -
                       data[static_cast<std::ptrdiff_t>(std::max(y - radius, 0)) * stride + x];
            }
            for (int y = 0; y < h; ++y)
                data[static_cast<std::ptrdiff_t>(y) * stride + x] = tmp[y];
        }
    }
    cairo_surface_mark_dirty(s);
}

} // namespace graphics
