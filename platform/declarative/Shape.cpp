#include "platform/declarative/Shape.hpp"

#include <cairo.h>

#include <cmath>

namespace declarative {
namespace {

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
        cairo_save(cr);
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
        double side = std::min(r.width(), r.height());
        return Path::ellipse(Rect{r.midX() - side / 2, r.midY() - side / 2, side, side});
    });
}

Path Shape::path(const Rect& rect) const {
    Path p = outline_(rect);
    if (trimFrom_ == 0 && trimTo_ == 1) return p;
    return p.trimmedPath(trimFrom_, trimTo_);
}

Shape Shape::trim(double from, double to) const {
    Shape s = *this;
    // A trim of a trim cuts within the part already kept.
    double span = trimTo_ - trimFrom_;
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
