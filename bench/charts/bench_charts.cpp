// Chart costs: finding the point of a year-long curve at an x (the widget chart's markers), and
// drawing the widget's line chart of a year of rates at a medium widget's size, 3 pixels a point
// (target: 5 ms), beside Cairo drawing the same outline and fill directly.
#include <benchmark/benchmark.h>

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "app/charts/KTLineView.hpp"
#include "app/charts/PathQuadCurve.hpp"
#include "app/preferences/FixedThemeSettings.hpp"
#include "platform/declarative/ViewHost.hpp"
#include "platform/foundation/Shared.hpp"

namespace {

std::vector<double> yearOfRates() {
    std::vector<double> v;
    double rate = 1.08;
    for (int day = 0; day < 365; ++day) {
        rate += 0.002 * std::sin(day * 0.7) + 0.001 * std::cos(day / 9.0);
        v.push_back(rate);
    }
    return v;
}

const declarative::Size widget{329, 155};

void pointToX(benchmark::State& state) {
    auto values = yearOfRates();
    auto path = PathQuadCurve::quadCurvedPath(values, {widget.width / 364, 60});
    double x = widget.width * 0.37;
    for (auto _ : state)
        benchmark::DoNotOptimize(PathQuadCurve::pointToX(path, x));
}
BENCHMARK(pointToX)->Unit(benchmark::kMillisecond);

// The same on a path made afresh each time, so its lengths are measured each time (a marker of
// a chart drawn once).
void pointToXOnANewPath(benchmark::State& state) {
    auto values = yearOfRates();
    double x = widget.width * 0.37;
    for (auto _ : state) {
        auto path = PathQuadCurve::quadCurvedPath(values, {widget.width / 364, 60});
        benchmark::DoNotOptimize(PathQuadCurve::pointToX(path, x));
    }
}
BENCHMARK(pointToXOnANewPath)->Unit(benchmark::kMillisecond);

void renderLineView(benchmark::State& state) {
    foundation::Shared<ThemeSettings>::Override theme(std::make_shared<FixedThemeSettings>());
    auto values = yearOfRates();
    for (auto _ : state) {
        declarative::ViewHost host(KTLineView(values, 0.28, 30, std::nullopt, true, true, false));
        benchmark::DoNotOptimize(host.render(widget, 3));
    }
}
BENCHMARK(renderLineView)->Unit(benchmark::kMillisecond);

// The same curve filled and stroked by Cairo alone, no view tree: the floor of the drawing.
void drawWithCairoAlone(benchmark::State& state, double stepHeight, cairo_line_join_t join) {
    auto values = yearOfRates();
    double band = widget.height * 0.72 * 0.5;
    auto open = PathQuadCurve::quadCurvedPath(values, {widget.width / 364, stepHeight}).graphicsPath();
    auto closed =
        PathQuadCurve::quadClosedCurvedPath(values, {widget.width / 364, stepHeight}).graphicsPath();
    for (auto _ : state) {
        cairo_surface_t* s = cairo_image_surface_create(
            CAIRO_FORMAT_ARGB32, static_cast<int>(widget.width * 3), static_cast<int>(widget.height * 3));
        cairo_t* cr = cairo_create(s);
        cairo_scale(cr, 3, 3);
        cairo_set_source_rgb(cr, 0.9, 0.95, 0.95);
        cairo_rectangle(cr, 0, widget.height - band, widget.width, band);
        cairo_fill(cr);
        cairo_translate(cr, 0, widget.height - band);
        cairo_scale(cr, 1, -1);
        closed.addTo(cr);
        cairo_fill(cr);
        open.addTo(cr);
        cairo_set_source_rgb(cr, 0.1, 0.4, 0.3);
        cairo_set_line_width(cr, 1);
        cairo_set_line_join(cr, join);
        cairo_stroke(cr);
        cairo_destroy(cr);
        cairo_surface_flush(s);
        benchmark::DoNotOptimize(cairo_image_surface_get_data(s));
        cairo_surface_destroy(s);
    }
}

// A flat curve (the year's rates 60 points a unit: under 2 points high).
void renderWithCairoAlone(benchmark::State& state) {
    drawWithCairoAlone(state, 60, CAIRO_LINE_JOIN_MITER);
}
BENCHMARK(renderWithCairoAlone)->Unit(benchmark::kMillisecond);

// The curve as the widget scales it (its band less the padding, about 26 points high) and joined
// round as the widget strokes it: a long zigzag whose stroke costs Cairo several times more.
void renderWithCairoAloneAtTheChartsScale(benchmark::State& state) {
    auto values = yearOfRates();
    auto [lo, hi] = std::minmax_element(values.begin(), values.end());
    drawWithCairoAlone(state, (widget.height * 0.72 * 0.5 - 30) / (*hi - *lo), CAIRO_LINE_JOIN_ROUND);
}
BENCHMARK(renderWithCairoAloneAtTheChartsScale)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
