#pragma once
// The touch indicator on a chart card's line: a pink knob with a white ring, 14 points across.
#include "platform/declarative/AnyView.hpp"

struct IndicatorPoint {
    declarative::AnyView body(const declarative::Environment& environment) const;
};
