/*
 * Turns shapes into views that cairo paints. A shape pairs a function from rectangle to path with
 * a trim range; filling or stroking it captures copies of shape, style and stroke in a view, and
 * building that view makes an element that also holds the foreground colour resolved at that
 * moment. The element asks for the path anew at each draw, for a rectangle at the origin with its
 * frame's size. A gradient fill of a plain rectangle may take a shortcut before the general
 * drawing.
 */
#include "platform/declarative/Shape.hpp"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/declarative/BlendedFill.hpp"
#include "platform/declarative/DrawingShortcuts.hpp"

namespace declarative {
namespace {

// The rectangle a path outlines when it is one (a move, three lines along the axes, a close).
std::optional<Rect> axisAlignedRectangle(const Path& path) {
    const auto& e = path.elements();
    using Kind = Path::ElementKind;
    if (e.size() != 5 || e[0].kind != Kind::move || e[1].kind != Kind::line || e[2].kind != Kind::line ||
        e[3].kind != Kind::line || e[4].kind != Kind::closeSubpath)
        return std::nullopt;
    const Point p0 = e[0].to, p1 = e[1].to, p2 = e[2].to, p3 = e[3].to;
    // Either test makes p0 and p2 opposite corners, whether the first edge runs horizontally or
    // vertically. The comparisons are exact, so a corner off by a rounding error sends the path to
    // the general drawing. (0,0), (10,0), (10,5), (0,5) passes the first test and gives a 10 by 5
    // rectangle.
    const bool across = p0.y == p1.y && p1.x == p2.x && p2.y == p3.y && p3.x == p0.x;
    const bool down = p0.x == p1.x && p1.y == p2.y && p2.x == p3.x && p3.y == p0.y;
    if (!across && !down) return std::nullopt;
    return Rect{std::min(p0.x, p2.x), std::min(p0.y, p2.y), std::abs(p2.x - p0.x), std::abs(p2.y - p0.y)};
}

class ShapeElement : public Element {
  public:
    ShapeElement(Shape shape, ShapeStyle style, std::optional<StrokeStyle> stroke, graphics::Color foreground)
        : shape_(std::move(shape)), style_(std::move(style)), stroke_(std::move(stroke)),
          foreground_(foreground) {}
    bool drawsOneShape() const override { return true; }
    void draw(cairo_t* cr) const override {
        Rect bounds{{}, frame().size};
        Path path = shape_.path(bounds);
        if (path.isEmpty()) return;
        if (!stroke_ && style_.gradient && drawingShortcutsAllowed()) {
            auto rect = axisAlignedRectangle(path);
            // The rectangle is the area to paint while bounds is passed for the gradient, as in
            // setSource below. A false result falls through to the general drawing.
            if (rect && fillBlendedGradientRect(cr, *rect, *style_.gradient, bounds)) return;
        }
        cairo_save(cr);
        // cairo_save does not cover the current path, so leftovers from earlier drawing would be
        // painted along with this shape.
        cairo_new_path(cr);
        path.graphicsPath().addTo(cr);
        if (style_.gradient) {
            style_.gradient->setSource(cr, bounds);
        } else {
            graphics::Color c = style_.color.value_or(foreground_);
            cairo_set_source_rgba(cr, c.red, c.green, c.blue, c.alpha);
        }
        if (stroke_) {
            stroke_->apply(cr);
            if (stroke_->lineWidth <= 0) {
                // A width of zero strokes the thinnest line the device can show.
                double w = 1, h = 0;
                // Converts one device pixel to user units: under a scale of 2, (1, 0) becomes
                // (0.5, 0) and the width 0.5. Under rotation both parts are nonzero, hence the
                // hypot.
                cairo_device_to_user_distance(cr, &w, &h);
                cairo_set_line_width(cr, std::hypot(w, h));
            }
            cairo_stroke(cr);
        } else {
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
            cairo_fill(cr);
        }
        cairo_restore(cr);
    }

  protected:
    Size measure(ProposedSize p) override {
        // Without a proposal a shape takes a small square.
        return {p.width.value_or(10), p.height.value_or(10)};
    }

  private:
    Shape shape_;
    ShapeStyle style_;
    std::optional<StrokeStyle> stroke_;
    graphics::Color foreground_;
};

AnyView shapeView(const Shape& shape, const ShapeStyle& style, std::optional<StrokeStyle> stroke) {
    return AnyView::make([shape, style, stroke](const BuildContext& context) {
        return std::make_shared<ShapeElement>(shape, style, stroke, context.environment.resolvedForeground());
    });
}

} // namespace

Shape::Shape(Path path) : outline_([path](const Rect&) { return path; }) {}

Shape Shape::rectangle() {
    return Shape([](const Rect& r) { return Path(r); });
}

Shape Shape::roundedRectangle(double cornerRadius, RoundedCornerStyle style) {
    return Shape([cornerRadius, style](const Rect& r) { return Path::roundedRect(r, cornerRadius, style); });
}

Shape Shape::circle() {
    return Shape([](const Rect& r) {
        // The shorter side sets the diameter: in a 100 by 40 rectangle at the origin the circle is
        // 40 wide and starts at x = 30, y = 0.
        double side = std::min(r.width(), r.height());
        return Path::ellipse(Rect{r.midX() - side / 2, r.midY() - side / 2, side, side});
    });
}

Path Shape::path(const Rect& rect) const {
    Path p = outline_(rect);
    // An untrimmed outline skips the measuring, and a path without length survives, which
    // trimmedPath would return empty.
    if (trimFrom_ == 0 && trimTo_ == 1) return p;
    return p.trimmedPath(trimFrom_, trimTo_);
}

Shape Shape::trim(double from, double to) const {
    Shape s = *this;
    // A trim of a trim cuts within the part already kept.
    double span = trimTo_ - trimFrom_;
    // Both fractions are mapped into the range already kept: trimming 0...0.5 again by 0.5...1 has
    // a span of 0.5 and gives 0.25...0.5.
    s.trimFrom_ = trimFrom_ + std::clamp(from, 0.0, 1.0) * span;
    s.trimTo_ = trimFrom_ + std::clamp(to, 0.0, 1.0) * span;
    return s;
}

AnyView Shape::fill(ShapeStyle style) const {
    return shapeView(*this, style, std::nullopt);
}

AnyView Shape::stroke(ShapeStyle style, StrokeStyle strokeStyle) const {
    return shapeView(*this, style, strokeStyle);
}

AnyView Shape::stroke(ShapeStyle style, double lineWidth) const {
    StrokeStyle s;
    s.lineWidth = lineWidth;
    return stroke(std::move(style), s);
}

ColorView::ColorView(graphics::Color color) : AnyView(Shape::rectangle().fill(color)) {}

GradientView::GradientView(LinearGradient gradient) : AnyView(Shape::rectangle().fill(std::move(gradient))) {}

} // namespace declarative
