#pragma once
// The magnifier of the line view: a tall rounded bar (outlined in the dark scheme, a white card
// in the light one) with the number under the finger above the chart.
#include <string>

#include "platform/declarative/AnyView.hpp"
#include "platform/declarative/State.hpp"

struct MagnifierRect {
    declarative::Binding<double> currentNumber{};
    std::string valueSpecifier;

    declarative::AnyView body(const declarative::Environment& environment) const;
};
