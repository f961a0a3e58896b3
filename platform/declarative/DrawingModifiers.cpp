// Offsets, scales and turns; opacity, contrast, blend modes, shadows, clips and offscreen groups.
// them changes the layout.
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "platform/declarative/AnyView.hpp"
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

// Draws `shadowed` (a group of the content, in device space) with its shadow under it.
void paintWithShadow(cairo_t* cr, cairo_pattern_t* content, const Effect& e, const Rect& bounds) {
    double sx = 1, sy = 0;
    cairo_user_to_device_distance(cr, &sx, &sy);
    double scale = std::max(0.25, std::hypot(sx, sy));
    int blur = static_cast<int>(std::round(e.amount * scale / 2));
    // The content's device bounds, widened by the blur's reach.
    double x0 = bounds.minX(), y0 = bounds.minY(), x1 = bounds.maxX(), y1 = bounds.maxY();
    double px[4] = {x0, x1, x0, x1}, py[4] = {y0, y0, y1, y1};
    double lo[2] = {INFINITY, INFINITY}, hi[2] = {-INFINITY, -INFINITY};
    for (int i = 0; i < 4; ++i) {
        cairo_user_to_device(cr, &px[i], &py[i]);
        lo[0] = std::min(lo[0], px[i]), hi[0] = std::max(hi[0], px[i]);
        lo[1] = std::min(lo[1], py[i]), hi[1] = std::max(hi[1], py[i]);
    }
    int pad = 3 * blur + 2;
    int left = static_cast<int>(std::floor(lo[0])) - pad, top = static_cast<int>(std::floor(lo[1])) - pad;
    int w = static_cast<int>(std::ceil(hi[0])) + pad - left,
        h = static_cast<int>(std::ceil(hi[1])) + pad - top;
    if (w > 0 && h > 0 && w <= 8192 && h <= 8192 && e.color.alpha > 0) {
        cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, w, h);
        cairo_t* m = cairo_create(mask);
        cairo_surface_t* group = nullptr;
        cairo_pattern_get_surface(content, &group);
        cairo_set_source_surface(m, group, -left, -top);
        cairo_paint(m);
        cairo_destroy(m);
        graphics::blurAlphaSurface(mask, blur);
        double dx = e.x, dy = e.y;
        cairo_user_to_device_distance(cr, &dx, &dy);
        cairo_save(cr);
        cairo_identity_matrix(cr);
        cairo_set_source_rgba(cr, e.color.red, e.color.green, e.color.blue, e.color.alpha);
        cairo_mask_surface(cr, mask, left + dx, top + dy);
        cairo_restore(cr);
        cairo_surface_destroy(mask);
    }
    cairo_set_source(cr, content);
    cairo_paint(cr);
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
        // One shape needs no offscreen group to stay whole, nor to blend with what lies below.
        if ((e.kind == Effect::Kind::group || (e.kind == Effect::Kind::blend && boundedByShape(e.blend))) &&
            child().drawsOneShape()) {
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
        case Effect::Kind::shadow:
            paintWithShadow(cr, content, e, Rect{{}, frame().size});
            break;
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
