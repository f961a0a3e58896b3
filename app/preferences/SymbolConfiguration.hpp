#pragma once
// The configuration of a symbol image drawn beside text: point size, weight and scale.
#include "platform/graphics/Font.hpp"

struct SymbolConfiguration {
    enum class Scale { defaultScale, unspecified, small, medium, large };

    double pointSize = 17;
    graphics::FontWeight weight = graphics::FontWeight::regular;
    Scale scale = Scale::defaultScale;

    bool operator==(const SymbolConfiguration&) const = default;
};
