// Renders the chart views to PNG files, dark and light, at the sizes they are shown at:
//   varnel_charts_gallery OUTPUT_FOLDER
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/charts/BarChartView.hpp"
#include "app/charts/ChartForm.hpp"
#include "app/charts/GradientColors.hpp"
#include "app/charts/KTLineView.hpp"
#include "app/charts/LineChartView.hpp"
#include "app/charts/LineView.hpp"
#include "app/charts/MultiLineChartView.hpp"
#include "app/charts/PieChartView.hpp"
#include "app/charts/Styles.hpp"
#include "app/charts/TestData.hpp"
#include "platform/declarative/StandardColor.hpp"
#include "platform/declarative/ViewHost.hpp"

using namespace declarative;
namespace fs = std::filesystem;

namespace {

// A year of a rate that wanders (the same every run).
std::vector<double> yearOfRates() {
    // Each day adds a random step and a slow wave to the day before, so the line has both jitter
    // and trend.
    std::vector<double> v;
    double rate = 0.92;
    unsigned seed = 7;
    for (int day = 0; day < 365; ++day) {
        // Unsigned arithmetic wraps on overflow by definition, so the fixed seed gives the same
        // numbers each time.
        seed = seed * 1103515245u + 12345u;
        // The upper bits are used because the low bits of such a generator repeat quickly. The
        // step lies between -0.5 and 0.499. On the first day the seed's upper half is 52332, the
        // remainder 332 and the step -0.168, which moves the rate from 0.92 to 0.919328.
        double step = ((seed >> 16) % 1000) / 1000.0 - 0.5;
        // The random part moves the rate by at most 0.002 a day and the wave by at most 0.0006.
        // The wave takes about 251 days to come round, so the year shows one full swing and part
        // of the next.
        rate += step * 0.004 + 0.0006 * std::sin(day / 40.0);
        v.push_back(rate);
    }
    return v;
}

// One picture to take. The name is the file name without the scheme and ending, and the size
// serves for both the layout and the picture.
struct Shot {
    std::string name;
    Size size;
    // A function and not a finished view, because it is called once for light and again for dark.
    std::function<AnyView()> view;
    // A drag to show the read-out, in the host's coordinates.
    std::optional<std::pair<Point, Point>> drag = std::nullopt;
};

// Takes the light picture and then the dark one, each from a new host.
void write(const fs::path& folder, const Shot& shot) {
    for (auto scheme : {ColorScheme::light, ColorScheme::dark}) {
        bool dark = scheme == ColorScheme::dark;
        // A new view for each scheme keeps what the drag changed in the light pass out of the dark
        // one.
        ViewHost host(shot.view(), Environment{.colorScheme = scheme});
        // The layout must come before the touches: they are given in the host's coordinates and
        // need views with frames to land on.
        host.layout(shot.size);
        // The drag is begun and moved but not ended, since lifting the finger would hide the
        // read-out before the picture is taken.
        if (shot.drag) {
            host.touchBegan(shot.drag->first);
            host.touchMoved(shot.drag->second);
        }
        // Both grounds are opaque and slightly off black or white, so a card that is plain black
        // or white still shows its edges.
        auto background = dark ? graphics::Color{0.05, 0.05, 0.06, 1} : graphics::Color{0.95, 0.95, 0.97, 1};
        // The shot "pie" becomes pie-light.png and pie-dark.png. Two shots with the same name
        // would write to the same files.
        auto file = folder / (shot.name + (dark ? "-dark.png" : "-light.png"));
        host.render(shot.size, 2, background).writePNG(file);
        std::printf("%s\n", file.c_str());
    }
}

} // namespace

// Returns 0 after the help text or a full run, and 2 when the number of arguments is wrong.
int main(int argc, char** argv) {
    // Help is recognised only as the sole argument. Any other single argument is taken as the
    // folder, even one that begins with a dash.
    if (argc == 2 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h")) {
        std::printf("Usage: %s OUTPUT_FOLDER\n"
                    "Renders the chart views to PNG files in OUTPUT_FOLDER, dark and light, at the sizes\n"
                    "they are shown at: the graph widget's line (ktlineview-*), the bar charts (bar-*), the\n"
                    "line chart card (linechart*), the line view (lineview*), the multi-line chart and the\n"
                    "pie charts (pie*).\n",
                    argv[0]);
        return 0;
    }
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    fs::path folder = argv[1];
    // Makes missing parent folders too and accepts a folder that is already there. A failure
    // throws, and nothing here catches it.
    fs::create_directories(folder);
    // The graph widget shots capture this vector by reference, so it has to outlive the list of
    // shots.
    auto rates = yearOfRates();
    std::vector<Shot> shots{
        // The graph widget's chart at the small phone's and the large pad's widget sizes.
        {"ktlineview-phone-small",
         {148, 148},
         [&] { return AnyView(KTLineView(rates, 0.35, 30, std::nullopt, true, true, false)); }},
        {"ktlineview-phone-medium",
         {321, 148},
         [&] { return AnyView(KTLineView(rates, 0.28, 30, std::nullopt, true, true, false)); }},
        {"ktlineview-pad-large",
         {379, 379},
         [&] { return AnyView(KTLineView(rates, 0.25, 30, std::nullopt, false, false, false)); }},
        {"ktlineview-pad-standby",
         {379, 170},
         [&] { return AnyView(KTLineView(rates, 0.25, 30, std::nullopt, true, true, true)); }},
        {"ktlineview-accessory",
         {172, 76},
         [&] {
             // The one graph widget shot that passes a colour; the others leave it empty.
             return AnyView(
                 KTLineView(rates, 0.1, 10, graphics::Color{0.5, 0.5, 0.5, 0.4}, false, false, false));
         }},
        {"bar-small",
         {200, 140},
         [] {
             // The sample series is fetched when the function runs, not when the list is built.
             return AnyView(BarChartView(TestData::values(), "Sales", "Quarterly",
                                         Styles::barChartStyleOrangeLight(), ChartForm::small, true,
                                         Image::systemName("chart.bar.fill"), "%.0f"));
         }},
        {"bar-medium-reading",
         {200, 260},
         [] {
             return AnyView(BarChartView(TestData::values(), "Sales", "Quarterly",
                                         Styles::barChartStyleNeonBlueLight(), ChartForm::medium, true,
                                         Image::systemName("chart.bar.fill"), "%.0f"));
         },
         std::pair{Point{60, 150}, Point{110, 150}}},
        {"bar-large",
         {400, 140},
         [] {
             // Uses the series without labels, so the bars have numbers only.
             return AnyView(BarChartView(TestData::data(), "Visits", "Weekly",
                                         Styles::barChartMidnightGreenLight(), ChartForm::large, false,
                                         Image::systemName("chart.bar.fill"), "%.1f"));
         }},
        {"linechart",
         {380, 260},
         [] {
             return AnyView(LineChartView({8, 23, 54, 32, 12, 37, 7, 23, 43}, "Line chart", "Basic",
                                          Styles::lineChartStyleOne(), ChartForm::extraLarge, 14, true,
                                          "%.1f"));
         }},
        {"linechart-reading",
         {380, 260},
         [] {
             // The same card as "linechart" but with a falling rate and a finger held on it, so
             // the two shots cover both arrows of the rate row.
             return AnyView(LineChartView({8, 23, 54, 32, 12, 37, 7, 23, 43}, "Line chart", "Basic",
                                          Styles::lineChartStyleOne(), ChartForm::extraLarge, -3, true,
                                          "%.1f"));
         },
         std::pair{Point{60, 150}, Point{150, 150}}},
        {"lineview",
         {360, 360},
         [] {
             return AnyView(LineView({8, 23, 54, 32, 12, 37, 7, 23, 43}, "Full chart", "Weekly",
                                     Styles::lineChartStyleOne(), "%.1f"));
         }},
        {"lineview-reading",
         {360, 360},
         [] {
             // Repeats "lineview" with a finger held on the chart, to show the read-out.
             return AnyView(LineView({8, 23, 54, 32, 12, 37, 7, 23, 43}, "Full chart", "Weekly",
                                     Styles::lineChartStyleOne(), "%.1f"));
         },
         std::pair{Point{100, 200}, Point{160, 200}}},
        {"multiline",
         {380, 260},
         [] {
             // The three series are drawn on one common scale, which here runs from 8 to 111.
             return AnyView(MultiLineChartView({{{8, 32, 11, 23, 40, 28}, GradientColors::green()},
                                                {{90, 99, 78, 111, 70, 60}, GradientColors::purple()},
                                                {{34, 56, 72, 38, 43, 100}, GradientColors::orngPink()}},
                                               "Multi lines", "Three series", Styles::lineChartStyleOne(),
                                               ChartForm::extraLarge, std::nullopt, true, "%.1f"));
         }},
        {"pie",
         {200, 260},
         [] {
             // The values add up to 117, so the 8 gets about 25 degrees and the 54 about 166.
             return AnyView(PieChartView({8, 23, 54, 32}, "Pie chart", "Shares", Styles::pieChartStyleOne(),
                                         ChartForm::medium, true));
         }},
        {"pie-large",
         {380, 260},
         [] {
             // Slices of 90, 90 and 180 degrees. The pie card turns the large form into the extra
             // large one, hence the wider picture.
             return AnyView(PieChartView({1, 1, 2}, "Pie chart", std::nullopt,
                                         Styles::barChartStyleNeonBlueLight(), ChartForm::large, true));
         }},
    };
    // Fifteen shots in two schemes make thirty files.
    for (const auto& shot : shots)
        write(folder, shot);
    return 0;
}
