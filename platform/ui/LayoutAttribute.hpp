#pragma once
// What constraints relate: the attributes of layout items, the relations between them, the two
// axes and the priorities constraints and content sizes carry.
namespace ui {

enum class LayoutAttribute {
    left,
    right,
    top,
    bottom,
    leading,
    trailing,
    width,
    height,
    centerX,
    centerY,
    firstBaseline,
    lastBaseline,
    notAnAttribute
};
enum class LayoutRelation { lessThanOrEqual, equal, greaterThanOrEqual };
enum class LayoutAxis { horizontal, vertical };

namespace LayoutPriority {
constexpr double required = 1000;
constexpr double defaultHigh = 750;
constexpr double defaultLow = 250;
constexpr double fittingSizeLevel = 50;
} // namespace LayoutPriority

} // namespace ui
