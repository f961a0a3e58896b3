/*
 * Converts a series into drawing coordinates: horizontal places, a vertical scale, outlines and
 * marker points. The path methods combine stepWidth, stepHeight and xPositions and leave the
 * drawing to PathQuadCurve, and markerPoint finds a value's x in the same way, so markers land on
 * the line. Nothing is cached; each call computes afresh from the fields.
 */
#include "app/charts/LineGeometry.hpp"

#include <algorithm>
#include <cmath>

#include "app/charts/PathQuadCurve.hpp"

double LineGeometry::stepWidth() const {
    if (values.size() < 2) return 0;
    return size.width / static_cast<double>(values.size() - 1);
}

std::vector<double> LineGeometry::xPositions() const {
    if (values.size() < 2 || xValues.size() != values.size()) return {};
    const auto [first, last] = std::minmax_element(xValues.begin(), xValues.end());
    const double span = *last - *first;
    // Written as a negation so that a NaN span is rejected too, along with equal x values, which
    // would divide by zero.
    if (!(span > 0) || !std::isfinite(span)) return {};
    std::vector<double> xs;
    xs.reserve(xValues.size());
    // The smallest x lands on 0 and the largest on the full width: 10, 20 and 40 over a width of
    // 300 become 0, 100 and 300, where even spacing would put the middle one at 150.
    for (double x : xValues)
        xs.push_back((x - *first) / span * size.width);
    return xs;
}

double LineGeometry::stepHeight() const {
    auto lo = minDataValue, hi = maxDataValue;
    // A single bound is not enough: if either is absent, both ends come from the series.
    if (!lo || !hi) {
        if (values.empty()) return 0;
        auto [mn, mx] = std::minmax_element(values.begin(), values.end());
        lo = *mn, hi = *mx;
    }
    if (*lo == *hi) return 0;
    // With a height of 130, a padding of 30 and values from 2 to 7, one unit is 20 high.
    return (size.height - padding) / (*hi - *lo);
}

declarative::Path LineGeometry::path() const {
    declarative::Point step{stepWidth(), stepHeight()};
    return curvedLines ? PathQuadCurve::quadCurvedPath(values, step, minDataValue, xPositions())
                       : PathQuadCurve::linePath(values, step, xPositions());
}

declarative::Path LineGeometry::closedPath() const {
    declarative::Point step{stepWidth(), stepHeight()};
    return curvedLines ? PathQuadCurve::quadClosedCurvedPath(values, step, minDataValue, xPositions())
                       : PathQuadCurve::closedLinePath(values, step, xPositions());
}

std::optional<declarative::Point> LineGeometry::markerPoint(double value) const {
    return markerPoint(value, path());
}

std::optional<declarative::Point> LineGeometry::markerPoint(double value,
                                                            const declarative::Path& line) const {
    // The match is exact, so the value should be taken from the series itself and not recomputed.
    auto it = std::find(values.begin(), values.end(), value);
    if (it == values.end()) return std::nullopt;
    const auto index = static_cast<std::size_t>(it - values.begin());
    const auto xs = xPositions();
    // When xs is not empty it holds one entry per value, so the index is in range.
    return PathQuadCurve::pointToX(line, xs.empty() ? stepWidth() * static_cast<double>(index) : xs[index]);
}
