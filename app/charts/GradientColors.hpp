#pragma once
// The chart kit's named colour pairs, each made once on first use.
#include "app/charts/GradientColor.hpp"

struct GradientColors {
    GradientColors() = delete;
    static const GradientColor& orange();
    static const GradientColor& blue();
    static const GradientColor& green();
    static const GradientColor& blu();
    static const GradientColor& bluPurpl();
    static const GradientColor& purple();
    static const GradientColor& prplPink();
    static const GradientColor& prplNeon();
    static const GradientColor& orngPink();
};
