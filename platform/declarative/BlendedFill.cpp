#include "platform/declarative/BlendedFill.hpp"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace declarative {
namespace {

struct PixelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    PixelBox meet(const PixelBox& o) const {
        return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
    }
};

// The context's transform to the target's pixels: axis-aligned scales and a shift.
struct ToPixels {
    double sx, sy, tx, ty;
    double x(double u) const { return sx * u + tx; }
    double y(double v) const { return sy * v + ty; }
};

std::optional<int> onPixelGrid(double v) {
    const double r = std::round(v);
    if (!(std::abs(v - r) < 1e-6) || std::abs(r) > 1e8) return std::nullopt;
    return static_cast<int>(r);
}

// The pixels a user-space rectangle covers wholly, when its edges lie on the pixel grid.
std::optional<PixelBox> pixelsOf(const ToPixels& t, double x, double y, double w, double h) {
    auto x0 = onPixelGrid(t.x(x)), x1 = onPixelGrid(t.x(x + w)), y0 = onPixelGrid(t.y(y)),
         y1 = onPixelGrid(t.y(y + h));
    if (!x0 || !x1 || !y0 || !y1) return std::nullopt;
    return PixelBox{std::min(*x0, *x1), std::min(*y0, *y1), std::max(*x0, *x1), std::max(*y0, *y1)};
}

// A premultiplied 8-bit colour.
struct Premultiplied {
    std::uint32_t a = 0, r = 0, g = 0, b = 0;
};

// The gradient's colour at `t` along it, its end colours beyond its ends; stops mix as straight
// colours and are premultiplied after, as Cairo's gradients do.
Premultiplied colorAt(const std::vector<GradientStop>& stops, double t) {
    std::size_t hi = 0;
    while (hi < stops.size() && stops[hi].location <= t)
        ++hi;
    const GradientStop& lo = stops[hi == 0 ? 0 : hi - 1];
    const GradientStop& up = stops[std::min(hi, stops.size() - 1)];
    const double span = up.location - lo.location;
    const double f = span > 0 ? std::clamp((t - lo.location) / span, 0.0, 1.0) : 0.0;
    auto mix = [f](double u, double v) { return std::clamp(u + (v - u) * f, 0.0, 1.0); };
    const double a = mix(lo.color.alpha, up.color.alpha);
    auto byte = [](double v) { return static_cast<std::uint32_t>(std::lround(v * 255)); };
    return {byte(a), byte(a * mix(lo.color.red, up.color.red)), byte(a * mix(lo.color.green, up.color.green)),
            byte(a * mix(lo.color.blue, up.color.blue))};
}

// x / 255 rounded, for x up to 255 * 255 (exact on multiples of 255).
inline std::uint32_t div255(std::uint32_t x) {
    x += 0x80;
    return (x + (x >> 8)) >> 8;
}

// The separable blend on premultiplied channels: s(1 - da) + d(1 - sa) + B, where B picks the
// larger (lighten) or smaller (darken) of s·da and d·sa; alpha is sa + da - sa·da.
template <bool lighten> inline std::uint32_t blendPixel(std::uint32_t d, const Premultiplied& s) {
    const std::uint32_t da = d >> 24, ida = 255 - da, isa = 255 - s.a;
    auto channel = [&](std::uint32_t dc, std::uint32_t sc) {
        const std::uint32_t sd = sc * da, ds = dc * s.a;
        const std::uint32_t v = isa * dc + ida * sc + (lighten ? std::max(sd, ds) : std::min(sd, ds));
        return div255(std::min(v, 255u * 255u));
    };
    const std::uint32_t a = div255(da * 255 + s.a * 255 - s.a * da);
    return a << 24 | channel((d >> 16) & 0xff, s.r) << 16 | channel((d >> 8) & 0xff, s.g) << 8 |
           channel(d & 0xff, s.b);
}

// Four pixels at a time, each channel in 16 bits: with premultiplied colours (no channel above
// its alpha) every sum stays within 255 * 255, so the result is the scalar one.
template <bool lighten> void blendRun(std::uint32_t* pixels, int count, const Premultiplied& s) {
    int x = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128(), c255 = _mm_set1_epi16(255), c128 = _mm_set1_epi16(128);
    const auto sa = static_cast<short>(s.a), sr = static_cast<short>(s.r), sg = static_cast<short>(s.g),
               sb = static_cast<short>(s.b);
    const __m128i src = _mm_set_epi16(sa, sr, sg, sb, sa, sr, sg, sb), srcAlpha = _mm_set1_epi16(sa),
                  srcLeft = _mm_set1_epi16(static_cast<short>(255 - s.a));
    auto blendTwo = [&](__m128i d) {
        const __m128i da =
            _mm_shufflehi_epi16(_mm_shufflelo_epi16(d, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
        const __m128i p = _mm_mullo_epi16(src, da), q = _mm_mullo_epi16(d, srcAlpha);
        const __m128i over = _mm_subs_epu16(p, q);
        const __m128i picked = lighten ? _mm_add_epi16(q, over) : _mm_sub_epi16(p, over);
        __m128i v = _mm_add_epi16(_mm_mullo_epi16(srcLeft, d), _mm_mullo_epi16(_mm_sub_epi16(c255, da), src));
        v = _mm_add_epi16(_mm_add_epi16(v, picked), c128);
        return _mm_srli_epi16(_mm_add_epi16(v, _mm_srli_epi16(v, 8)), 8);
    };
    for (; x + 4 <= count; x += 4) {
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels + x));
        const __m128i lo = blendTwo(_mm_unpacklo_epi8(d, zero)), hi = blendTwo(_mm_unpackhi_epi8(d, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels + x), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; x < count; ++x)
        pixels[x] = blendPixel<lighten>(pixels[x], s);
}

template <bool lighten>
void blendBox(unsigned char* data, int stride, const PixelBox& box, const std::vector<GradientStop>& stops,
              double t0, double tx, double ty) {
    for (int y = box.y0; y < box.y1; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        // Pixels are sampled at their centres.
        const double rowT = t0 + ty * (y + 0.5);
        if (tx == 0) {
            const Premultiplied s = colorAt(stops, rowT);
            // A clear source leaves the pixels as they are.
            if (s.a == 0 && s.r == 0 && s.g == 0 && s.b == 0) continue;
            blendRun<lighten>(row + box.x0, box.x1 - box.x0, s);
        } else {
            for (int x = box.x0; x < box.x1; ++x)
                row[x] = blendPixel<lighten>(row[x], colorAt(stops, rowT + tx * (x + 0.5)));
        }
    }
}

} // namespace

bool fillBlendedGradientRect(cairo_t* cr, const graphics::Rect& rect, const LinearGradient& gradient,
                             const graphics::Rect& area) {
    const cairo_operator_t op = cairo_get_operator(cr);
    if (op != CAIRO_OPERATOR_LIGHTEN && op != CAIRO_OPERATOR_DARKEN) return false;
    if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) return false;
    const auto& stops = gradient.gradient.stops;
    if (stops.empty()) return false;
    for (std::size_t i = 0; i < stops.size(); ++i)
        if (!(stops[i].location >= 0 && stops[i].location <= 1) ||
            (i > 0 && !(stops[i].location > stops[i - 1].location)))
            return false;

    cairo_surface_t* target = cairo_get_group_target(cr);
    if (cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE ||
        cairo_image_surface_get_format(target) != CAIRO_FORMAT_ARGB32)
        return false;
    double scaleX = 1, scaleY = 1, ox = 0, oy = 0;
    cairo_surface_get_device_scale(target, &scaleX, &scaleY);
    if (scaleX != 1 || scaleY != 1) return false;
    cairo_surface_get_device_offset(target, &ox, &oy);
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    if (m.xy != 0 || m.yx != 0) return false;
    const ToPixels toPixels{m.xx, m.yy, m.x0 + ox, m.y0 + oy};

    auto box = pixelsOf(toPixels, rect.minX(), rect.minY(), rect.width(), rect.height());
    if (!box) return false;
    const PixelBox surface{0, 0, cairo_image_surface_get_width(target),
                           cairo_image_surface_get_height(target)};
    // A clip on the pixel grid comes back as rectangles; any other makes antialiased edges.
    std::vector<PixelBox> boxes;
    cairo_rectangle_list_t* clip = cairo_copy_clip_rectangle_list(cr);
    bool onGrid = clip->status == CAIRO_STATUS_SUCCESS;
    for (int i = 0; onGrid && i < clip->num_rectangles; ++i) {
        const cairo_rectangle_t& c = clip->rectangles[i];
        auto clipBox = pixelsOf(toPixels, c.x, c.y, c.width, c.height);
        onGrid = clipBox.has_value();
        if (onGrid) boxes.push_back(clipBox->meet(*box).meet(surface));
    }
    cairo_rectangle_list_destroy(clip);
    if (!onGrid) return false;

    // t along the gradient at a pixel position: t0 + tx·x + ty·y.
    const graphics::Point a = gradient.startPoint.in(area), b = gradient.endPoint.in(area);
    const double ax = toPixels.x(a.x), ay = toPixels.y(a.y), vx = toPixels.x(b.x) - ax,
                 vy = toPixels.y(b.y) - ay;
    const double length2 = vx * vx + vy * vy;
    if (!(length2 > 0) || !std::isfinite(length2)) return false;
    const double tx = vx / length2, ty = vy / length2, t0 = -(ax * tx + ay * ty);

    cairo_surface_flush(target);
    unsigned char* data = cairo_image_surface_get_data(target);
    const int stride = cairo_image_surface_get_stride(target);
    for (const PixelBox& piece : boxes) {
        if (piece.empty()) continue;
        if (op == CAIRO_OPERATOR_LIGHTEN)
            blendBox<true>(data, stride, piece, stops, t0, tx, ty);
        else
            blendBox<false>(data, stride, piece, stops, t0, tx, ty);
    }
    cairo_surface_mark_dirty(target);
    return true;
}

} // namespace declarative
