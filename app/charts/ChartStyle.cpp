/*
 * Fills a style's colours through one constructor to which the other two delegate, leaving the
 * dark-mode reference empty until it is set.
 */
#include "app/charts/ChartStyle.hpp"

#include "app/charts/Colors.hpp"
#include "app/charts/GradientColors.hpp"
#include "platform/declarative/StandardColor.hpp"

using declarative::StandardColor;

// The accent serves twice, as the plain accent and as the gradient's start. A later setAccentColor
// does not touch the gradient.
ChartStyle::ChartStyle(Color backgroundColor, Color accentColor, Color secondGradientColor, Color textColor,
                       Color legendTextColor, Color dropShadowColor)
    : ChartStyle(backgroundColor, accentColor, GradientColor{accentColor, secondGradientColor}, textColor,
                 legendTextColor, dropShadowColor) {}

ChartStyle::ChartStyle(Color backgroundColor, Color accentColor, GradientColor gradientColor, Color textColor,
                       Color legendTextColor, Color dropShadowColor)
    : backgroundColor_(backgroundColor), accentColor_(accentColor), gradientColor_(gradientColor),
      textColor_(textColor), legendTextColor_(legendTextColor), dropShadowColor_(dropShadowColor) {}

// The shared constants are copied into the style, so its setters change this style alone.
ChartStyle::ChartStyle(graphics::Size)
    : ChartStyle(StandardColor::white(), Colors::OrangeStart(), GradientColors::orange(),
                 StandardColor::black(), StandardColor::gray(), StandardColor::gray()) {}
