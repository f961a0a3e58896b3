#pragma once
// One series of a multi-line chart: plain values with the colours of its line.
#include <vector>

#include "app/charts/ChartData.hpp"
#include "app/charts/GradientColor.hpp"

class MultiLineChartData : public ChartData {
  public:
    MultiLineChartData(const std::vector<double>& points, GradientColor gradient);
    MultiLineChartData(const std::vector<double>& points, graphics::Color color);

    const GradientColor& gradient() const { return gradient_; }
    void setGradient(GradientColor gradient) { gradient_ = gradient; }
    GradientColor getGradient() const { return gradient_; }

  private:
    GradientColor gradient_;
};
