/*
 * Lays out small view trees at a chosen size and compares the frames of elements found by
 * identifier with rectangles worked out by hand. The helpers build a view of fixed size or one
 * that fills its offer, and read frames in the host's coordinates. A host has to be laid out
 * before its frames are read. Texts depend on the font, so their sizes are only held between
 * bounds.
 */
#include <gtest/gtest.h>

#include "platform/declarative/GeometryReader.hpp"
#include "platform/declarative/Shape.hpp"
#include "platform/declarative/Stack.hpp"
#include "platform/declarative/Text.hpp"
#include "platform/declarative/ViewHost.hpp"

using namespace declarative;

namespace {

// The identifier goes on after the frame, so the frame found under it is w by h.
AnyView box(const char* id, double w, double h) {
    return ColorView(graphics::Color::black()).frame(w, h).accessibilityIdentifier(id);
}
// With no frame of its own the colour takes whatever size it is offered, so its frame shows what
// the container gave it.
AnyView fill(const char* id) {
    return ColorView(graphics::Color::black()).accessibilityIdentifier(id);
}
// A missing identifier fails the test by name and goes on with an empty rectangle, so the optional
// is never read while empty.
Rect frameOf(ViewHost& host, const char* id) {
    auto r = host.frame(id);
    EXPECT_TRUE(r) << id;
    return r.value_or(Rect{});
}

} // namespace

TEST(DeclarativeLayout, RowsGiveFixedViewsTheirSizeAndShareTheRest) {
    ViewHost host(
        HStack(VerticalAlignment::top, 10,
               {box("fixed", 50, 20), fill("a"), Spacer().accessibilityIdentifier("gap"), fill("b")}));
    host.layout({300, 100});
    EXPECT_EQ(frameOf(host, "fixed"), (Rect{0, 0, 50, 20}));
    // 300 - 50 - 3 gaps of 10 = 220: the spacer keeps its least length (8), the others share.
    EXPECT_NEAR(frameOf(host, "a").width(), 106, 1e-9);
    // The others get (220 - 8) / 2 = 106 each: "a" runs from 60 to 166, the gap from 176 to 184
    // and "b" from 194 to 300.
    EXPECT_NEAR(frameOf(host, "gap").width(), 8, 1e-9);
    EXPECT_NEAR(frameOf(host, "b").maxX(), 300, 1e-9);
    EXPECT_EQ(frameOf(host, "gap").height(), 0); // a spacer takes no height in a row

    // A text keeps its one line beside a spacer; the spacer takes the rest.
    ViewHost row(HStack({Text::verbatim("Pie chart").accessibilityIdentifier("title"),
                         Spacer().accessibilityIdentifier("gap"), box("icon", 20, 20)}));
    row.layout({150, 40});
    EXPECT_LT(frameOf(row, "title").height(), 30);
    EXPECT_NEAR(frameOf(row, "icon").maxX(), 150, 1e-9);
    // More than the least length of 8, so the spacer did stretch.
    EXPECT_GT(frameOf(row, "gap").width(), 8);
}

// The first column is 100 x 20 in a host of 200 x 100, so it starts at ((200 - 100) / 2, (100 -
// 20) / 2) = (50, 40), and both rows share that left edge.
TEST(DeclarativeLayout, ColumnsAlignAcrossAndCentreInTheHost) {
    ViewHost host(VStack(HorizontalAlignment::leading, 0, {box("wide", 100, 10), box("narrow", 40, 10)}));
    host.layout({200, 100});
    EXPECT_EQ(frameOf(host, "wide"), (Rect{50, 40, 100, 10}));
    EXPECT_EQ(frameOf(host, "narrow"), (Rect{50, 50, 40, 10}));

    ViewHost trailing(
        VStack(HorizontalAlignment::trailing, 5, {box("wide", 100, 10), box("narrow", 40, 10)}));
    // The host is exactly as large as the column (10 + 5 + 10 = 25 high), so centring adds
    // nothing: "narrow" starts at 100 - 40 = 60 and 10 + 5 = 15.
    trailing.layout({100, 25});
    EXPECT_EQ(frameOf(trailing, "narrow"), (Rect{60, 15, 40, 10}));
}

TEST(DeclarativeLayout, FramesPaddingAndLayers) {
    ViewHost host(ZStack(Alignment::bottom(), {box("under", 80, 60), fill("over").frame(20, 10)})
                      .padding(graphics::EdgeInsets{10, 5, 0, 5})
                      .accessibilityIdentifier("padded"));
    // The padding makes 80 x 60 into 90 x 70, which fills the host. "over" is centred at the
    // bottom of the layers: x = 5 + (80 - 20) / 2 = 35, y = 10 + 60 - 10 = 60.
    host.layout({90, 70});
    EXPECT_EQ(frameOf(host, "padded"), (Rect{0, 0, 90, 70}));
    EXPECT_EQ(frameOf(host, "under"), (Rect{5, 10, 80, 60}));
    EXPECT_EQ(frameOf(host, "over"), (Rect{35, 60, 20, 10}));

    // Fixed frames place their content by alignment; the background takes the content's size.
    ViewHost framed(box("inner", 10, 10)
                        .frame(40, 40, Alignment::topLeading())
                        .background(fill("back"))
                        .accessibilityIdentifier("outer"));
    framed.layout({40, 40});
    EXPECT_EQ(frameOf(framed, "inner"), (Rect{0, 0, 10, 10}));
    // The background was added after the frame, so its content is the 40 x 40 frame and not the
    // box of 10 within.
    EXPECT_EQ(frameOf(framed, "back"), (Rect{0, 0, 40, 40}));
}

TEST(DeclarativeLayout, FlexibleFramesStayWithinTheirBounds) {
    struct Case {
        FlexibleFrame bounds;
        Size offered;
        Size expected;
    };
    // Each side is the offer held between minimum and maximum: 400 stays 400 under an infinite
    // maximum, while 200 is raised to 360. The last case sets only a maximum width, so its height
    // is the 30 offered.
    for (const auto& c : std::vector<Case>{
             // Exact size on one side, as wide as offered up to a maximum on the other.
             {{.minWidth = 180, .maxWidth = 180, .minHeight = 120, .maxHeight = 120}, {400, 300}, {180, 120}},
             {{.minWidth = 360, .maxWidth = infinity, .minHeight = 120, .maxHeight = 120},
              {400, 300},
              {400, 120}},
             {{.minWidth = 360, .maxWidth = infinity, .minHeight = 120, .maxHeight = 120},
              {200, 300},
              {360, 120}},
             {{.maxWidth = 50}, {400, 30}, {50, 30}},
         }) {
        ViewHost host(fill("f").frame(c.bounds).accessibilityIdentifier("frame"));
        host.layout(c.offered);
        // Only the size is compared; where a frame wider than its host ends up is left open.
        EXPECT_EQ(frameOf(host, "frame").size, c.expected);
    }
}

TEST(DeclarativeLayout, OffsetsMoveDrawingNotLayout) {
    ViewHost host(
        VStack(HorizontalAlignment::leading, 0, {box("moved", 10, 10).offset(5, -3), box("next", 10, 10)}));
    // The host has just the column's size, so the frames show the offset alone: "next" stays at y
    // = 10, as if "moved" were still at (0, 0).
    host.layout({10, 20});
    EXPECT_EQ(frameOf(host, "moved"), (Rect{5, -3, 10, 10}));
    EXPECT_EQ(frameOf(host, "next"), (Rect{0, 10, 10, 10}));
}

TEST(DeclarativeLayout, GeometryReadersTakeTheOfferAndBuildFromIt) {
    // Declared before the host because the reader's closure writes to it by reference.
    Size seen;
    ViewHost host(VStack(HorizontalAlignment::center, 0,
                         {box("top", 30, 20), GeometryReader([&](const GeometryProxy& g) {
                              seen = g.size;
                              return box("content", g.size.width / 2, 5);
                          })}));
    host.layout({100, 120});
    // The fixed box takes 20 of the 120 points in height, which leaves 100 x 100 for the reader.
    EXPECT_EQ(seen, (Size{100, 100}));
    // Half the reader's width is 50. Centred in the reader, the content would start at (25, 67.5)
    // instead.
    EXPECT_EQ(frameOf(host, "content"), (Rect{0, 20, 50, 5})); // top-leading in the reader
}

TEST(DeclarativeLayout, TextTakesWhatItNeedsAndWrapsToTheOffer) {
    ViewHost host(VStack(
        HorizontalAlignment::leading, 0,
        {Text::verbatim("Rates").accessibilityIdentifier("short"),
         Text::verbatim("A longer text that cannot fit on one line").accessibilityIdentifier("long")}));
    host.layout({120, 400});
    Rect shortText = frameOf(host, "short"), longText = frameOf(host, "long");
    EXPECT_GT(shortText.width(), 20);
    EXPECT_LT(shortText.width(), 80);
    EXPECT_LE(longText.width(), 120);
    // Measured against the one-line text, so no line height has to be known: one line would give a
    // ratio of about 1, two about 2.
    EXPECT_GT(longText.height(), 1.5 * shortText.height());
}
