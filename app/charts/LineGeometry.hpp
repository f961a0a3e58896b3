#pragma once
// How the line views scale a series into a drawing rectangle: the steps, the open and closed
// outlines (curved or straight) and the point on the line at a value. Shared by the widget line
// (KTLine) and the chart cards' line (Line).
#include <optional>
#include <vector>

#include "platform/declarative/Path.hpp"

struct LineGeometry {
    std::vector<double> values;
    declarative::Size size;
    std::optional<double> minDataValue;
    std::optional<double> maxDataValue;
    double padding = 0;
    bool curvedLines = true;
    // The points' places along x (dates, say), spread over the width so a gap stays a gap; the
    // values stand evenly when there is not one per value or they span nothing.
    std::vector<double> xValues = {};

    // width / (count − 1); 0 with fewer than two values.
    double stepWidth() const;
    // The x of each value in the drawing: by `xValues` when they place the values, else empty
    // (value i at i × stepWidth).
    std::vector<double> xPositions() const;
    // (height − padding) / (upper − lower), over the bound range when both ends are given, else the
    // series' own; 0 for no values or a range without height.
    double stepHeight() const;
    // The curve measures from the bound minimum when there is one; straight lines from the
    // series' minimum.
    declarative::Path path() const;
    declarative::Path closedPath() const;
    // The point of the line at the first value equal to `value`; none when no value equals it or
    // the line has no length.
    std::optional<declarative::Point> markerPoint(double value) const;
    // The same on `line`, which is `path()` made once for several markers.
    std::optional<declarative::Point> markerPoint(double value, const declarative::Path& line) const;
};
