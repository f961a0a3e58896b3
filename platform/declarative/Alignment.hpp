#pragma once
// Points in unit coordinates of a rectangle (anchors, gradient ends) and the alignments of stacks
// and frames.
#include "platform/graphics/Geometry.hpp"

namespace declarative {

struct UnitPoint {
    double x = 0.5;
    double y = 0.5;

    static constexpr UnitPoint zero() { return {0, 0}; }
    static constexpr UnitPoint center() { return {0.5, 0.5}; }
    static constexpr UnitPoint top() { return {0.5, 0}; }
    static constexpr UnitPoint bottom() { return {0.5, 1}; }
    static constexpr UnitPoint leading() { return {0, 0.5}; }
    static constexpr UnitPoint trailing() { return {1, 0.5}; }
    static constexpr UnitPoint topLeading() { return {0, 0}; }
    static constexpr UnitPoint topTrailing() { return {1, 0}; }
    static constexpr UnitPoint bottomLeading() { return {0, 1}; }
    static constexpr UnitPoint bottomTrailing() { return {1, 1}; }

    // The point in a rectangle.
    graphics::Point in(const graphics::Rect& r) const {
        return {r.origin.x + x * r.size.width, r.origin.y + y * r.size.height};
    }
    bool operator==(const UnitPoint&) const = default;
};

enum class HorizontalAlignment { leading, center, trailing };
enum class VerticalAlignment { top, center, bottom };

struct Alignment {
    HorizontalAlignment horizontal = HorizontalAlignment::center;
    VerticalAlignment vertical = VerticalAlignment::center;

    static constexpr Alignment center() { return {}; }
    static constexpr Alignment leading() { return {HorizontalAlignment::leading, VerticalAlignment::center}; }
    static constexpr Alignment trailing() {
        return {HorizontalAlignment::trailing, VerticalAlignment::center};
    }
    static constexpr Alignment top() { return {HorizontalAlignment::center, VerticalAlignment::top}; }
    static constexpr Alignment bottom() { return {HorizontalAlignment::center, VerticalAlignment::bottom}; }
    static constexpr Alignment topLeading() { return {HorizontalAlignment::leading, VerticalAlignment::top}; }

    // Where a box of `size` sits inside `container` (both at the same origin).
    graphics::Point place(graphics::Size size, const graphics::Rect& container) const;
    bool operator==(const Alignment&) const = default;
};

// The offset of a length inside a longer one: 0 for the leading end, half the slack centred.
double alignmentOffset(HorizontalAlignment a, double slack);
double alignmentOffset(VerticalAlignment a, double slack);

} // namespace declarative
