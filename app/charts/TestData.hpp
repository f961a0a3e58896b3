#pragma once
// Two sample series for previews of the chart views; settable, read by nothing in the system.
#include <memory>

#include "app/charts/ChartData.hpp"

class TestData {
  public:
    TestData() = delete;
    // Nine plain values.
    static std::shared_ptr<ChartData> data();
    static void setData(std::shared_ptr<ChartData> data);
    // Ten labelled quarters.
    static std::shared_ptr<ChartData> values();
    static void setValues(std::shared_ptr<ChartData> values);
};
