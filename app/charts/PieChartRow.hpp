#pragma once
// The pie: one slice per value, in order, clockwise from 0 degrees, each spanning its share of
// 360 degrees. No slices for no values or values that sum to zero (no share can be taken then).
#include <vector>

#include "app/charts/PieSlice.hpp"
#include "platform/declarative/AnyView.hpp"

struct PieChartRow {
    std::vector<double> data;
    graphics::Color backgroundColor = {};
    graphics::Color accentColor = {};

    std::vector<PieSlice> slices() const;
    declarative::AnyView body(const declarative::Environment& environment) const;
};
