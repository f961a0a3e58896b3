#pragma once
// The view of one pie slice: the wedge from the centre of the pie's rectangle, filled with the
// accent colour and outlined in the background colour; drawn at full size once it has appeared.
#include <tuple>

#include "platform/declarative/AnyView.hpp"
#include "platform/declarative/Path.hpp"
#include "platform/declarative/State.hpp"

struct PieChartCell {
    declarative::State<bool> show{false};
    declarative::Rect rect = {};
    double startDeg = 0;
    double endDeg = 0;
    int index = 0;
    graphics::Color backgroundColor = {};
    graphics::Color accentColor = {};

    auto stateFields() { return std::tie(show); }

    // An arc around the rectangle's centre (radius half its smaller side) from startDeg to endDeg,
    // the angle growing, a line back to the centre, closed.
    declarative::Path slicePath() const;
    declarative::AnyView body(const declarative::Environment& environment) const;
};
