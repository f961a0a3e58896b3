#include "app/charts/LineGeometry.hpp"

#include <algorithm>

#include "app/charts/PathQuadCurve.hpp"

double LineGeometry::stepWidth() const {
    if (values.size() < 2) return 0;
    return size.width / static_cast<double>(values.size() - 1);
}

double LineGeometry::stepHeight() const {
    auto lo = minDataValue, hi = maxDataValue;
    if (!lo || !hi) {
        if (values.empty()) return 0;
        auto [mn, mx] = std::minmax_element(values.begin(), values.end());
        lo = *mn, hi = *mx;
    }
    if (*lo == *hi) return 0;
    return (size.height - padding) / (*hi - *lo);
}

declarative::Path LineGeometry::path() const {
    declarative::Point step{stepWidth(), stepHeight()};
    return curvedLines ? PathQuadCurve::quadCurvedPath(values, step, minDataValue)
                       : PathQuadCurve::linePath(values, step);
}

declarative::Path LineGeometry::closedPath() const {
    declarative::Point step{stepWidth(), stepHeight()};
    return curvedLines ? PathQuadCurve::quadClosedCurvedPath(values, step, minDataValue)
                       : PathQuadCurve::closedLinePath(values, step);
}

std::optional<declarative::Point> LineGeometry::markerPoint(double value) const {
    return markerPoint(value, path());
}

std::optional<declarative::Point> LineGeometry::markerPoint(double value,
                                                            const declarative::Path& line) const {
    auto it = std::find(values.begin(), values.end(), value);
    if (it == values.end()) return std::nullopt;
    return PathQuadCurve::pointToX(line, stepWidth() * static_cast<double>(it - values.begin()));
}
