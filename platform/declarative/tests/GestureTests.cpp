#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/declarative/Shape.hpp"
#include "platform/declarative/Stack.hpp"
#include "platform/declarative/ViewHost.hpp"

using namespace declarative;

namespace {

struct Recorded {
    std::vector<Point> changes;
    std::vector<Point> ends;
    int taps = 0;
};

AnyView area(Recorded& r, double minimumDistance = 10) {
    return ColorView(graphics::Color::black())
        .frame(100, 50)
        .gesture(DragGesture(minimumDistance)
                     .onChanged([&r](const DragGestureValue& v) { r.changes.push_back(v.location); })
                     .onEnded([&r](const DragGestureValue& v) { r.ends.push_back(v.location); }))
        .simultaneousGesture(TapGesture([&r] { ++r.taps; }));
}

} // namespace

TEST(DeclarativeGestures, DragsStartAfterTheMinimumDistanceInLocalCoordinates) {
    Recorded r;
    // The area sits at (50, 25) of a 200 x 100 host.
    ViewHost host(area(r));
    host.layout({200, 100});
    host.touchBegan({60, 30});
    host.touchMoved({65, 30}); // 5 points: not yet a drag
    EXPECT_TRUE(r.changes.empty());
    host.touchMoved({70, 30});
    host.touchMoved({80, 40});
    host.touchEnded({90, 40});
    EXPECT_EQ(r.changes, (std::vector<Point>{{20, 5}, {30, 15}}));
    EXPECT_EQ(r.ends, (std::vector<Point>{{40, 15}}));
    EXPECT_EQ(r.taps, 0);

    host.touchBegan({60, 30});
    host.touchEnded({62, 31});
    EXPECT_EQ(r.taps, 1);
    EXPECT_EQ(r.ends.size(), 1u); // a tap is no drag

    host.touchBegan({10, 10}); // outside the area
    host.touchMoved({100, 60});
    host.touchEnded({100, 60});
    EXPECT_EQ(r.changes.size(), 2u);
}

TEST(DeclarativeGestures, MovedViewsReportInTheirOwnCoordinatesAndCancelEnds) {
    Recorded r;
    ViewHost host(area(r, 0).offset(20, 0));
    host.layout({200, 100});
    host.touchBegan({75, 30});
    host.touchMoved({80, 30});
    host.touchCancelled();
    // Without a minimum distance the drag starts as the finger goes down.
    EXPECT_EQ(r.changes, (std::vector<Point>{{5, 5}, {10, 5}}));
    EXPECT_EQ(r.ends, (std::vector<Point>{{10, 5}}));
}

TEST(DeclarativeGestures, TheInnermostGestureTakesTheTouch) {
    Recorded inner, outer;
    ViewHost host(
        ZStack({area(inner)}).frame(150, 80).gesture(DragGesture(0).onChanged([&](const DragGestureValue& v) {
            outer.changes.push_back(v.location);
        })));
    host.layout({150, 80});
    host.drag({40, 40}, {70, 40});
    EXPECT_FALSE(inner.changes.empty());
    EXPECT_TRUE(outer.changes.empty());
}

// Hit testing for pointers and hosted views: the elements under a point, each after its ancestors
// and after what it is drawn over, with the point in its own coordinates, where they are drawn.
TEST(DeclarativeGestures, ElementsAtAPointComeInDrawingOrderWhereTheyAreDrawn) {
    // The row is 140 wide, centred in 200 x 100: "wide" at (30, 25), "box" laid out at (130, 30)
    // and drawn 10 points further right; "dot" lies over the middle of "wide".
    ViewHost host(HStack(
        VerticalAlignment::center, 0,
        {ZStack({ColorView(graphics::Color::black()).frame(100, 50).accessibilityIdentifier("wide"),
                 ColorView(graphics::Color::white(1)).frame(10, 10).accessibilityIdentifier("dot")}),
         ColorView(graphics::Color::white(1)).frame(40, 40).accessibilityIdentifier("box").offset(10, 0)}));
    host.layout({200, 100});
    auto marked = [&](Point p) {
        std::vector<std::pair<std::string, Point>> out;
        for (const auto& hit : host.elementsAt(p))
            if (const std::string* id = hit.element->accessibilityIdentifier())
                out.push_back({*id, hit.location});
        return out;
    };
    using Marks = std::vector<std::pair<std::string, Point>>;
    EXPECT_EQ(marked({40, 30}), (Marks{{"wide", {10, 5}}}));
    EXPECT_EQ(marked({80, 50}), (Marks{{"wide", {50, 25}}, {"dot", {5, 5}}}));
    EXPECT_EQ(marked({175, 50}), (Marks{{"box", {35, 20}}}));
    EXPECT_EQ(marked({135, 50}), Marks{}); // where "box" is laid out but not drawn

    // Frames of elements found so are their frames in the host.
    for (const auto& hit : host.elementsAt({175, 50}))
        if (hit.element->accessibilityIdentifier()) {
            EXPECT_EQ(host.frame(*hit.element), (Rect{140, 30, 40, 40}));
        }
}
