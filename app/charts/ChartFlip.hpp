#pragma once
// The chart views build their outlines with y growing with the value and mirror the drawn layer
// about its horizontal centre line (half a turn about its centre, then half a turn about the
// vertical axis), so larger values lie higher.
#include "platform/declarative/AnyView.hpp"

inline declarative::AnyView flippedChartLayer(const declarative::AnyView& layer) {
    using declarative::Angle;
    return layer.rotationEffect(Angle::degrees(180)).rotation3DEffect(Angle::degrees(180), 0, 1, 0);
}
