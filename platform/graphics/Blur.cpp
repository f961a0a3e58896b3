/*
 * Blurs cairo image surfaces in place by running three box averages over their bytes, each along
 * the rows and then the columns. The two surface entry points differ in the formats they take and
 * in the bytes per pixel they pass to the shared blur. The backdrop blur copies the part of the
 * target around a rectangle into a surface of its own, blurs that copy and paints it back through
 * a clip. Direct access to pixels is bracketed by a flush before and a dirty mark after, so that
 * cairo's own view of the surface stays in step.
 */
#include "platform/graphics/Blur.hpp"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/graphics/Geometry.hpp"

namespace graphics {

namespace {

// floor(sum / n) for the sum of n bytes: a multiply and a shift, exact while 255 n² < 2^32.
class BoxDivide {
  public:
    // The multiplier is 2^32 / n rounded down, plus one, so that exact multiples do not fall just
    // short. For n = 3 it is 1431655766: a sum of 9 gives 3 and a sum of 8 gives 2, while without
    // the added one 9 would give 2. From n = 4096 on it is 0, which selects the plain division.
    explicit BoxDivide(int n)
        : n_(n), m_(n < 4096 ? (std::uint64_t{1} << 32) / static_cast<unsigned>(n) + 1 : 0) {}
    unsigned char operator()(int sum) const {
        return static_cast<unsigned char>(m_ ? (static_cast<std::uint64_t>(sum) * m_) >> 32 : sum / n_);
    }

  private:
    int n_;
    std::uint64_t m_;
};

// One box pass along every row: each byte becomes the mean (rounded down) of the 2r + 1 bytes of
// its channel around it, the row's end bytes standing in beyond its ends.
void boxRows(unsigned char* data, int w, int h, int stride, int channels, int radius, const BoxDivide& mean,
             std::vector<unsigned char>& line) {
    const std::size_t bytes = static_cast<std::size_t>(w) * channels;
    line.resize(bytes);
    for (int y = 0; y < h; ++y) {
        unsigned char* row = data + static_cast<std::ptrdiff_t>(y) * stride;
        // The averages overwrite the row while the running sum still has to subtract earlier
        // bytes, so the sums read from this untouched copy.
        std::memcpy(line.data(), row, bytes);
        for (int c = 0; c < channels; ++c) {
            auto at = [&](int x) {
                return static_cast<int>(line[static_cast<std::size_t>(x) * channels + c]);
            };
            int sum = 0;
            // The first window is centred on pixel 0, and its positions left of the row repeat the
            // first byte. With radius 1 and bytes 10 20 60 the sum is 10 + 10 + 20 = 40, which
            // gives 13.
            for (int x = -radius; x <= radius; ++x)
                sum += at(std::clamp(x, 0, w - 1));
            for (int x = 0; x < w; ++x) {
                row[static_cast<std::ptrdiff_t>(x) * channels + c] = mean(sum);
                // Slides the window by one pixel, so the cost per pixel does not grow with the
                // radius. In the same example the sum goes 40, 90, 140 and the bytes become 13,
                // 30, 46.
                sum += at(std::min(x + radius + 1, w - 1)) - at(std::max(x - radius, 0));
            }
        }
    }
}

// The same along every column, a row at a time: one running sum per byte of a row, so the image
// is read in order.
void boxColumns(unsigned char* data, int w, int h, int stride, int channels, int radius,
                const BoxDivide& mean, std::vector<unsigned char>& copy, std::vector<int>& sums) {
    const std::size_t bytes = static_cast<std::size_t>(w) * channels;
    // The copy is packed without the stride's padding. It holds the whole image because the row
    // leaving the window lies up to `radius` rows above the one being written and has been
    // overwritten by then.
    copy.resize(bytes * static_cast<std::size_t>(h));
    for (int y = 0; y < h; ++y)
        std::memcpy(copy.data() + bytes * static_cast<std::size_t>(y),
                    data + static_cast<std::ptrdiff_t>(y) * stride, bytes);
    auto row = [&](int y) { return copy.data() + bytes * static_cast<std::size_t>(y); };
    sums.assign(bytes, 0);
    // Builds the window of row 0 for every column at once; rows beyond the top or bottom repeat
    // the nearest edge row.
    for (int y = -radius; y <= radius; ++y) {
        const unsigned char* from = row(std::clamp(y, 0, h - 1));
        for (std::size_t i = 0; i < bytes; ++i)
            sums[i] += from[i];
    }
    for (int y = 0; y < h; ++y) {
        unsigned char* out = data + static_cast<std::ptrdiff_t>(y) * stride;
        const unsigned char* entering = row(std::min(y + radius + 1, h - 1));
        const unsigned char* leaving = row(std::max(y - radius, 0));
        for (std::size_t i = 0; i < bytes; ++i) {
            // The mean is written before the sum moves on, since the sum still belongs to row y at
            // this point.
            out[i] = mean(sums[i]);
            sums[i] += entering[i] - leaving[i];
        }
    }
}

// Three box passes, each along the rows then the columns, over each of `channels` interleaved
// bytes of every pixel.
void blurChannels(unsigned char* data, int w, int h, int stride, int channels, int radius) {
    // The clamps to w - 1 and h - 1 need at least one pixel in each direction.
    if (w <= 0 || h <= 0) return;
    const BoxDivide mean(2 * radius + 1);
    // The scratch buffers are shared by the three passes, so later passes reuse the memory of the
    // first.
    std::vector<unsigned char> line, copy;
    std::vector<int> sums;
    for (int pass = 0; pass < 3; ++pass) {
        boxRows(data, w, h, stride, channels, radius, mean, line);
        boxColumns(data, w, h, stride, channels, radius, mean, copy, sums);
    }
}

} // namespace

void blurAlphaSurface(cairo_surface_t* s, int radius) {
    if (radius < 1) return;
    cairo_surface_flush(s);
    blurChannels(cairo_image_surface_get_data(s), cairo_image_surface_get_width(s),
                 cairo_image_surface_get_height(s), cairo_image_surface_get_stride(s), 1, radius);
    cairo_surface_mark_dirty(s);
}

// Other formats are left untouched because the blur steps four bytes per pixel. ARGB32 colours are
// premultiplied by alpha, so averaging each byte on its own gives transparent pixels no weight and
// cannot lift a colour byte above its alpha.
void blurImageSurface(cairo_surface_t* s, int radius) {
    if (radius < 1) return;
    cairo_format_t format = cairo_image_surface_get_format(s);
    if (format != CAIRO_FORMAT_ARGB32 && format != CAIRO_FORMAT_RGB24) return;
    cairo_surface_flush(s);
    blurChannels(cairo_image_surface_get_data(s), cairo_image_surface_get_width(s),
                 cairo_image_surface_get_height(s), cairo_image_surface_get_stride(s), 4, radius);
    cairo_surface_mark_dirty(s);
}

void blurBackdrop(cairo_t* cr, const Rect& rect, double radius) {
    // While a group is pushed, this is the group's surface, so the blur sees what has been drawn
    // into that group.
    cairo_surface_t* target = cairo_get_group_target(cr);
    if (cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE) return;
    cairo_format_t format = cairo_image_surface_get_format(target);
    if (format != CAIRO_FORMAT_ARGB32 && format != CAIRO_FORMAT_RGB24) return;
    // Transforms a horizontal vector of the radius's length and measures the result, so rotation
    // does not change it. At scale 2 a radius of 4 becomes 8, and turned by 90 degrees it is (0,
    // 8), still 8. A result that rounds to 0 ends the call.
    double rx = radius, ry = 0;
    cairo_user_to_device_distance(cr, &rx, &ry);
    const int r = static_cast<int>(std::lround(std::hypot(rx, ry)));
    if (r < 1) return;
    // The rect's device bounds; pixels are device coordinates plus the surface's offset.
    double px[4] = {rect.minX(), rect.maxX(), rect.minX(), rect.maxX()};
    double py[4] = {rect.minY(), rect.minY(), rect.maxY(), rect.maxY()};
    double lo[2] = {INFINITY, INFINITY}, hi[2] = {-INFINITY, -INFINITY};
    // All four corners are needed because under a rotation any of them can be the outermost one.
    for (int i = 0; i < 4; ++i) {
        cairo_user_to_device(cr, &px[i], &py[i]);
        lo[0] = std::min(lo[0], px[i]), hi[0] = std::max(hi[0], px[i]);
        lo[1] = std::min(lo[1], py[i]), hi[1] = std::max(hi[1], py[i]);
    }
    double ox = 0, oy = 0;
    cairo_surface_get_device_offset(target, &ox, &oy);
    const int sw = cairo_image_surface_get_width(target), sh = cairo_image_surface_get_height(target);
    // Each of the three passes reaches r pixels further, so a pixel inside the rect depends on
    // neighbours up to 3r away. With less padding, the repeated edge bytes of the piece would show
    // inside the rect.
    const int pad = 3 * r;
    // Bounds round outwards to whole pixels and are then held within the surface. A left edge at
    // 10.4 with r = 2 and no offset starts at 10 - 6 = 4.
    const int left = std::max(0, static_cast<int>(std::floor(lo[0] + ox)) - pad);
    const int top = std::max(0, static_cast<int>(std::floor(lo[1] + oy)) - pad);
    const int right = std::min(sw, static_cast<int>(std::ceil(hi[0] + ox)) + pad);
    const int bottom = std::min(sh, static_cast<int>(std::ceil(hi[1] + oy)) + pad);
    if (right <= left || bottom <= top) return;

    cairo_surface_flush(target);
    cairo_surface_t* piece = cairo_image_surface_create(format, right - left, bottom - top);
    const unsigned char* from = cairo_image_surface_get_data(target);
    unsigned char* to = cairo_image_surface_get_data(piece);
    const int fromStride = cairo_image_surface_get_stride(target),
              toStride = cairo_image_surface_get_stride(piece);
    // Copied row by row, since the two surfaces can have different strides.
    for (int y = top; y < bottom; ++y)
        std::memcpy(to + static_cast<std::ptrdiff_t>(y - top) * toStride,
                    from + static_cast<std::ptrdiff_t>(y) * fromStride +
                        static_cast<std::ptrdiff_t>(left) * 4,
                    static_cast<std::size_t>(right - left) * 4);
    cairo_surface_mark_dirty(piece);
    blurImageSurface(piece, r);

    cairo_save(cr);
    // The bounds are already in device coordinates, so the user transform must not be applied
    // again. The clip below narrows the one already set, and the restore brings back both.
    cairo_identity_matrix(cr);
    cairo_rectangle(cr, lo[0], lo[1], hi[0] - lo[0], hi[1] - lo[1]);
    cairo_clip(cr);
    // The piece's first pixel came from (left, top) of the target; taking the offset away turns
    // that back into device coordinates.
    cairo_set_source_surface(cr, piece, left - ox, top - oy);
    // Replaces the pixels instead of blending: over a translucent target, blending would leave the
    // sharp picture showing through.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_surface_destroy(piece);
}

} // namespace graphics
