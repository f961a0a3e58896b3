/*
 * Turns one series into up to three layers: a fill, the stroked line and a touch indicator. All of
 * them use the same LineGeometry and pass through flippedChartLayer, so they share one coordinate
 * system. The showFull state controls the first two: it turns on when the line appears and off
 * when it disappears.
 */
#include "app/charts/Line.hpp"

#include "app/charts/ChartFlip.hpp"
#include "app/charts/IndicatorPoint.hpp"
#include "app/charts/PathQuadCurve.hpp"
#include "platform/declarative/Shape.hpp"
#include "platform/declarative/Stack.hpp"
#include "platform/declarative/StandardColor.hpp"

using namespace declarative;

// No xValues are passed, so the points stand evenly spaced.
LineGeometry Line::geometry() const {
    return LineGeometry{data->onlyPoints(), frame.get().size, minDataValue.get(),
                        maxDataValue.get(), padding,          curvedLines};
}

AnyView Line::body(const Environment&) const {
    LineGeometry g = geometry();
    std::vector<AnyView> layers;
    bool full = showFull.get();
    if (full && showBackground.get()) {
        LinearGradient fill{Gradient({Colors::GradientUpperBlue(), StandardColor::white()}),
                            UnitPoint::bottom(), UnitPoint::top()};
        layers.push_back(flippedChartLayer(Shape(g.closedPath()).fill(fill)).id("fill"));
    }
    StrokeStyle style;
    style.lineWidth = 3;
    style.lineJoin = graphics::LineJoin::round;
    LinearGradient stroke{gradient.getGradient(), UnitPoint::leading(), UnitPoint::trailing()};
    auto shown = showFull;
    // The line layer is added even before showFull is on, trimmed to nothing, because its own
    // onAppear is what turns the flag on.
    layers.push_back(flippedChartLayer(Shape(g.path()).trim(0, full ? 1 : 0).stroke(stroke, style))
                         .onAppear([shown] { shown.set(true); })
                         .onDisappear([shown] { shown.set(false); })
                         .drawingGroup()
                         .id("line"));
    if (showIndicator.get()) {
        // Only the touch's x is used; the height comes from the path. Without a point at that x
        // the indicator is left out.
        if (auto at = PathQuadCurve::pointToX(g.path(), touchLocation.get().x))
            layers.push_back(
                flippedChartLayer(AnyView(IndicatorPoint{}).position(at->x, at->y)).id("indicator"));
    }
    return ZStack(layers);
}
