/*
 * Checks how KTGraphView lays out, draws and reads out a series, mostly on a view 100 wide and 50
 * high so that positions are easy to work out by hand. Source serves as both data source and
 * delegate: reloadData pulls the values from it, and touches push the chosen index and x back into
 * its lists. Some tests skip it and use setData with drawGraph instead. The result is examined
 * through the layers, where the fill comes first, the gradient second and the markers after them,
 * or through pixels of a rendered window.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "app/charts/KTGraphView.hpp"
#include "app/charts/tests/support/FeedbackRecorder.hpp"
#include "platform/declarative/tests/support/Pixels.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/testing/Testing.hpp"
#include "platform/ui/GradientLayer.hpp"
#include "platform/ui/Renderer.hpp"
#include "platform/ui/ShapeLayer.hpp"
#include "platform/ui/Touch.hpp"
#include "platform/ui/Window.hpp"

using graphics::Path;

namespace {

struct Source : KTGraphViewDataSource, KTGraphViewDelegate {
    std::vector<double> values;
    std::vector<int> selected;
    std::vector<double> selectedX;
    int ended = 0;
    int numberOfPointsIn(KTGraphView&) override { return static_cast<int>(values.size()); }
    double graphViewYValue(KTGraphView&, int i) override { return values[static_cast<std::size_t>(i)]; }
    bool respondsTo(KTGraphViewDelegate::Op op) const override {
        return KTGraphViewDelegate::answeredBy<Source>().contains(op);
    }
    void graphViewDidSelect(KTGraphView&, double, int index, double x) override {
        selected.push_back(index);
        selectedX.push_back(x);
    }
    void graphViewTouchesEnded(KTGraphView&) override { ++ended; }
};

// 100 wide, 50 high, insets 0 left/right and 4 top/bottom, pointSize 0.
std::shared_ptr<KTGraphView> graph(std::shared_ptr<Source> source, std::vector<double> values) {
    auto view = std::make_shared<KTGraphView>(ui::Rect{{0, 0}, {100, 50}});
    source->values = std::move(values);
    view->setDataSource(source);
    view->setDelegate(source);
    view->reloadData();
    return view;
}

ui::Touch touchAt(double x) {
    ui::Touch t;
    // y stays at mid-height, since the tests vary the finger's x alone. The views given these
    // touches sit at the origin without a window, so the window position serves as the view's own.
    t.windowLocation = {x, 25};
    return t;
}

std::vector<std::shared_ptr<ui::ShapeLayer>> markers(const KTGraphView& v) {
    std::vector<std::shared_ptr<ui::ShapeLayer>> out;
    const auto& layers = v.mainLayer()->sublayers();
    // Starts at 2 to skip the fill and the gradient. The low marker comes before the high one.
    for (std::size_t i = 2; i < layers.size(); ++i)
        out.push_back(std::dynamic_pointer_cast<ui::ShapeLayer>(layers[i]));
    return out;
}

// Looks at control points as well as end points, because one NaN is enough to spoil a curve. An
// empty path passes.
bool allFinite(const Path& p) {
    for (const auto& e : p.elements())
        for (const auto& pt : e.p)
            if (!std::isfinite(pt.x) || !std::isfinite(pt.y)) return false;
    return true;
}

} // namespace

TEST(KTGraphView, GeometryPlacesExtremesOnTheInsetsAndStepsEvenly) {
    auto source = std::make_shared<Source>();
    // Four steps over a width of 100 make 25 each, and half a step is the control offset of 12.5.
    // The values 1 and 4 map to y 46 and 4, since y grows downwards. 4 occurs at index 1 and again
    // at index 4, which shows that the first one gets the marker.
    auto v = graph(source, {2, 4, 3, 1, 4});
    EXPECT_EQ(v->maxData(), 4);
    EXPECT_EQ(v->minData(), 1);
    EXPECT_DOUBLE_EQ(v->xPosition(0), 0);
    EXPECT_DOUBLE_EQ(v->xPosition(4), 100);
    EXPECT_DOUBLE_EQ(v->yPosition(4), 4);
    EXPECT_DOUBLE_EQ(v->yPosition(1), 46);
    EXPECT_DOUBLE_EQ(v->curveControlOffset(), 12.5);

    // Fill, gradient (masked by the outline), low marker, high marker.
    const auto& layers = v->mainLayer()->sublayers();
    ASSERT_EQ(layers.size(), 4u);
    EXPECT_NE(std::dynamic_pointer_cast<ui::GradientLayer>(layers[1]), nullptr);
    EXPECT_NE(layers[1]->mask(), nullptr);
    // Markers on the first min (index 3) and the first max (index 1), 1.75 × 8 above the point.
    auto m = markers(*v);
    auto low = m[0]->path().bounds(), high = m[1]->path().bounds();
    EXPECT_DOUBLE_EQ(low.origin.x + low.size.width / 2, 75);
    EXPECT_DOUBLE_EQ(low.origin.y + low.size.height / 2, 46 - 14);
    EXPECT_DOUBLE_EQ(high.origin.x + high.size.width / 2, 25);
    EXPECT_DOUBLE_EQ(high.size.width, 4);

    // The outline is level at every point and closes along the bottom edge of the bounds.
    const auto& outline = std::dynamic_pointer_cast<ui::ShapeLayer>(layers[0])->path().elements();
    // A start point, four curves between the five points, then three elements that close the shape
    // along the bottom.
    ASSERT_EQ(outline.size(), 8u);
    EXPECT_EQ(outline[1].op, Path::Op::curve);
    EXPECT_DOUBLE_EQ(outline[1].p[0].y, v->yPosition(2)); // control 1 level with the start
    EXPECT_DOUBLE_EQ(outline[1].p[1].y, v->yPosition(4)); // control 2 level with the end
    EXPECT_DOUBLE_EQ(outline[5].p[0].y, 50);
    EXPECT_DOUBLE_EQ(outline[6].p[0].x, 0);
}

TEST(KTGraphView, StraightLinesMakeAPolyline) {
    auto source = std::make_shared<Source>();
    auto v = std::make_shared<KTGraphView>(ui::Rect{{0, 0}, {100, 50}});
    v->setCurveLines(false);
    v->setData({1, 2, 3});
    v->drawGraph();
    auto fill = std::dynamic_pointer_cast<ui::ShapeLayer>(v->mainLayer()->sublayers()[0]);
    for (std::size_t i = 1; i < fill->path().elements().size(); ++i)
        EXPECT_EQ(fill->path().elements()[i].op, Path::Op::line);
}

TEST(KTGraphView, IndexForXRoundsHalvesUpAndClamps) {
    auto source = std::make_shared<Source>();
    auto v = graph(source, {1, 2, 3, 4, 5}); // step 25
    struct Case {
        double x;
        int index;
    };
    // 12.5 is half a step and goes up to 1, 37.5 is one and a half steps and goes up to 2; -40 and
    // 180 are held to the first and last index.
    for (auto c : std::vector<Case>{{-40, 0}, {0, 0}, {12.4, 0}, {12.5, 1}, {37.5, 2}, {99, 4}, {180, 4}})
        EXPECT_EQ(v->index(c.x), c.index) << c.x;
}

// A source that places its points by date (days since the first).
struct DatedSource : Source {
    std::vector<double> days;
    double graphViewXValue(KTGraphView&, int i) override { return days[static_cast<std::size_t>(i)]; }
    // Source leaves the data source's respondsTo alone and its points are spaced evenly; this
    // override is what lets the view ask for graphViewXValue.
    bool respondsTo(KTGraphViewDataSource::Op op) const override {
        return KTGraphViewDataSource::answeredBy<DatedSource>().contains(op);
    }
};

TEST(KTGraphView, PointsStandByTheirDatesSoAGapStaysAGap) {
    auto source = std::make_shared<DatedSource>();
    source->days = {0, 1, 31, 32};
    auto v = graph(source, {1, 2, 3, 4});
    EXPECT_EQ(v->xValues(), source->days);
    for (int i = 0; i < 4; ++i)
        EXPECT_DOUBLE_EQ(v->xPosition(i), 100 * source->days[static_cast<std::size_t>(i)] / 32) << i;
    // The curve across the gap is level at both its ends.
    const auto& outline =
        std::dynamic_pointer_cast<ui::ShapeLayer>(v->mainLayer()->sublayers()[0])->path().elements();
    EXPECT_DOUBLE_EQ(outline[2].p[1].x, (v->xPosition(1) + v->xPosition(2)) / 2);
    EXPECT_DOUBLE_EQ(outline[2].p[0].x, (v->xPosition(1) + v->xPosition(2)) / 2);
    // A finger in the gap reads out the nearer point by date.
    v->touchesBegan({touchAt(40)});
    v->touchesMoved({touchAt(60)});
    EXPECT_EQ(source->selected, (std::vector<int>{1, 2}));
    EXPECT_DOUBLE_EQ(source->selectedX[1], 96.875);
}

TEST(KTGraphView, DegenerateSeriesStayFinite) {
    auto source = std::make_shared<Source>();
    for (auto values : std::vector<std::vector<double>>{{3}, {2, 2, 2}}) {
        auto v = graph(source, values);
        // With three points the step is 50, so x 60 rounds to 1; a single point has no step and
        // gives 0.
        EXPECT_EQ(v->index(60), values.size() > 1 ? 1 : 0);
        for (const auto& layer : v->mainLayer()->sublayers()) {
            if (auto shape = std::dynamic_pointer_cast<ui::ShapeLayer>(layer)) {
                EXPECT_TRUE(allFinite(shape->path()));
            }
        }
        // With the highest and lowest value equal there is no range to divide by, so the point is
        // put in the middle.
        EXPECT_DOUBLE_EQ(v->yPosition(values[0]), 25); // mid-height
    }
    // No plot width: everything reads out index 0.
    auto narrow = std::make_shared<KTGraphView>(ui::Rect{{0, 0}, {0, 50}});
    narrow->setData({1, 2, 3});
    narrow->drawGraph();
    EXPECT_EQ(narrow->index(10), 0);
}

TEST(KTGraphView, EmptySeriesKeepsTheEarlierDrawing) {
    auto source = std::make_shared<Source>();
    auto v = graph(source, {1, 2});
    auto before = v->mainLayer()->sublayers();
    source->values.clear();
    v->reloadData();
    // Compares the layer pointers, so a redraw with identical shapes would be noticed too.
    EXPECT_EQ(v->mainLayer()->sublayers(), before);
    EXPECT_EQ(v->maxData(), 2);

    auto fresh = std::make_shared<KTGraphView>();
    // The starting value is the smallest positive normal double, not the most negative one, so it
    // sits just above zero.
    EXPECT_EQ(fresh->maxData(), std::numeric_limits<double>::min());
}

TEST(KTGraphView, TouchShowsTheReadoutAndReportsTheNearestPoint) {
    charts_testing::RecordedFeedback feedback;
    auto& played = feedback.played();
    auto source = std::make_shared<Source>();
    auto v = graph(source, {1, 3, 2, 5, 4});
    v->setTouchLineShowAcrossTop(true);

    // 30 / 25 rounds to index 1, which stands at x 25. The delegate gets that point's x, while the
    // vertical line follows the finger at 30.
    v->touchesBegan({touchAt(30)});
    EXPECT_EQ(played, std::vector<int>{16});
    EXPECT_EQ(source->selected, std::vector<int>{1});
    EXPECT_DOUBLE_EQ(source->selectedX[0], 25);
    EXPECT_EQ(v->touchLine()->superlayer().get(), &v->layer());
    EXPECT_EQ(v->valueLine()->lineDashPattern(), (std::vector<double>{5, 5}));
    EXPECT_DOUBLE_EQ(v->valueLine()->path().elements()[0].p[0].y, v->yPosition(3));
    EXPECT_DOUBLE_EQ(v->touchLine()->path().elements()[0].p[0].x, 30); // the finger's own x
    // The two top segments run out along the top edge.
    auto change = [](const std::shared_ptr<ui::ShapeLayer>& layer) {
        return layer->animation(KTGraphView::pathChangeKey);
    };
    ASSERT_TRUE(change(v->touchLineTopLeft()) && change(v->touchLineTopRight()));
    // Each segment's time is its share of the width times 0.55: about 0.38 for the left one and
    // 0.165 for the right.
    EXPECT_NEAR(change(v->touchLineTopLeft())->duration, 0.55 * (100 - 31) / 100, 1e-12);
    EXPECT_NEAR(change(v->touchLineTopRight())->duration, 0.55 * 30 / 100, 1e-12);
    EXPECT_EQ(change(v->valueLine()), nullptr);

    // The first touch put the value line straight in place; now it moves from value 3 to value 4
    // and has a change to animate.
    v->touchesMoved({touchAt(90)});
    EXPECT_EQ(source->selected, (std::vector<int>{1, 4}));
    ASSERT_TRUE(change(v->valueLine()) && change(v->touchPoint()));
    EXPECT_DOUBLE_EQ(change(v->valueLine())->duration, 0.15);
    EXPECT_EQ(change(v->valueLine())->timing, ui::BasicAnimation::Timing::easeOut);
    v->touchesMoved({touchAt(91)}); // same point: the change under way goes on from where it began
    EXPECT_DOUBLE_EQ(change(v->valueLine())->fromPath->elements()[0].p[0].y, v->yPosition(3));
    EXPECT_EQ(played.size(), 1u); // moves play nothing

    // A cancelled touch is handled like a lifted one: the lines leave the view and the delegate
    // hears of one end.
    v->touchesCancelled({touchAt(91)});
    EXPECT_EQ(v->touchLine()->superlayer(), nullptr);
    EXPECT_EQ(v->touchLineTopLeft()->superlayer(), nullptr);
    EXPECT_EQ(source->ended, 1);
}

// A finger sliding across the graph moves the read-out point over 0.15 s, easing out: halfway
// through it is drawn between the two points, and once there nothing of the change is kept.
TEST(KTGraphView, ReadoutPointEasesToTheNewPointOnScreen) {
    varnel_testing::VirtualTime time;
    auto source = std::make_shared<Source>();
    auto v = graph(source, {1, 3, 2, 5, 4});
    // Red on blue lets a single pixel tell the point from the fill beneath it.
    v->setTouchPointFillColor(graphics::Color::rgb(1, 0, 0));
    v->setCurveFillColor(graphics::Color::rgb(0, 0, 1));
    auto window = std::make_shared<ui::Window>(ui::Rect{0, 0, 130, 60});
    v->setFrame(ui::Rect{10, 5, 100, 50});
    window->addSubview(v);
    auto red = [&](double x, double y) {
        auto p = declarative_testing::pixel(ui::Renderer::render(*window, 1), x, y);
        return p.red > 0.8 && p.green < 0.2 && p.blue < 0.2;
    };
    // From index 1 at (25, 25) to index 4 at (100, 14.5), in the graph's own points.
    window->sendTouch(ui::TouchPhase::began, {10 + 30, 30});
    window->sendTouch(ui::TouchPhase::moved, {10 + 90, 30});
    EXPECT_TRUE(red(10 + 25, 5 + 25));
    time.advance(0.075); // ease-out: three quarters of the way
    // Three quarters of the way from (25, 25) to (100, 14.5) is about (81, 17); the added 10 and 5
    // are the view's offset in the window.
    EXPECT_TRUE(red(10 + 81, 5 + 17)) << "between the two points";
    EXPECT_FALSE(red(10 + 25, 5 + 25));
    EXPECT_FALSE(red(10 + 99, 5 + 14));
    // Brings the total to 0.175 s, past the 0.15 s of the change; running the loop then lets its
    // clean-up happen.
    time.advance(0.1);
    foundation::RunLoop::main().runUntilIdle();
    EXPECT_TRUE(red(10 + 99, 5 + 14));
    EXPECT_EQ(v->touchPoint()->animation(KTGraphView::pathChangeKey), nullptr);
    EXPECT_TRUE(v->valueLine()->animationKeys().empty());
    window->sendTouch(ui::TouchPhase::ended, {10 + 90, 30});
}

TEST(KTGraphView, DelegateWithoutOperationsIsNotCalled) {
    struct Quiet : KTGraphViewDelegate {};
    auto quiet = std::make_shared<Quiet>();
    auto source = std::make_shared<Source>();
    auto v = graph(source, {1, 2});
    // Source stays the data source but is no longer the delegate, so its records stay empty. Quiet
    // declares no operations, so the touches below go by without a call to it.
    v->setDelegate(quiet);
    v->touchesBegan({touchAt(10)});
    v->touchesEnded({touchAt(10)});
    EXPECT_TRUE(source->selected.empty());
    EXPECT_EQ(source->ended, 0);
}
