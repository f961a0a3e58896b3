/*
 * Reads pixels straight from the memory of cairo image surfaces, so that tests can check one
 * colour or measure how far two renders differ. Each surface is flushed before its memory is read,
 * and a pixel is taken as a 32-bit word with red, green and blue in its lower 24 bits.
 */
#include "platform/ui/tests/support/Pixels.hpp"

#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "platform/device/DeviceProfile.hpp"
#include "platform/testing/Testing.hpp"
#include "platform/ui/Application.hpp"

namespace uitest {

Rgb pixel(const graphics::Image& image, int x, int y) {
    cairo_surface_t* s = image.surface();
    cairo_surface_flush(s);
    // The stride counts bytes and may exceed four times the width, so the row offset is added
    // before the cast to 32-bit words. The caller keeps x and y inside the image.
    auto* row = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(s) +
                                                       y * cairo_image_surface_get_stride(s));
    std::uint32_t v = row[x];
    // The word 0xFF0000FF, for instance, gives {0, 0, 255}; the top byte, alpha, is dropped.
    return {static_cast<int>((v >> 16) & 0xff), static_cast<int>((v >> 8) & 0xff),
            static_cast<int>(v & 0xff)};
}

std::filesystem::path referenceScreen() {
    return std::filesystem::path(VARNEL_UI_TEST_DATA) / "test-screen.png";
}

void PhoneTest::SetUp() {
    device::setCurrent(*device::profileNamed("iPhone 14"));
}

void PhoneTest::TearDown() {
    ui::Application::shared().reset();
}

Difference compare(const graphics::Image& a, const graphics::Image& b) {
    Difference d;
    cairo_surface_t *sa = a.surface(), *sb = b.surface();
    int w = cairo_image_surface_get_width(sa), h = cairo_image_surface_get_height(sa);
    // Images of different sizes keep the defaults, with both measures at 0, so those zeros mean a
    // match only when sameSize is true.
    if (w != cairo_image_surface_get_width(sb) || h != cairo_image_surface_get_height(sb)) return d;
    d.sameSize = true;
    cairo_surface_flush(sa);
    cairo_surface_flush(sb);
    double total = 0;
    long off = 0;
    for (int y = 0; y < h; ++y) {
        auto* ra = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(sa) +
                                                          y * cairo_image_surface_get_stride(sa));
        auto* rb = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(sb) +
                                                          y * cairo_image_surface_get_stride(sb));
        for (int x = 0; x < w; ++x) {
            int worst = 0;
            // Shifts 0, 8 and 16 visit blue, green and red; alpha is left out.
            for (int shift = 0; shift < 24; shift += 8) {
                int diff = std::abs(static_cast<int>((ra[x] >> shift) & 0xff) -
                                    static_cast<int>((rb[x] >> shift) & 0xff));
                total += diff;
                worst = std::max(worst, diff);
            }
            // A pixel counts once, by its worst channel: differences of 10, 49 and 0 add 59 to the
            // total and one to this count, while a worst of 48 adds none.
            off += worst > 48;
        }
    }
    d.meanChannelDifference = total / (3.0 * w * h);
    d.fractionOfPixelsOff = static_cast<double>(off) / (static_cast<double>(w) * h);
    return d;
}

} // namespace uitest
