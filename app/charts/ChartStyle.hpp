#pragma once
// The colours of a chart card. Presets (Styles) are shared: a change of a field reaches every
// chart that uses the preset. The dark-mode style is a weak reference that no constructor sets.
#include <memory>

#include "app/charts/GradientColor.hpp"
#include "platform/graphics/Color.hpp"
#include "platform/graphics/Geometry.hpp"

class ChartStyle {
  public:
    using Color = graphics::Color;

    // The gradient runs from the accent to the second colour.
    ChartStyle(Color backgroundColor, Color accentColor, Color secondGradientColor, Color textColor,
               Color legendTextColor, Color dropShadowColor);
    ChartStyle(Color backgroundColor, Color accentColor, GradientColor gradientColor, Color textColor,
               Color legendTextColor, Color dropShadowColor);
    // The size is not used: white card, orange accent and gradient, black text, gray legend and shadow.
    explicit ChartStyle(graphics::Size formSize);
    virtual ~ChartStyle() = default;

    Color backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(Color c) { backgroundColor_ = c; }
    Color accentColor() const { return accentColor_; }
    void setAccentColor(Color c) { accentColor_ = c; }
    GradientColor gradientColor() const { return gradientColor_; }
    void setGradientColor(GradientColor g) { gradientColor_ = g; }
    Color textColor() const { return textColor_; }
    void setTextColor(Color c) { textColor_ = c; }
    Color legendTextColor() const { return legendTextColor_; }
    void setLegendTextColor(Color c) { legendTextColor_ = c; }
    Color dropShadowColor() const { return dropShadowColor_; }
    void setDropShadowColor(Color c) { dropShadowColor_ = c; }
    std::shared_ptr<ChartStyle> darkModeStyle() const { return darkModeStyle_.lock(); }
    void setDarkModeStyle(const std::shared_ptr<ChartStyle>& style) { darkModeStyle_ = style; }

  private:
    Color backgroundColor_;
    Color accentColor_;
    GradientColor gradientColor_;
    Color textColor_;
    Color legendTextColor_;
    Color dropShadowColor_;
    std::weak_ptr<ChartStyle> darkModeStyle_;
};
