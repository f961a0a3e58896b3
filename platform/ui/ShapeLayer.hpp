/*
 * Stores the path and its paint settings; each setter saves the value and then calls changed().
 * The getters return what was set, while presentationPath and drawContent take running animations
 * into account. With the defaults the path is filled black and has no stroke.
 */
#pragma once
// A layer that fills and strokes a path (a part of it while strokeStart/strokeEnd animate).
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Layer.hpp"

namespace ui {

class ShapeLayer : public Layer {
  public:
    const Path& path() const { return path_; }
    void setPath(Path p) {
        path_ = std::move(p);
        changed();
    }
    std::optional<Color> fillColor() const { return fill_; }
    void setFillColor(std::optional<Color> c) {
        fill_ = c;
        changed();
    }
    std::optional<Color> strokeColor() const { return stroke_; }
    void setStrokeColor(std::optional<Color> c) {
        stroke_ = c;
        changed();
    }
    double lineWidth() const { return lineWidth_; }
    void setLineWidth(double w) {
        lineWidth_ = w;
        changed();
    }
    graphics::LineCap lineCap() const { return cap_; }
    void setLineCap(graphics::LineCap c) {
        cap_ = c;
        changed();
    }
    const std::vector<double>& lineDashPattern() const { return dash_; }
    void setLineDashPattern(std::vector<double> d) {
        dash_ = std::move(d);
        changed();
    }
    double strokeStart() const { return strokeStart_; }
    void setStrokeStart(double v) {
        strokeStart_ = v;
        changed();
    }
    double strokeEnd() const { return strokeEnd_; }
    void setStrokeEnd(double v) {
        strokeEnd_ = v;
        changed();
    }
    // The path on screen now: between the two ends of a running "path" animation, else the path.
    Path presentationPath() const;
    void drawContent(graphics::GraphicsContext& ctx) const override;
    double modelValue(const std::string& keyPath) const override;

  private:
    Path path_;
    std::optional<Color> fill_ = Color{0, 0, 0, 1};
    // Empty means no stroke, whatever the line width.
    std::optional<Color> stroke_;
    double lineWidth_ = 1;
    graphics::LineCap cap_ = graphics::LineCap::butt;
    // Alternating on and off lengths handed to cairo; empty draws a solid line.
    std::vector<double> dash_;
    // Start and end are fractions of the path's length. The setters do not clamp them; drawing
    // limits them to 0 and 1, and strokes nothing unless the end is beyond the start.
    double strokeStart_ = 0;
    double strokeEnd_ = 1;
};

} // namespace ui
