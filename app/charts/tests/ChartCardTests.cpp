/*
 * Checks the chart cards in two ways: by calling their arithmetic directly and reading the state
 * it leaves, and by putting them in a host that lays them out, sends touches or draws pixels. The
 * expected numbers follow from the preset card sizes, so a change to a form or a padding shows up
 * here. The preset styles and forms are shared by all the tests, and a test that changed a preset
 * would affect those after it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "app/charts/ArrowUp.hpp"
#include "app/charts/BarChartRow.hpp"
#include "app/charts/BarChartView.hpp"
#include "app/charts/ChartForm.hpp"
#include "app/charts/GradientColors.hpp"
#include "app/charts/LabelView.hpp"
#include "app/charts/Legend.hpp"
#include "app/charts/LineChartView.hpp"
#include "app/charts/LineView.hpp"
#include "app/charts/MultiLineChartView.hpp"
#include "app/charts/PieChartCell.hpp"
#include "app/charts/PieChartRow.hpp"
#include "app/charts/PieChartView.hpp"
#include "app/charts/Styles.hpp"
#include "app/charts/TestData.hpp"
#include "platform/declarative/ViewHost.hpp"
#include "platform/declarative/tests/support/Pixels.hpp"

using namespace declarative;

namespace {

// Labels p0, p1 and so on with the values 10, 20 and so on, so a reading tells which bar it came
// from: 30 is the third bar, p2.
std::shared_ptr<ChartData> labelled(int n) {
    std::vector<std::pair<std::string, int>> v;
    for (int i = 0; i < n; ++i)
        v.push_back({"p" + std::to_string(i), (i + 1) * 10});
    return std::make_shared<ChartData>(v);
}

// Fixes everything but the data, the size and the legend, which are what the tests vary.
BarChartView bar(std::shared_ptr<ChartData> data, Size form,
                 std::optional<std::string> legend = std::nullopt) {
    return BarChartView(std::move(data), "Title", std::move(legend), Styles::barChartStyleOrangeLight(), form,
                        true, Image::systemName("chart.bar.fill"), "%.0f");
}

} // namespace

// The touch is a share of the card's width, and -1 means no finger. The callout sits at touch ×
// 180 - 50, held between 10 and 70, and the arrow takes up what was cut off. At 0.99 that is
// 128.2, so the callout stops at 70 and the arrow moves 58.2 to the right. At 0.1 it is -32, so
// the callout stops at 10 and the arrow moves 42 to the left.
TEST(BarChartView, TheTouchPicksABarAndPlacesTheCallout) {
    BarChartView card = bar(labelled(4), ChartForm::small); // 180 wide, 45 a bar
    struct Case {
        double touch;
        std::string label;
        double offset;
        double arrow;
    };
    for (const auto& c : std::vector<Case>{{-1, "p0", 10, -240},
                                           {0.1, "p0", 10, -42},
                                           {0.5, "p2", 40, 0},
                                           {0.99, "p3", 70, 58.2},
                                           {1.5, "p3", 70, 150}}) {
        // Shares outside 0 to 1 still pick a bar, the first or the last, so a finger that slides
        // off the card keeps a reading.
        card.touchLocation.set(c.touch);
        EXPECT_EQ(card.currentPoint()->label, c.label) << c.touch;
        EXPECT_NEAR(card.calloutOffset(), c.offset, 1e-9) << c.touch;
        EXPECT_NEAR(card.calloutArrowOffset(), c.arrow, 1e-9) << c.touch;
    }
    // At rest the arrow is shifted fully left by the callout's own limit.
    card.touchLocation.set(-1);
    EXPECT_EQ((LabelView{Binding<double>::constant(card.calloutArrowOffset()), {}}.arrowShift()), -36);

    // Without bars there is no point to name, and callers must be ready for an empty result.
    EXPECT_FALSE(bar(std::make_shared<ChartData>(std::vector<double>{}), ChartForm::small).currentPoint());
    EXPECT_FALSE(bar(labelled(3), Size{0, 120}).currentPoint()); // no width, no point
}

// Sends a whole drag through the host: the value and label appear while the finger is down, and
// lifting it puts everything back to rest.
TEST(BarChartView, DragsReadTheValueAndShowTheLabelOnMediumCards) {
    BarChartView card = bar(labelled(4), ChartForm::medium, "Legend");
    ViewHost host(card);
    host.layout({180, 240});
    // The drag begins with a touch at one place and a move to another, and the reading is that of
    // the last position.
    host.touchBegan({20, 100});
    host.touchMoved({100, 100}); // 100 / 180 of the width: the third bar
    EXPECT_TRUE(card.showValue.get());
    EXPECT_EQ(card.currentValue.get(), 30);
    EXPECT_TRUE(card.showLabelValue.get());
    host.touchEnded({100, 100});
    EXPECT_FALSE(card.showValue.get());
    EXPECT_FALSE(card.showLabelValue.get());
    // Back to -1, the value at which no bar is enlarged.
    EXPECT_EQ(card.touchLocation.get(), -1);

    // An empty series reads 0; a plain series never shows the label.
    BarChartView empty = bar(std::make_shared<ChartData>(std::vector<double>{}), ChartForm::medium);
    // Calls the drag handler directly, with no host. The value still shows although there is
    // nothing to read, so it has to be a plain 0.
    empty.dragChanged({50, 10});
    EXPECT_EQ(empty.currentValue.get(), 0);
    EXPECT_FALSE(empty.showLabelValue.get());
    EXPECT_TRUE(empty.showValue.get());
}

// In a space 500 wide the large card takes the full width while the small one keeps its 180. The
// height is the form's own in both cases.
TEST(BarChartView, LargeCardsStretchOthersKeepTheirSize) {
    for (auto [form, expectedWidth] : {std::pair{ChartForm::large, 500.0}, {ChartForm::small, 180.0}}) {
        // The identifier is what lets the host find the card's frame after the layout.
        ViewHost host(AnyView(bar(labelled(3), form)).accessibilityIdentifier("card"));
        host.layout({500, 300});
        EXPECT_EQ(host.frame("card")->width(), expectedWidth);
        EXPECT_EQ(host.frame("card")->height(), form.height);
    }
}

// With four bars, each covers a quarter of the width, so 0.55 falls in the third, which runs from
// 0.5 to 0.75. Heights are shares of the largest value: 4 of 8 gives 0.5.
TEST(BarChartRow, ScalesToTheLargestAndEnlargesTheTouchedBar) {
    BarChartRow row{{2, 4, 8, 0}, {}, std::nullopt, Binding<double>::constant(0.55)};
    EXPECT_EQ(row.scaledValue(1), 0.5);
    EXPECT_EQ(row.scaledValue(3), 0);
    EXPECT_TRUE(row.isEnlarged(2));
    EXPECT_FALSE(row.isEnlarged(1));
    // When all the values are zero the largest is zero too, and the share must come out as 0 and
    // not as a division by zero.
    BarChartRow zeros{{0, 0}, {}, std::nullopt, Binding<double>::constant(0.5)};
    EXPECT_EQ(zeros.scaledValue(0), 0);
    EXPECT_FALSE(zeros.isEnlarged(0)); // exactly on a boundary: neither
    EXPECT_FALSE(zeros.isEnlarged(1));
    BarChartRow one{{5}, {}, std::nullopt, Binding<double>::constant(0.01)};
    EXPECT_EQ(one.scaledValue(0), 1);
    EXPECT_TRUE(one.isEnlarged(0));
    // The resting touch of -1 lies outside every bar, so none is enlarged.
    BarChartRow outside{{5}, {}, std::nullopt, Binding<double>::constant(-1)};
    EXPECT_FALSE(outside.isEnlarged(0));

    // Bars grow to their share once they appear; an empty row draws nothing.
    ViewHost host(AnyView(BarChartRow{{1, 2}, {1, 0, 0, 1}, std::nullopt, Binding<double>::constant(-1)}));
    // The tall bar runs from y 10 to 110 and the short one from 60 to 110. At y 100 both are hit,
    // at 20 only the tall one, and at 40 the short bar's column is still empty. No ground colour
    // is given, so an empty pixel has alpha 0.
    auto image = host.render({122, 110});
    // Bars a third of a point more than 33 wide, 16.7 apart, from x 10; 100 high under the padding.
    EXPECT_GT(declarative_testing::pixel(image, 75, 100).red, 0.9); // the tall bar near the bottom
    EXPECT_GT(declarative_testing::pixel(image, 75, 20).red, 0.9);  // and near the top
    EXPECT_GT(declarative_testing::pixel(image, 25, 100).red, 0.9);
    EXPECT_EQ(declarative_testing::pixel(image, 25, 40).alpha, 0); // the short one is half as high
    // With no bars there is neither a largest value nor a width to share out, and drawing must
    // still succeed.
    ViewHost none(AnyView(BarChartRow{{}, {}, std::nullopt, {}}));
    EXPECT_NO_THROW(none.render({100, 100}));
}

// Since y grows downwards, the tip at y 0 is the top edge, and it lies halfway across the 20
// points.
TEST(LabelView, ArrowsPointUpAndShiftAtMost36Points) {
    Path arrow = ArrowUp::path(Rect{0, 0, 20, 12});
    ASSERT_EQ(arrow.elements().size(), 4u);
    EXPECT_EQ(arrow.elements()[0].to, (Point{0, 12}));
    EXPECT_EQ(arrow.elements()[1].to, (Point{10, 0}));
    EXPECT_EQ(arrow.elements()[2].to, (Point{20, 12}));
    // Shifts within the limit pass through unchanged, as 12.5 does; larger ones stop at 36 on
    // either side.
    for (auto [offset, shift] : {std::pair{100.0, 36.0}, {-100.0, -36.0}, {0.0, 0.0}, {12.5, 12.5}})
        EXPECT_EQ((LabelView{Binding<double>::constant(offset), {}}.arrowShift()), shift);
}

// Turns a finger position into the index of the nearest point and shows that point's value.
TEST(LineChartView, TheNearestPointBecomesTheValue) {
    LineChartView card({1, 2, 3, 4, 5}, "T", std::nullopt, Styles::lineChartStyleOne(), ChartForm::extraLarge,
                       3, false, "%.1f");
    // The lines get half of the 240 high card.
    EXPECT_EQ(card.frame, (Size{360, 120}));
    // The style given has no dark counterpart, so the card takes the shared preset, compared here
    // by pointer.
    EXPECT_EQ(card.darkModeStyle, Styles::lineViewDarkMode());
    // The value before any touch is 2 whatever the series holds, as the empty card at the end
    // shows too.
    EXPECT_EQ(card.currentValue.get(), 2);
    struct Case {
        double x;
        double value;
    };
    // 360 / 4 = 90 a step; halves round away from zero; more than half a step outside changes nothing.
    for (const auto& c :
         std::vector<Case>{{0, 1}, {44, 1}, {45, 2}, {359, 5}, {410, 5}, {-44, 1}, {-46, 1}}) {
        // The cases run on one card and their order matters. 410 / 90 rounds to 5, one past the
        // last index, so the 5 from the case before stays; -46 rounds to -1 and keeps the 1 in the
        // same way.
        card.nearestPoint(c.x, 360);
        EXPECT_EQ(card.currentValue.get(), c.value) << c.x;
    }
    // 9 isn't in the series, so finding it again proves that the far touch changed nothing.
    card.currentValue.set(9);
    card.nearestPoint(500, 360);
    EXPECT_EQ(card.currentValue.get(), 9);
    LineChartView empty({}, "T", std::nullopt, Styles::lineChartStyleOne(), ChartForm::extraLarge,
                        std::nullopt, false, "%.1f");
    empty.nearestPoint(10, 360);
    EXPECT_EQ(empty.currentValue.get(), 2);
}

// Takes 15 off the finger's x and rounds down: 64.9 gives 49.9 / 50, still point 0, while 65 gives
// exactly 1. At 14 the index is below 0 and at 200 it is 3, past the last, so neither picks a
// point.
TEST(LineView, DragsPickThePointUnderTheShiftedFinger) {
    LineView view({10, 20, 30}, "T", std::nullopt, Styles::lineChartStyleOne(), "%.1f");
    // Width 100: a step of 50; x from 15 up to 65 picks point 0.
    struct Case {
        double x;
        std::optional<double> value;
    };
    for (const auto& c : std::vector<Case>{
             {15, 10}, {64.9, 10}, {65, 20}, {115, 30}, {14, std::nullopt}, {200, std::nullopt}}) {
        // Reset to a value outside the series before each case, so that a drag that picks nothing
        // can be told from one that repeats the last pick.
        view.currentDataNumber.set(-1);
        Point at = view.closestDataPoint({c.x, 0}, 100, 240);
        EXPECT_EQ(view.currentDataNumber.get(), c.value.value_or(-1)) << c.x;
        if (!c.value) {
            EXPECT_EQ(at, (Point{0, 0}));
        }
    }
    // With one point there are no gaps to divide the width by. Dividing by the infinite step gives
    // 0, even for a finger left of the shift.
    LineView single({7}, std::nullopt, std::nullopt, Styles::lineChartStyleOne(), "%.1f");
    single.closestDataPoint({3, 0}, 100, 240);
    EXPECT_EQ(single.currentDataNumber.get(), 7); // an infinite step: every drag picks it
    single.currentDataNumber.set(0);
    single.closestDataPoint({30, 0}, 0, 240);
    EXPECT_EQ(single.currentDataNumber.get(), 0); // no width: nothing

    view.dragChanged({20, 50}, 130);
    EXPECT_EQ(view.indicatorLocation.get(), (Point{0, 32}));
    EXPECT_EQ(view.opacity.get(), 1);
    EXPECT_TRUE(view.hideHorizontalLines.get());
    // Ending the drag only hides the read-out and brings the lines back. The last finger position
    // stays as it was.
    view.dragEnded();
    EXPECT_EQ(view.opacity.get(), 0);
    EXPECT_FALSE(view.hideHorizontalLines.get());
    EXPECT_EQ(view.dragLocation.get(), (Point{20, 50}));
}

// The grid has five values, evenly spaced from the smallest to the largest.
TEST(Legend, GridValuesHeightsAndLabels) {
    auto legend = [](std::vector<double> v, double h) {
        return Legend{std::make_shared<ChartData>(v), Binding<Rect>::constant(Rect{0, 0, 300, h}), {}};
    };
    // The height less 3 is shared over the range, so a range of 1 gives 237 a unit. gridLine takes
    // a value, so 2 lies one unit above the minimum, at 237. labelOffset takes an index from 0 to
    // 4 and measures from the middle of the height, which gives -117 for the top value.
    Legend oneToTwo = legend({1, 2}, 240);
    EXPECT_EQ(*oneToTwo.gridValues(), (std::array<double, 5>{1, 1.25, 1.5, 1.75, 2}));
    EXPECT_EQ(oneToTwo.stepHeight(), 237);
    EXPECT_EQ(oneToTwo.gridLine(2, 300).elements()[0].to, (Point{5, 237}));
    EXPECT_EQ(oneToTwo.labelOffset(4), 240 - 237 - 120.0);
    // An empty series has no grid, and each number falls back to 0 so that nothing divides by a
    // missing range.
    Legend empty = legend({}, 240);
    EXPECT_FALSE(empty.gridValues());
    EXPECT_EQ(empty.value(3), 0);
    EXPECT_EQ(empty.labelOffset(3), 0);
    EXPECT_EQ(empty.stepHeight(), 0);
    // Equal values have a range of zero. The step is then 0 and every label sits at the same
    // offset, half the height.
    Legend flat = legend({4, 4}, 240);
    EXPECT_EQ(flat.stepHeight(), 0);
    EXPECT_EQ(flat.value(4), 4);
    EXPECT_EQ(flat.labelOffset(2), 120);
    // The spacing holds across zero: the middle of -4 to 4 is 0.
    Legend negative = legend({-4, 4}, 240);
    EXPECT_EQ(negative.value(2), 0);
}

// The smallest value comes from one series and the largest from the other, so looking at the first
// series alone would fail here.
TEST(MultiLineChartView, SeriesShareOneScale) {
    MultiLineChartView card({{{3, 9}, GradientColor{}}, {{-2, 5}, GradientColor{}}}, "T", std::nullopt,
                            Styles::lineChartStyleOne(), ChartForm::extraLarge, -3, true, "%.1f");
    EXPECT_EQ(card.overallMinimum(), -2);
    EXPECT_EQ(card.overallMaximum(), 9);
    EXPECT_EQ(card.frame, (Size{360, 120}));
    // With no series both ends are 0.
    MultiLineChartView none({}, "T", std::nullopt, Styles::lineChartStyleOne(), ChartForm::extraLarge,
                            std::nullopt, true, "%.1f");
    EXPECT_EQ(none.overallMinimum(), 0);
    EXPECT_EQ(none.overallMaximum(), 0);
    // A dark style that was released gives way to the line view's dark preset.
    auto style = std::make_shared<ChartStyle>(ChartForm::small);
    {
        // The style doesn't keep its dark counterpart alive. This one goes at the end of the
        // block, so the card built afterwards must cope with a dark style that no longer exists.
        auto dark = std::make_shared<ChartStyle>(ChartForm::small);
        style->setDarkModeStyle(dark);
    }
    MultiLineChartView released({}, "T", std::nullopt, style, ChartForm::extraLarge, std::nullopt, true,
                                "%.1f");
    EXPECT_EQ(released.darkModeStyle, Styles::lineViewDarkMode());
}

// Guards against content spilling over the card's edges, by looking at strips of pixels just
// inside the top and just below the bottom.
TEST(MultiLineChartView, TitleAndLinesStayOnTheCard) {
    // The card (360 × 240) in the middle of a grey ground; its background is white.
    MultiLineChartView card({{{8, 32, 11, 23, 40, 28}, GradientColors::green()},
                             {{90, 99, 78, 111, 70, 60}, GradientColors::purple()},
                             {{34, 56, 72, 38, 43, 100}, GradientColors::orngPink()}},
                            "Multi lines", "Three series", Styles::lineChartStyleOne(), ChartForm::extraLarge,
                            std::nullopt, false, "%.1f");
    ViewHost host{AnyView(card)};
    // A mid grey is far from white, so neither strip can be mistaken for the other.
    const graphics::Color ground{0.5, 0.5, 0.5, 1};
    // The ground is 20 larger than the card each way, so the card spans x 10 to 370 and y 10 to
    // 250. The upper strip at 12 to 20 is inside it and the lower one at 252 to 260 is below it.
    const auto image = host.render({380, 260}, 1, ground);
    const auto white = graphics::Color{1, 1, 1, 1};
    // Stays 30 away from the card's sides, so that only the top and bottom edges are tested.
    for (double x = 40; x < 340; x += 2) {
        // A margin over the title inside the card's top edge, and nothing below its bottom edge.
        for (double y = 12; y < 20; y += 2)
            EXPECT_TRUE(declarative_testing::near(declarative_testing::pixel(image, x, y), white, 0.05))
                << x << "," << y;
        for (double y = 252; y < 260; y += 2)
            EXPECT_TRUE(declarative_testing::near(declarative_testing::pixel(image, x, y), ground, 0.05))
                << x << "," << y;
    }
}

// Each slice starts where the one before ended and takes its share of the total: with 1, 1 and 2 a
// quarter is 90 degrees, and the last slice ends at exactly 360.
TEST(PieChart, SlicesShareThe360Degrees) {
    auto slices = PieChartRow{{1, 1, 2}}.slices();
    ASSERT_EQ(slices.size(), 3u);
    EXPECT_EQ(slices[0].endDeg, 90);
    EXPECT_EQ(slices[1].startDeg, 90);
    EXPECT_EQ(slices[1].endDeg, 180);
    EXPECT_EQ(slices[2].endDeg, 360);
    EXPECT_EQ(slices[2].normalizedValue, 0.5);
    // Slices of equal value still need different ids, or they could not be told apart.
    EXPECT_NE(slices[0].id, slices[1].id);
    auto whole = PieChartRow{{7}}.slices();
    ASSERT_EQ(whole.size(), 1u);
    EXPECT_EQ(whole[0].endDeg, 360);
    EXPECT_EQ(whole[0].normalizedValue, 1);
    EXPECT_TRUE(PieChartRow{{}}.slices().empty());
    // The total is zero, so no slices are made and nothing is divided by it.
    EXPECT_TRUE((PieChartRow{{0, 0}}.slices().empty())); // no share of nothing

    // The radius is half the shorter side, 50, around the centre at (100, 50). Angles start at the
    // right and, with y growing downwards, 90 degrees points down, so the quarter fills x 100 to
    // 150 and y 50 to 100.
    PieChartCell quarter{.rect = Rect{0, 0, 200, 100}, .startDeg = 0, .endDeg = 90};
    Rect b = quarter.slicePath().boundingRect();
    EXPECT_NEAR(b.minX(), 100, 1e-9);
    EXPECT_NEAR(b.maxX(), 150, 1e-9);
    EXPECT_NEAR(b.minY(), 50, 1e-9);
    EXPECT_NEAR(b.maxY(), 100, 1e-9);

    // The pie card replaces the large form with the extra large one and leaves the medium form as
    // it is.
    EXPECT_EQ(
        PieChartView({1}, "T", std::nullopt, Styles::pieChartStyleOne(), ChartForm::large, true).formSize,
        ChartForm::extraLarge);
    EXPECT_EQ(
        PieChartView({1}, "T", std::nullopt, Styles::pieChartStyleOne(), ChartForm::medium, true).formSize,
        ChartForm::medium);
}
