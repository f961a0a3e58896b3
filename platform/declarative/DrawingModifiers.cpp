// Offsets, scales and turns; opacity, contrast, blend modes, shadows, clips and offscreen groups.
// them changes the layout.
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "platform/declarative/AnyView.hpp"
#include "platform/declarative/DrawingShortcuts.hpp"
#include "platform/declarative/Shape.hpp"
#include "platform/graphics/Blur.hpp"

namespace declarative {
namespace {

// Content drawn through a transform of its own bounds.
class TransformElement : public WrapperElement {
  public:
    using Local = std::function<AffineTransform(Size)>;
    TransformElement(std::shared_ptr<Element> child, Local local)
        : WrapperElement(std::move(child)), local_(std::move(local)) {}
    AffineTransform transformToParent() const override {
        return local_(frame().size).concatenating(WrapperElement::transformToParent());
    }

  private:
    Local local_;
};

// `m` applied about the anchor of a box of `size`.
AffineTransform about(UnitPoint anchor, Size size, const AffineTransform& m) {
    double ax = anchor.x * size.width, ay = anchor.y * size.height;
    return AffineTransform::translation(-ax, -ay).concatenating(m).concatenating(
        AffineTransform::translation(ax, ay));
}

AnyView transformed(const AnyView& content, TransformElement::Local local) {
    return AnyView::make([content, local](const BuildContext& context) {
        return std::make_shared<TransformElement>(content.build(context.modified("transform")), local);
    });
}

struct Effect {
    enum class Kind { opacity, blend, shadow, clip, group, contrast };
    explicit Effect(Kind k, double a = 1) : kind(k), amount(a) {}
    Kind kind;
    double amount = 1;
    graphics::BlendMode blend = graphics::BlendMode::normal;
    graphics::Color color;
    double x = 0, y = 0;
    std::optional<Shape> clip;
};

// Blend modes that leave what lies outside the source alone: drawn in place with one shape they
// give what the shape's group gives. The others (clear, copy, source in...) also change what the
// shape does not cover, and only a group the size of the canvas does that the same way.
bool boundedByShape(graphics::BlendMode mode) {
    using graphics::BlendMode;
    return mode <= BlendMode::luminosity || mode == BlendMode::plusLighter;
}

// The content of a shadow, drawn once into an image no larger than its ink (within the clip), at
// `left`, `top` in device space. An offscreen group the size of the canvas would cost a canvas of
// clearing and compositing for a small marker.
struct InkImage {
    cairo_surface_t* surface = nullptr;
    int left = 0, top = 0;
    InkImage() = default;
    InkImage(const InkImage&) = delete;
    InkImage& operator=(const InkImage&) = delete;
    ~InkImage() {
        if (surface) cairo_surface_destroy(surface);
    }
};

// Largest side of an offscreen image, in pixels.
constexpr int kMaxImageSide = 8192;

// The device-space box of the user-space box (x0, y0)-(x1, y1).
void deviceBox(cairo_t* cr, double x0, double y0, double x1, double y1, double lo[2], double hi[2]) {
    double px[4] = {x0, x1, x0, x1}, py[4] = {y0, y0, y1, y1};
    lo[0] = lo[1] = INFINITY, hi[0] = hi[1] = -INFINITY;
    for (int i = 0; i < 4; ++i) {
        cairo_user_to_device(cr, &px[i], &py[i]);
        lo[0] = std::min(lo[0], px[i]), hi[0] = std::max(hi[0], px[i]);
        lo[1] = std::min(lo[1], py[i]), hi[1] = std::max(hi[1], py[i]);
    }
}

// Draws `child` as a group would, into `out`; false when its ink is not bounded enough for one
// image (the caller then uses a group).
bool drawInkImage(cairo_t* cr, const Element& child, InkImage& out) {
    cairo_surface_t* recording = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, nullptr);
    cairo_t* rc = cairo_create(recording);
    cairo_matrix_t ctm;
    cairo_get_matrix(cr, &ctm);
    cairo_set_matrix(rc, &ctm);
    // What a group inherits from its context.
    cairo_set_operator(rc, cairo_get_operator(cr));
    cairo_set_antialias(rc, cairo_get_antialias(cr));
    cairo_set_tolerance(rc, cairo_get_tolerance(cr));
    Element::drawChild(rc, child);
    cairo_destroy(rc);
    double x = 0, y = 0, w = 0, h = 0;
    cairo_recording_surface_ink_extents(recording, &x, &y, &w, &h);
    double cx0 = 0, cy0 = 0, cx1 = 0, cy1 = 0, lo[2], hi[2];
    cairo_clip_extents(cr, &cx0, &cy0, &cx1, &cy1);
    deviceBox(cr, cx0, cy0, cx1, cy1, lo, hi);
    const double left = std::max(std::floor(x), std::floor(lo[0])),
                 top = std::max(std::floor(y), std::floor(lo[1]));
    const double right = std::min(std::ceil(x + w), std::ceil(hi[0])),
                 bottom = std::min(std::ceil(y + h), std::ceil(hi[1]));
    bool bounded = std::isfinite(left) && std::isfinite(top) && std::isfinite(right) &&
                   std::isfinite(bottom) && right - left <= kMaxImageSide && bottom - top <= kMaxImageSide;
    if (bounded && right > left && bottom > top) {
        out.left = static_cast<int>(left), out.top = static_cast<int>(top);
        out.surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(right - left),
                                                 static_cast<int>(bottom - top));
        cairo_t* ic = cairo_create(out.surface);
        cairo_set_source_surface(ic, recording, -left, -top);
        cairo_paint(ic);
        cairo_destroy(ic);
    }
    cairo_surface_destroy(recording);
    return bounded;
}

// Draws the content (an image whose top left lies at `left`, `top` in device space) with its
// shadow under it.
void paintWithShadow(cairo_t* cr, cairo_surface_t* content, int contentLeft, int contentTop, const Effect& e,
                     const Rect& bounds) {
    double sx = 1, sy = 0;
    cairo_user_to_device_distance(cr, &sx, &sy);
    double scale = std::max(0.25, std::hypot(sx, sy));
    int blur = static_cast<int>(std::round(e.amount * scale / 2));
    // The content's device bounds, widened by the blur's reach.
    double lo[2], hi[2];
    deviceBox(cr, bounds.minX(), bounds.minY(), bounds.maxX(), bounds.maxY(), lo, hi);
    int pad = 3 * blur + 2;
    int left = static_cast<int>(std::floor(lo[0])) - pad, top = static_cast<int>(std::floor(lo[1])) - pad;
    int w = static_cast<int>(std::ceil(hi[0])) + pad - left,
        h = static_cast<int>(std::ceil(hi[1])) + pad - top;
    double dx = e.x, dy = e.y;
    cairo_user_to_device_distance(cr, &dx, &dy);
    cairo_save(cr);
    cairo_identity_matrix(cr);
    if (w > 0 && h > 0 && w <= kMaxImageSide && h <= kMaxImageSide && e.color.alpha > 0) {
        cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, w, h);
        cairo_t* m = cairo_create(mask);
        cairo_set_source_surface(m, content, contentLeft - left, contentTop - top);
        cairo_paint(m);
        cairo_destroy(m);
        graphics::blurAlphaSurface(mask, blur);
        cairo_set_source_rgba(cr, e.color.red, e.color.green, e.color.blue, e.color.alpha);
        cairo_mask_surface(cr, mask, left + dx, top + dy);
        cairo_surface_destroy(mask);
    }
    cairo_set_source_surface(cr, content, contentLeft, contentTop);
    cairo_paint(cr);
    cairo_restore(cr);
}

// Moves every colour channel away from (or towards) mid grey by `amount`, on the straight
// (not premultiplied) colour; the group's surface is an ARGB32 image of premultiplied pixels.
void applyContrast(cairo_pattern_t* content, double amount) {
    cairo_surface_t* s = nullptr;
    if (cairo_pattern_get_surface(content, &s) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_get_type(s) != CAIRO_SURFACE_TYPE_IMAGE ||
        cairo_image_surface_get_format(s) != CAIRO_FORMAT_ARGB32)
        return;
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s),
              stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < w; ++x) {
            const std::uint32_t p = row[x];
            const std::uint32_t a = p >> 24;
            if (a == 0) continue;
            std::uint32_t out = a << 24;
            for (int shift : {16, 8, 0}) {
                const double c = double((p >> shift) & 0xff) / a;
                const double v = std::clamp((c - 0.5) * amount + 0.5, 0.0, 1.0);
                out |= std::uint32_t(std::lround(v * a)) << shift;
            }
            row[x] = out;
        }
    }
    cairo_surface_mark_dirty(s);
}

class EffectElement : public WrapperElement {
  public:
    EffectElement(std::shared_ptr<Element> child, Effect effect)
        : WrapperElement(std::move(child)), effect_(std::move(effect)) {}
    bool drawsOneShape() const override { return false; }
    void draw(cairo_t* cr) const override {
        const Effect& e = effect_;
        const bool shortcuts = drawingShortcutsAllowed();
        // One shape needs no offscreen group to stay whole, nor to blend with what lies below.
        if ((e.kind == Effect::Kind::group || (e.kind == Effect::Kind::blend && boundedByShape(e.blend))) &&
            shortcuts && child().drawsOneShape()) {
            cairo_save(cr);
            if (e.kind == Effect::Kind::blend)
                cairo_set_operator(cr, static_cast<cairo_operator_t>(graphics::cairoOperator(e.blend)));
            drawChild(cr, child());
            cairo_restore(cr);
            return;
        }
        if (e.kind == Effect::Kind::clip) {
            cairo_save(cr);
            e.clip->path(Rect{{}, frame().size}).graphicsPath().addTo(cr);
            cairo_clip(cr);
            drawChild(cr, child());
            cairo_restore(cr);
            return;
        }
        if ((e.kind == Effect::Kind::opacity || e.kind == Effect::Kind::contrast) && e.amount == 1)
            return drawChild(cr, child());
        if (e.kind == Effect::Kind::opacity && e.amount >= 1) return drawChild(cr, child());
        if (e.kind == Effect::Kind::shadow && (e.color.alpha <= 0)) return drawChild(cr, child());
        if (e.kind == Effect::Kind::shadow && shortcuts) {
            InkImage content;
            if (drawInkImage(cr, child(), content)) {
                if (content.surface)
                    paintWithShadow(cr, content.surface, content.left, content.top, e,
                                    Rect{{}, frame().size});
                return;
            }
        }
        cairo_save(cr);
        cairo_push_group(cr);
        drawChild(cr, child());
        cairo_pattern_t* content = cairo_pop_group(cr);
        switch (e.kind) {
        case Effect::Kind::opacity:
            cairo_set_source(cr, content);
            cairo_paint_with_alpha(cr, std::clamp(e.amount, 0.0, 1.0));
            break;
        case Effect::Kind::blend:
            cairo_set_source(cr, content);
            cairo_set_operator(cr, static_cast<cairo_operator_t>(graphics::cairoOperator(e.blend)));
            cairo_paint(cr);
            break;
        case Effect::Kind::shadow: {
            // Content too large for one image. The group's own device offset places it.
            cairo_surface_t* group = nullptr;
            cairo_pattern_get_surface(content, &group);
            paintWithShadow(cr, group, 0, 0, e, Rect{{}, frame().size});
            break;
        }
        case Effect::Kind::contrast:
            applyContrast(content, e.amount);
            cairo_set_source(cr, content);
            cairo_paint(cr);
            break;
        case Effect::Kind::group:
        case Effect::Kind::clip:
            cairo_set_source(cr, content);
            cairo_paint(cr);
            break;
        }
        cairo_pattern_destroy(content);
        cairo_restore(cr);
    }

  private:
    Effect effect_;
};

AnyView withEffect(const AnyView& content, Effect effect) {
    return AnyView::make([content, effect](const BuildContext& context) {
        return std::make_shared<EffectElement>(content.build(context.modified("effect")), effect);
    });
}

} // namespace

AnyView AnyView::offset(double x, double y) const {
    return transformed(*this, [x, y](Size) { return AffineTransform::translation(x, y); });
}

AnyView AnyView::scaleEffect(double x, double y, UnitPoint anchor) const {
    return transformed(*this,
                       [x, y, anchor](Size s) { return about(anchor, s, AffineTransform::scale(x, y)); });
}

AnyView AnyView::rotationEffect(Angle angle, UnitPoint anchor) const {
    return transformed(*this, [angle, anchor](Size s) {
        return about(anchor, s, AffineTransform::rotation(angle.radians));
    });
}

AnyView AnyView::rotation3DEffect(Angle angle, double ax, double ay, double az, UnitPoint anchor) const {
    double n = std::sqrt(ax * ax + ay * ay + az * az);
    if (!(n > 0)) return *this;
    ax /= n, ay /= n, az /= n;
    double c = std::cos(angle.radians), s = std::sin(angle.radians), k = 1 - c;
    // The upper-left 2x2 of the rotation matrix (Rodrigues), the flat projection of the turn.
    AffineTransform m{c + ax * ax * k, ay * ax * k + az * s, ax * ay * k - az * s, c + ay * ay * k, 0, 0};
    return transformed(*this, [m, anchor](Size size) { return about(anchor, size, m); });
}

AnyView AnyView::opacity(double value) const {
    return withEffect(*this, Effect(Effect::Kind::opacity, value));
}

AnyView AnyView::contrast(double amount) const {
    return withEffect(*this, Effect(Effect::Kind::contrast, amount));
}

AnyView AnyView::blendMode(graphics::BlendMode mode) const {
    Effect e(Effect::Kind::blend);
    e.blend = mode;
    return withEffect(*this, e);
}

AnyView AnyView::shadow(graphics::Color color, double radius, double x, double y) const {
    Effect e(Effect::Kind::shadow, radius);
    e.color = color, e.x = x, e.y = y;
    return withEffect(*this, e);
}

AnyView AnyView::clipShape(const Shape& shape) const {
    Effect e(Effect::Kind::clip);
    e.clip = shape;
    return withEffect(*this, e);
}

AnyView AnyView::clipped() const {
    return clipShape(Shape::rectangle());
}

AnyView AnyView::drawingGroup() const {
    return withEffect(*this, Effect(Effect::Kind::group));
}

} // namespace declarative
