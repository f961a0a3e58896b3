#pragma once
// The card sizes of the chart kit, in points (`detail` equals `small`).
#include "platform/graphics/Geometry.hpp"

struct ChartForm {
    ChartForm() = delete;
    static constexpr graphics::Size small{180, 120};
    static constexpr graphics::Size medium{180, 240};
    static constexpr graphics::Size large{360, 120};
    static constexpr graphics::Size extraLarge{360, 240};
    static constexpr graphics::Size detail{180, 120};
};
