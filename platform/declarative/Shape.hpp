#pragma once
// Shapes: an outline made for the rectangle a view is given (rectangles, rounded rectangles,
// circles, custom outlines) or a fixed path in the view's own coordinates; trimmed to a part of
// its length, then filled or stroked with a colour, a gradient or the environment's foreground.
// Shape views take all the space they are offered.
#include <functional>
#include <optional>

#include "platform/declarative/AnyView.hpp"
#include "platform/declarative/LinearGradient.hpp"
#include "platform/declarative/Path.hpp"
#include "platform/declarative/StrokeStyle.hpp"

namespace declarative {

// What fills or strokes a shape: a colour, a gradient over the view's bounds, or (neither) the
// foreground colour of the environment.
struct ShapeStyle {
    std::optional<graphics::Color> color;
    std::optional<LinearGradient> gradient;

    ShapeStyle() = default;
    ShapeStyle(graphics::Color c) : color(c) {}
    ShapeStyle(LinearGradient g) : gradient(std::move(g)) {}
};

class Shape {
  public:
    using Outline = std::function<Path(const Rect&)>;
    explicit Shape(Outline outline) : outline_(std::move(outline)) {}
    // A fixed path, drawn where it lies whatever the view's size.
    explicit Shape(Path path);

    static Shape rectangle();
    static Shape roundedRectangle(double cornerRadius,
                                  RoundedCornerStyle style = RoundedCornerStyle::circular);
    // The largest circle centred in the rectangle.
    static Shape circle();

    // The outline for a rectangle, trimmed.
    Path path(const Rect& rect) const;
    // The part between two fractions of the length.
    Shape trim(double from, double to) const;

    AnyView fill(ShapeStyle style = {}) const;
    AnyView stroke(ShapeStyle style, StrokeStyle strokeStyle) const;
    AnyView stroke(ShapeStyle style, double lineWidth = 1) const;

  private:
    Outline outline_;
    double trimFrom_ = 0;
    double trimTo_ = 1;
};

// A colour as a view: it fills the space it is offered.
class ColorView : public AnyView {
  public:
    explicit ColorView(graphics::Color color);
};

// A gradient as a view: it fills the space it is offered.
class GradientView : public AnyView {
  public:
    explicit GradientView(LinearGradient gradient);
};

} // namespace declarative
