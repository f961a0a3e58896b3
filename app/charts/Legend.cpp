/*
 * Computes five evenly spaced grid values from the series and draws each as a row of a label and a
 * horizontal line. The label and the line get their heights from the same minimum and stepHeight,
 * but labels are placed with y growing downwards and lines with y growing upwards, so only the
 * lines pass through flippedChartLayer.
 */
#include "app/charts/Legend.hpp"

#include "app/charts/ChartFlip.hpp"
#include "app/charts/Colors.hpp"
#include "platform/declarative/Shape.hpp"
#include "platform/declarative/Stack.hpp"
#include "platform/declarative/Text.hpp"

using namespace declarative;

namespace {

// The first smallest and largest value (a later one counts only when strictly beyond).
std::optional<std::pair<double, double>> range(const std::vector<double>& v) {
    if (v.empty()) return std::nullopt;
    double lo = v[0], hi = v[0];
    for (double x : v) {
        if (x < lo) lo = x;
        if (x > hi) hi = x;
    }
    return std::pair{lo, hi};
}

} // namespace

double Legend::minimum() const {
    auto r = range(data->onlyPoints());
    return r ? r->first : 0;
}

double Legend::stepHeight() const {
    auto r = range(data->onlyPoints());
    // Equal values would make the division below divide by zero; a step of 0 puts all five rows on
    // the base line instead.
    if (!r || r->first == r->second) return 0;
    return (frame.get().size.height - padding) / (r->second - r->first);
}

std::optional<std::array<double, 5>> Legend::gridValues() const {
    auto r = range(data->onlyPoints());
    if (!r) return std::nullopt;
    std::array<double, 5> g{};
    // Quarter steps that include both ends: a series from 1 to 3 gives 1, 1.5, 2, 2.5 and 3.
    for (int k = 0; k < 5; ++k)
        g[static_cast<std::size_t>(k)] = r->first + k * (r->second - r->first) * 0.25;
    return g;
}

// k must lie in 0 to 4, as the array is indexed without a check.
double Legend::value(int k) const {
    auto g = gridValues();
    return g ? (*g)[static_cast<std::size_t>(k)] : 0;
}

double Legend::labelOffset(int k) const {
    if (!gridValues()) return 0;
    double h = frame.get().size.height;
    // The distance from the top to the grid line, less h / 2 because the label starts out
    // vertically centred. With h = 203 and values from 1 to 3 the step is 100, so row 0 moves by
    // 101.5, to the bottom edge, and row 4 by -98.5, which is 3 below the top.
    return h - (value(k) - minimum()) * stepHeight() - h / 2;
}

Path Legend::gridLine(double u, double width) const {
    double y = (u - minimum()) * stepHeight();
    Path p;
    p.move({5, y});
    p.addLine({width, y});
    return p;
}

AnyView Legend::body(const Environment& environment) const {
    graphics::Color lineColor =
        environment.colorScheme == ColorScheme::dark ? Colors::LegendDarkColor() : Colors::LegendColor();
    double width = frame.get().size.width;
    bool hide = hideHorizontalLines.get();
    std::vector<AnyView> rows;
    for (int k = 0; k < 5; ++k) {
        StrokeStyle style;
        style.lineWidth = 1.5;
        style.lineCap = graphics::LineCap::round;
        // A gap of 0 makes the lowest line solid, while the others are dashed.
        style.dash = k == 0 ? std::vector<double>{5, 0} : std::vector<double>{5, 10};
        AnyView label = Text::number(value(k), "%.2f")
                            .foregroundColor(Colors::LegendText())
                            .font(Font::caption())
                            .offset(0, labelOffset(k));
        // Hidden lines are made transparent rather than left out, so the rows and their labels
        // keep their places.
        AnyView line =
            flippedChartLayer(
                Shape(gridLine(value(k), width)).stroke(lineColor, style).opacity(hide && k != 0 ? 0 : 1))
                .clipped();
        rows.push_back(HStack({label, line}).id(std::to_string(k)));
    }
    return ZStack(Alignment::topLeading(), rows);
}
