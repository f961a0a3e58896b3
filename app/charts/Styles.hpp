#pragma once
// The preset chart styles: shared objects made once on first use (a change of a field reaches
// every chart using the preset).
#include <memory>

#include "app/charts/ChartStyle.hpp"

struct Styles {
    Styles() = delete;
    static const std::shared_ptr<ChartStyle>& lineChartStyleOne();
    static const std::shared_ptr<ChartStyle>& barChartStyleOrangeLight();
    static const std::shared_ptr<ChartStyle>& barChartStyleOrangeDark();
    static const std::shared_ptr<ChartStyle>& barChartStyleNeonBlueLight();
    static const std::shared_ptr<ChartStyle>& barChartStyleNeonBlueDark();
    static const std::shared_ptr<ChartStyle>& barChartMidnightGreenDark();
    static const std::shared_ptr<ChartStyle>& barChartMidnightGreenLight();
    static const std::shared_ptr<ChartStyle>& pieChartStyleOne();
    static const std::shared_ptr<ChartStyle>& lineViewDarkMode();
};
