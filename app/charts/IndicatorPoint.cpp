/*
 * Stacks the white ring after the filled circle, so the 4-point stroke lies over the knob's edge;
 * the frame fixes both at 14 points.
 */
#include "app/charts/IndicatorPoint.hpp"

#include "app/charts/Colors.hpp"
#include "platform/declarative/Shape.hpp"
#include "platform/declarative/Stack.hpp"
#include "platform/declarative/StandardColor.hpp"

using namespace declarative;

AnyView IndicatorPoint::body(const Environment&) const {
    return ZStack({Shape::circle().fill(Colors::IndicatorKnob()),
                   Shape::circle().stroke(StandardColor::white(), 4)})
        .frame(14, 14)
        .shadow(Colors::LegendColor(), 6, 0, 6);
}
