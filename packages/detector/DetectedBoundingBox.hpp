#pragma once
// Where a recognised text lies in a photo: origin, width and height, normalised to 0..1.
struct DetectedBoundingBox {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    bool operator==(const DetectedBoundingBox&) const = default;
};
