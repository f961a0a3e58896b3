/*
 * Replaces the stored points after notifying observers, and copies the bare values out in point
 * order, the form in which BarChartRow takes them. Identifiers default to fresh UUIDs.
 */
#include "app/charts/ChartData.hpp"

#include "platform/foundation/UUID.hpp"

ChartData::ChartData(std::vector<ChartPoint> points, bool valuesGiven)
    : points_(std::move(points)), valuesGiven_(valuesGiven) {}

void ChartData::setPoints(std::vector<ChartPoint> points) {
    objectWillChange();
    points_ = std::move(points);
}

std::vector<double> ChartData::onlyPoints() const {
    std::vector<double> out;
    out.reserve(points_.size());
    for (const auto& p : points_)
        out.push_back(p.value);
    return out;
}

std::string ChartData::newID() {
    return foundation::makeUUID();
}
