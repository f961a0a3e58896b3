/*
 * Writes one configuration into a map's state, with the box around a region's centre worked out by
 * a separate static function. Given no region, the pins, box, padding and animated flag already in
 * the state stay as they were.
 */
#include "packages/widget-components/KTMapView.hpp"

#include <algorithm>
#include <cmath>

MKMapRect KTMapView::visibleRect(CLLocationCoordinate2D c) {
    MKMapPoint a = MKMapPointForCoordinate({c.latitude + 0.002, c.longitude - 0.002});
    MKMapPoint b = MKMapPointForCoordinate({c.latitude - 0.002, c.longitude + 0.002});
    // Min and fabs keep the origin at the smaller corner and the size non-negative, whichever
    // corner projects lower on each axis.
    return MKMapRect{{std::min(a.x, b.x), std::min(a.y, b.y)}, std::fabs(a.x - b.x), std::fabs(a.y - b.y)};
}

void KTMapView::configure(MapViewState& map) const {
    map.mapType = mapType;
    if (region) {
        map.annotations.push_back({region->center, "Current", "Device Location"});
        map.visibleMapRect = visibleRect(region->center);
        map.paddingTop = 0, map.paddingLeft = 0, map.paddingRight = 0;
        // The padding depends on the height at this moment: 700 gives 500, leaving 200 for the
        // box.
        map.paddingBottom = map.frameHeight / 1.4;
        map.animated = true;
    }
    map.showsUserLocation = showsUserLocation;
    map.userTrackingMode = userTrackingMode;
}
