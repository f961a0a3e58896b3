#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <vector>

#include "app/charts/KTLine.hpp"
#include "app/charts/KTLineView.hpp"
#include "app/charts/PathQuadCurve.hpp"
#include "app/preferences/FixedThemeSettings.hpp"
#include "app/preferences/ThemeManager.hpp"
#include "platform/declarative/DrawingShortcuts.hpp"
#include "platform/declarative/StandardColor.hpp"
#include "platform/declarative/ViewHost.hpp"
#include "platform/declarative/tests/support/Pixels.hpp"
#include "platform/foundation/Shared.hpp"

using namespace declarative;
using declarative_testing::near;
using declarative_testing::pixel;
using graphics::Color;

namespace {

const Color lineRed{1, 0, 0, 1}, fillBlue{0, 0, 1, 1};

KTLine line(std::vector<double> values, Size size, double padding) {
    return KTLine{.data = std::make_shared<ChartData>(values),
                  .frame = Binding<Rect>::constant(Rect{{}, size}),
                  .showBackground = false,
                  .ChartFillColor = fillBlue,
                  .ChartLineColor = lineRed,
                  .padding = padding,
                  .chartLineThicknessFactor = 4};
}

graphics::Image render(AnyView view, Size size, ColorScheme scheme = ColorScheme::light) {
    ViewHost host(std::move(view).frame(size.width, size.height), Environment{.colorScheme = scheme});
    return host.render(size, 2);
}

// Scoped fixed theme settings.
struct Theme {
    explicit Theme(int mode = 1) : settings(std::make_shared<FixedThemeSettings>()) {
        settings->themeMode = mode;
    }
    std::shared_ptr<FixedThemeSettings> settings;
    foundation::Shared<ThemeSettings>::Override scope{settings};
};

} // namespace

TEST(KTLine, StepsScaleTheSeriesIntoTheFrame) {
    KTLine two = line({1, 3}, {100, 50}, 10);
    EXPECT_EQ(two.stepWidth(), 100);
    EXPECT_EQ(two.stepHeight(), 20);
    Path p = two.path();
    EXPECT_EQ(p.elements().front().to, (Point{0, 0}));
    EXPECT_EQ(p.currentPoint(), (Point{100, 40}));
    // Flipped on screen: the first point on the bottom edge, the second 10 below the top.
    auto image = render(two, {100, 50});
    EXPECT_TRUE(near(pixel(image, 1, 49), lineRed, 0.1));
    EXPECT_TRUE(near(pixel(image, 99, 10), lineRed, 0.1));
    EXPECT_EQ(pixel(image, 99, 45).alpha, 0);

    KTLine one = line({5}, {100, 50}, 10);
    EXPECT_EQ(one.stepWidth(), 0);
    EXPECT_EQ(one.stepHeight(), 0);
    EXPECT_TRUE(one.path().isEmpty());
    EXPECT_EQ(line({}, {100, 50}, 10).stepHeight(), 0);
}

TEST(KTLine, BoundRangesAndFlatSeries) {
    KTLine flat = line({4, 4, 4}, {100, 50}, 10);
    EXPECT_EQ(flat.stepHeight(), 0);
    auto image = render(flat, {100, 50});
    EXPECT_TRUE(near(pixel(image, 50, 49), lineRed, 0.1)); // along the bottom edge
    EXPECT_EQ(pixel(image, 50, 25).alpha, 0);

    // Only one end bound: the series' range scales, but a curve measures from the bound minimum.
    KTLine half = line({2, 6}, {100, 50}, 10);
    half.minDataValue = Binding<std::optional<double>>::constant(0.0);
    EXPECT_EQ(half.stepHeight(), 10);
    EXPECT_EQ(half.path().elements().front().to, (Point{0, 20}));
    half.curvedLines = false; // straight lines always measure from the series minimum
    EXPECT_EQ(half.path().elements().front().to, (Point{0, 0}));

    KTLine bound = line({2, 6}, {100, 50}, 10);
    bound.minDataValue = Binding<std::optional<double>>::constant(0.0);
    bound.maxDataValue = Binding<std::optional<double>>::constant(8.0);
    EXPECT_EQ(bound.stepHeight(), 5);
    bound.maxDataValue = Binding<std::optional<double>>::constant(0.0);
    EXPECT_EQ(bound.stepHeight(), 0);
}

TEST(KTLine, MarkersSitOnTheFirstHighestAndLowestValue) {
    KTLine l = line({3, 9, 1, 9, 1}, {80, 40}, 0);
    auto high = l.markerPoint(9), low = l.markerPoint(1);
    ASSERT_TRUE(high && low);
    EXPECT_NEAR(high->x, 20, 0.2);
    EXPECT_NEAR(high->y, 40, 0.2);
    EXPECT_NEAR(low->x, 40, 0.2);
    EXPECT_NEAR(low->y, 0, 0.2);
    EXPECT_FALSE(l.markerPoint(5));   // no such value
    EXPECT_FALSE(l.markerPoint(NAN)); // equals nothing
    EXPECT_FALSE(line({7}, {80, 40}, 0).markerPoint(7));

    // Drawn: green dot high, red dot low (flipped like the line), none for a single value.
    l.showHighIndicator = true;
    l.showLowIndicator = true;
    l.chartLineThicknessFactor = 0.5;
    auto image = render(l, {80, 40});
    Color atHigh = pixel(image, 20, 0.5), atLow = pixel(image, 40, 39.5);
    EXPECT_GT(atHigh.green, 0.6);
    EXPECT_LT(atHigh.red, 0.5);
    EXPECT_GT(atLow.red, 0.9);
    KTLine single = line({7}, {80, 40}, 0);
    single.showHighIndicator = true;
    EXPECT_EQ(pixel(render(single, {80, 40}), 0, 40).alpha, 0);
}

TEST(KTLine, AMarkerAtTheChartsEdgeStaysWholeInsideIt) {
    // The lowest value first: its dot stands in the bottom-left corner, kept 3 points inside.
    KTLine l = line({1, 9, 5}, {80, 40}, 0);
    l.showLowIndicator = true;
    l.chartLineThicknessFactor = 0.5;
    const auto image = render(l, {80, 40});
    EXPECT_GT(pixel(image, 5, 37).red, 0.9);
    EXPECT_LT(pixel(image, 5, 37).green, 0.5);
}

// A series with a 30-day hole: the points stand by their dates, so the rise after the hole spreads
// over the hole's width instead of one step between neighbours. Dates that cannot place the points
// (not one per value, or all on one day) leave them evenly spaced.
TEST(KTLine, PointsStandByTheirDates) {
    constexpr double day = 86400;
    const std::vector<double> values{1, 1, 1, 2};
    const std::vector<double> dates{0, day, 2 * day, 32 * day};
    KTLine dated = line(values, {320, 40}, 0);
    dated.xValues = dates;
    const auto xs = dated.geometry().xPositions();
    EXPECT_EQ(xs, (std::vector<double>{0, 10, 20, 320}));
    const Path curve = dated.path();
    EXPECT_EQ(curve.currentPoint(), (Point{320, 40}));
    auto high = dated.markerPoint(2);
    ASSERT_TRUE(high);
    EXPECT_NEAR(high->x, 320, 0.2);
    for (bool curved : {true, false}) {
        LineGeometry g = dated.geometry();
        g.curvedLines = curved;
        // The closed outline ends on the base line under the last point.
        EXPECT_EQ(g.closedPath().elements().at(g.closedPath().elements().size() - 2).to, (Point{320, 0}))
            << curved;
        // Half-way along the hole the line has risen half-way; by index it would still lie flat.
        auto mid = PathQuadCurve::pointToX(g.path(), 170);
        ASSERT_TRUE(mid);
        EXPECT_NEAR(mid->y, 20, 1) << curved;
    }
    // On screen: at the hole's middle the line stands half-way up (drawn upright, y from the top).
    auto image = render(dated, {320, 40});
    int top = -1;
    for (int y = 0; y < 40 && top < 0; ++y)
        if (near(pixel(image, 170, y + 0.5), lineRed, 0.3)) top = y;
    EXPECT_NEAR(top, 19, 3);

    for (const auto& unplaced : {std::vector<double>{0, day}, std::vector<double>{day, day, day, day}}) {
        KTLine even = line(values, {300, 40}, 0);
        even.xValues = unplaced;
        EXPECT_TRUE(even.geometry().xPositions().empty());
        EXPECT_EQ(even.path().elements(), line(values, {300, 40}, 0).path().elements());
    }
}

TEST(KTLine, FillAndLineWidthFollowTheSchemeAndAppearance) {
    KTLine filled = line({0, 10}, {100, 50}, 0);
    filled.showBackground = true;
    filled.chartLineThicknessFactor = 2.5;
    auto light = render(filled, {100, 50});
    EXPECT_TRUE(near(pixel(light, 90, 49), fillBlue)); // under the line
    EXPECT_EQ(pixel(light, 10, 2).alpha, 0);           // above it
    // 2.5 points in light, 1.25 in dark: count the line's pixels across a vertical cut.
    auto width = [](const graphics::Image& image) {
        int count = 0;
        for (double y = 0; y < 50; y += 0.5)
            count += pixel(image, 0.25, y).red > 0.5;
        return count / 2.0;
    };
    KTLine bare = filled;
    bare.showBackground = false;
    auto thick = render(bare, {100, 50});
    auto thin = render(bare, {100, 50}, ColorScheme::dark);
    EXPECT_NEAR(width(thick), 2.5 / 2, 0.5); // half the stroke is cut by the bottom edge
    EXPECT_NEAR(width(thin), 1.25 / 2, 0.5);
    EXPECT_GT(width(thick), width(thin));
}

TEST(KTLineView, SplitsTheHeightAndFillsUnderTheLine) {
    Theme theme;
    KTLineView view({1, 4, 2, 6}, 0.25, 30, fillBlue, false, false, false);
    ViewHost host(view);
    host.layout({200, 160});
    EXPECT_EQ(host.frame("KTLineView.topSpace")->height(), 40);
    EXPECT_EQ(*host.frame("KTLineView.band"), (Rect{0, 40, 200, 60}));
    EXPECT_EQ(*host.frame("KTLineView.block"), (Rect{0, 100, 200, 60}));
    auto image = host.render({200, 160}, 2);
    // The fill reaches the bottom edge; the light wash whitens it towards the bottom.
    auto bluish = [](Color c) { return c.alpha == 1 && c.blue > 0.95 && c.red < 0.9 && c.red == c.green; };
    EXPECT_TRUE(bluish(pixel(image, 100, 140))) << pixel(image, 100, 140).red; // the block
    EXPECT_TRUE(bluish(pixel(image, 100, 95)));                                // the bar under the line
    EXPECT_LT(pixel(image, 100, 95).red, pixel(image, 100, 140).red);
    EXPECT_EQ(pixel(image, 100, 20).alpha, 0); // the clear top

    // An empty series draws everything but the line.
    ViewHost empty(KTLineView({}, 0.25, 30, fillBlue, true, true, false));
    auto blank = empty.render({200, 160}, 2);
    EXPECT_TRUE(bluish(pixel(blank, 100, 140)));
    EXPECT_TRUE(bluish(pixel(blank, 100, 95)));
    EXPECT_EQ(pixel(blank, 100, 60).alpha, 0); // no line, no fill above the bar
}

TEST(KTLineView, ColoursComeFromTheSchemeAndTheTheme) {
    Theme theme;
    KTLineView unfilled({1, 2}, 0.1, 10, std::nullopt, false, false, true);
    EXPECT_EQ(unfilled.fillColor(ColorScheme::dark), Color::hsb(0.58, 0.88, 0.25));
    auto palette = ThemeManager::palette(ThemeSettings::current()->themeColorSelected());
    EXPECT_EQ(unfilled.fillColor(ColorScheme::light), palette.light.secondaryBackground);
    EXPECT_EQ(KTLineView::lineColor(ColorScheme::dark), palette.dark.accent);
    EXPECT_EQ(KTLineView::lineColor(ColorScheme::light), palette.light.accent);
    KTLineView filled({1, 2}, 0.1, 10, fillBlue, false, false, false);
    EXPECT_EQ(filled.fillColor(ColorScheme::dark), fillBlue);
    EXPECT_EQ(filled.fillColor(ColorScheme::light), fillBlue);
}

// The widget's chart of a year of rates at a medium widget's size, drawn with every drawing
// shortcut, must give the pixels of the plain route (offscreen groups, gradients and blends through
// Cairo) but for rounding: in both schemes, with markers and their shadows, thin and thick.
TEST(KTLineView, DrawsAsThePlainRouteDoes) {
    Theme theme;
    std::vector<double> year;
    double rate = 1.08;
    for (int day = 0; day < 365; ++day) {
        rate += 0.002 * std::sin(day * 0.7) + 0.001 * std::cos(day / 9.0);
        year.push_back(rate);
    }
    struct Case {
        const char* name;
        ColorScheme scheme;
        std::optional<Color> fill;
        bool standby;
    };
    const Case cases[] = {{"light", ColorScheme::light, std::nullopt, false},
                          {"dark", ColorScheme::dark, std::nullopt, false},
                          {"light, given fill, standby", ColorScheme::light, Color{0.2, 0.5, 0.4, 1}, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto draw = [&] {
            ViewHost host(KTLineView(year, 0.28, 30, c.fill, true, true, c.standby),
                          Environment{.colorScheme = c.scheme});
            return declarative_testing::surfaceBytes(host.render({329, 155}, 3).surface());
        };
        auto fast = draw();
        auto plain = [&] {
            PlainDrawing scope;
            return draw();
        }();
        ASSERT_EQ(fast.size(), plain.size());
        int worst = 0;
        for (std::size_t k = 0; k < fast.size(); ++k)
            worst = std::max(worst, std::abs(int(fast[k]) - int(plain[k])));
        EXPECT_LE(worst, 2);
    }
}
