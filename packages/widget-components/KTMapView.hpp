#pragma once
// The map component's logic: each configuration (on creation and every update) sets the map type,
// and with a region marks its centre with a "Current" annotation (added every time, never
// removed) and shows a box of 0.002 degrees on each side of the centre above a bottom padding of
// the map's height / 1.4 (the region's span is not used); then the user-location settings.
#include <optional>
#include <string>
#include <vector>

#include "packages/widget-components/MapGeometry.hpp"

enum class MKMapType { standard, satellite, hybrid, mutedStandard };
enum class MKUserTrackingMode { none, follow, followWithHeading };

struct MKCoordinateRegion {
    CLLocationCoordinate2D center;
    double latitudeDelta = 0;
    double longitudeDelta = 0;
};

struct MKPointAnnotation {
    CLLocationCoordinate2D coordinate;
    std::string title;
    std::string subtitle;
};

// The map a configuration changes (what a map view would show).
struct MapViewState {
    double frameHeight = 0;
    MKMapType mapType = MKMapType::standard;
    std::vector<MKPointAnnotation> annotations;
    std::optional<MKMapRect> visibleMapRect;
    // Edge padding of the visible rectangle: top, left, bottom, right.
    double paddingTop = 0, paddingLeft = 0, paddingBottom = 0, paddingRight = 0;
    bool animated = false;
    bool showsUserLocation = false;
    MKUserTrackingMode userTrackingMode = MKUserTrackingMode::none;
};

struct KTMapView {
    MKMapType mapType = MKMapType::standard;
    std::optional<MKCoordinateRegion> region;
    bool showsUserLocation = false;
    MKUserTrackingMode userTrackingMode = MKUserTrackingMode::none;

    // The box shown around a centre.
    static MKMapRect visibleRect(CLLocationCoordinate2D center);
    void configure(MapViewState& map) const;
};
