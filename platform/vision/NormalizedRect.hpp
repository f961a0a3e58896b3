#pragma once
// A rectangle in normalised image coordinates: 0..1 on both axes, origin at the lower left.
namespace vision {

struct NormalizedRect {
    double x = 0;
    double y = 0;
    double width = 1;
    double height = 1;

    double maxX() const { return x + width; }
    double maxY() const { return y + height; }
    bool operator==(const NormalizedRect&) const = default;
};

} // namespace vision
