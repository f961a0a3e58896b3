#pragma once
// A layer filled with an axial or radial gradient of colours.
#include <vector>

#include "platform/ui/Layer.hpp"

namespace ui {

class GradientLayer : public Layer {
  public:
    enum class Type { axial, radial };
    const std::vector<Color>& colors() const { return colors_; }
    void setColors(std::vector<Color> c) {
        colors_ = std::move(c);
        changed();
    }
    // Stops 0...1; spread evenly when empty.
    const std::vector<double>& locations() const { return locations_; }
    void setLocations(std::vector<double> l) {
        locations_ = std::move(l);
        changed();
    }
    // Unit coordinates of the bounds.
    Point startPoint() const { return start_; }
    void setStartPoint(Point p) {
        start_ = p;
        changed();
    }
    Point endPoint() const { return end_; }
    void setEndPoint(Point p) {
        end_ = p;
        changed();
    }
    Type type() const { return type_; }
    void setType(Type t) {
        type_ = t;
        changed();
    }
    void drawContent(graphics::GraphicsContext& ctx) const override;

  private:
    std::vector<Color> colors_;
    std::vector<double> locations_;
    Point start_{0.5, 0};
    Point end_{0.5, 1};
    Type type_ = Type::axial;
};

} // namespace ui
