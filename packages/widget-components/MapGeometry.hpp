#pragma once
// Map maths of the map component: coordinates in degrees, map points on the flat projection of the
// world (a square of 2^28 points, x east from the antimeridian, y south from the north edge), and
// rectangles of map points.
#include <cmath>

struct CLLocationCoordinate2D {
    double latitude = 0;
    double longitude = 0;
};

struct MKMapPoint {
    double x = 0;
    double y = 0;
};

struct MKMapRect {
    MKMapPoint origin;
    double width = 0;
    double height = 0;
};

inline constexpr double kMapWorldSize = 268435456.0;

// The Mercator projection of a coordinate.
MKMapPoint MKMapPointForCoordinate(CLLocationCoordinate2D coordinate);
