#pragma once
// A pie chart card: a title and a pie symbol over the pie, an optional legend below it, on a
// rounded card with a shadow. A large form (360 x 120) becomes extra large (360 x 240).
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/charts/ChartStyle.hpp"
#include "platform/declarative/AnyView.hpp"

struct PieChartView {
    PieChartView(std::vector<double> data, std::string title, std::optional<std::string> legend,
                 std::shared_ptr<ChartStyle> style, declarative::Size form, bool dropShadow);

    std::vector<double> data;
    std::string title;
    std::optional<std::string> legend;
    std::shared_ptr<ChartStyle> style;
    declarative::Size formSize;
    bool dropShadow;

    declarative::AnyView body(const declarative::Environment& environment) const;
};
