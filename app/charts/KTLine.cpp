/*
 * Builds a line chart as a stack, back to front: optional fill, line, then high and low markers.
 * All of them use one LineGeometry taken at the start of body, so they agree on scale and size.
 * The line's appearance sets showFull, which extends its trim from nothing to the whole path and
 * admits the fill; its disappearance resets that.
 */
#include "app/charts/KTLine.hpp"

#include <algorithm>

#include "app/charts/ChartFlip.hpp"
#include "app/charts/KTIndicatorPoint.hpp"
#include "platform/declarative/Shape.hpp"
#include "platform/declarative/Stack.hpp"
#include "platform/declarative/StandardColor.hpp"

using namespace declarative;

LineGeometry KTLine::geometry() const {
    return LineGeometry{data->onlyPoints(), frame.get().size, minDataValue.get(), maxDataValue.get(), padding,
                        curvedLines,        xValues};
}

AnyView KTLine::body(const Environment& environment) const {
    std::vector<AnyView> layers;
    LineGeometry g = geometry();
    bool full = showFull.get();
    if (full && showBackground.get()) {
        LinearGradient fill{Gradient({ChartFillColor, ChartFillColor}), UnitPoint::bottom(),
                            UnitPoint::top()};
        layers.push_back(flippedChartLayer(Shape(g.closedPath()).fill(fill)).id("fill"));
    }
    StrokeStyle style;
    style.lineWidth = chartLineThicknessFactor * (environment.colorScheme == ColorScheme::dark ? 0.5 : 1.0);
    style.lineCap = graphics::LineCap::butt;
    style.lineJoin = graphics::LineJoin::round;
    LinearGradient line{Gradient({ChartLineColor, ChartLineColor}), UnitPoint::leading(),
                        UnitPoint::trailing()};
    // The closures hold their own copy, so they do not depend on this KTLine still existing when
    // they run.
    auto shown = showFull;
    // One outline for the stroke and the markers, measured once.
    const Path outline = g.path();
    layers.push_back(flippedChartLayer(Shape(outline).trim(0, full ? 1 : 0).stroke(line, style))
                         .onAppear([shown] { shown.set(true); })
                         .onDisappear([shown] { shown.set(false); })
                         .drawingGroup()
                         .id("line"));
    const auto& values = g.values;
    // A marker at the chart's first or last point, or at its top or bottom, stays whole inside it.
    const Size size = frame.get().size;
    // std::clamp needs its lower limit not to exceed the upper, hence the length test. At length
    // 100, a position of 1 becomes 3 and 99 becomes 97; at length 4 positions pass unchanged.
    const auto inside = [](double v, double length) {
        return length > 2 * KTIndicatorPoint::radius
                   ? std::clamp(v, KTIndicatorPoint::radius, length - KTIndicatorPoint::radius)
                   : v;
    };
    auto marker = [&](double value, graphics::Color color, const char* id) {
        // No marker is added when the geometry finds no point for the value.
        if (auto at = g.markerPoint(value, outline))
            layers.push_back(
                flippedChartLayer(AnyView(KTIndicatorPoint{color, StandardColor::white()})
                                      .position(inside(at->x, size.width), inside(at->y, size.height)))
                    .id(id));
    };
    // The empty check comes first because max_element would return the end iterator, which must
    // not be dereferenced.
    if (!values.empty() && showHighIndicator.get())
        marker(*std::max_element(values.begin(), values.end()), StandardColor::green(), "high");
    if (!values.empty() && showLowIndicator.get())
        marker(*std::min_element(values.begin(), values.end()), StandardColor::red(), "low");
    return ZStack(layers);
}
