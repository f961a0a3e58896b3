/*
 * Stacks the outline over the filled circle and derives the frame from radius, so changing that
 * constant resizes the dot; the shadow falls 8 points lower.
 */
#include "app/charts/KTIndicatorPoint.hpp"

#include "platform/declarative/Shape.hpp"
#include "platform/declarative/Stack.hpp"
#include "platform/declarative/StandardColor.hpp"

using namespace declarative;

AnyView KTIndicatorPoint::body(const Environment&) const {
    StrokeStyle outline;
    outline.lineWidth = 0;
    return ZStack({Shape::circle().fill(indicatorColor), Shape::circle().stroke(strokeColor, outline)})
        .frame(2 * radius, 2 * radius)
        .shadow(StandardColor::black(), 10, 0, 8);
}
