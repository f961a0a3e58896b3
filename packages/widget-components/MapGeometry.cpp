#include "packages/widget-components/MapGeometry.hpp"

#include <algorithm>

MKMapPoint MKMapPointForCoordinate(CLLocationCoordinate2D c) {
    // The projection is undefined at the poles; latitudes are kept just inside them.
    double lat = std::clamp(c.latitude, -85.05112878, 85.05112878) * M_PI / 180;
    double x = (c.longitude + 180) / 360 * kMapWorldSize;
    double y = (1 - std::log(std::tan(lat) + 1 / std::cos(lat)) / M_PI) / 2 * kMapWorldSize;
    return {x, y};
}
