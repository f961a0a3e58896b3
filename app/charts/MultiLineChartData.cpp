/*
 * Wraps each plain value, in order, in a chart point for the base class and keeps the gradient; a
 * single colour goes through the gradient constructor as that colour given twice.
 */
#include "app/charts/MultiLineChartData.hpp"

namespace {
std::vector<ChartPoint> unlabelled(const std::vector<double>& points) {
    std::vector<ChartPoint> out;
    for (double v : points)
        out.push_back({"", v});
    return out;
}
} // namespace

MultiLineChartData::MultiLineChartData(const std::vector<double>& points, GradientColor gradient)
    : ChartData(unlabelled(points), false), gradient_(gradient) {}

MultiLineChartData::MultiLineChartData(const std::vector<double>& points, graphics::Color color)
    : MultiLineChartData(points, GradientColor{color, color}) {}
