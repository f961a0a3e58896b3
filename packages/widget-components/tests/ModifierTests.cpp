// The version gates, the conditional, redaction, hiding and measuring modifiers and the layout
// ones, seen through a host's layout.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>

#include "packages/widget-components/Backport.hpp"
#include "packages/widget-components/ViewOperations.hpp"
#include "platform/declarative/Shape.hpp"
#include "platform/declarative/Stack.hpp"
#include "platform/declarative/ViewHost.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/testing/Testing.hpp"

using namespace declarative;

namespace {

// The identifier is applied outside the frame, so a host reports exactly `w` by `h` for it.
AnyView box(double w, double h, std::string id) {
    return ColorView(graphics::Color::rgb(1, 0, 0)).frame(w, h).accessibilityIdentifier(std::move(id));
}

// The coverage of a pixel of an image drawn at one pixel a point.
double alphaAt(const graphics::Image& image, int x, int y) {
    // Drawing still pending in Cairo must reach the memory before the pixels are read.
    cairo_surface_t* s = image.surface();
    cairo_surface_flush(s);
    auto* row = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(s) +
                                                       y * cairo_image_surface_get_stride(s));
    // Alpha is the top byte of the 32-bit pixel; 255 becomes 1.
    return (row[x] >> 24) / 255.0;
}

// Sets the system version for as long as the object lives. Keep it in a named local: a temporary
// would end the override at the end of its own statement.
struct OnVersion {
    explicit OnVersion(foundation::OperatingSystemVersion v)
        : override_(std::make_shared<foundation::ProcessInfo>(v)) {}
    foundation::Shared<foundation::ProcessInfo>::Override override_;
};

} // namespace

TEST(BackportTest, EachMemberTakesItsBranchFromItsGateOn) {
    struct Row {
        foundation::OperatingSystemVersion version;
        bool at160, at164, at170;
    };
    // The versions sit on and just below the gates. 16.3.9 must still count as below 16.4,
    // whatever its patch number.
    for (Row row : {Row{{16, 0, 0}, true, false, false}, Row{{16, 3, 9}, true, false, false},
                    Row{{16, 4, 0}, true, true, false}, Row{{17, 0, 0}, true, true, true}}) {
        // Declared before the backport and its calls, so each gate reads this row's version.
        OnVersion os(row.version);
        SCOPED_TRACE(row.version.minorVersion);
        Backport b(box(10, 10, "content"));
        // This member has no gate and reports a change on each version of the table.
        EXPECT_TRUE(b.monospacedDigit().modified);
        EXPECT_EQ(b.scrollContentBackgroundHidden().modified, row.at160);
        // `modified` tells which branch was taken, not whether anything looks different: it is set
        // even when no weight is given.
        EXPECT_EQ(b.fontWeight(std::nullopt).modified, row.at160);
        EXPECT_EQ(b.presentationCornerRadius(12).modified, row.at164);
        EXPECT_EQ(b.presentationBackground(Material::thin).modified, row.at164);
        EXPECT_EQ(b.listSectionSpacing(4).modified, row.at170);
        EXPECT_EQ(b.widgetCurvesContent().modified, row.at170);
        // Counts runs of the builder, since `modified` alone would not show a background that was
        // built and then thrown away.
        int built = 0;
        auto gated = b.containerBackground([&] {
            ++built;
            return AnyView(ColorView(graphics::Color::black()));
        });
        EXPECT_EQ(gated.modified, row.at170);
        EXPECT_EQ(built, row.at170 ? 1 : 0) << "the builder runs only at or above the gate";
        Environment env;
        env.widgetContentMargins = {3, 4, 5, 6};
        // From 17 on the environment's margins are passed through; below that a fixed 11 on each
        // side stands in, whatever the environment holds.
        graphics::EdgeInsets expected =
            row.at170 ? graphics::EdgeInsets{3, 4, 5, 6} : graphics::EdgeInsets{11, 11, 11, 11};
        EXPECT_EQ(Backport::widgetContentMargins(env), expected);
    }
}

TEST(BackportTest, ContainerBackgroundShowsOnlyWhileTheContainerIsShown) {
    // No version is overridden here, so the test relies on the default one being at or above the
    // gate of 17; below it there would be no background to find.
    AnyView view = backport(box(20, 20, "content")).containerBackground([] {
        return ColorView(graphics::Color::black()).accessibilityIdentifier("background");
    });
    // `shown` keeps the default environment, in which the container background is on. The flag is
    // the only difference between the two hosts.
    Environment shown, hidden;
    hidden.showsWidgetContainerBackground = false;
    ViewHost withBackground(view, shown), without(view, hidden);
    withBackground.layout({20, 20});
    without.layout({20, 20});
    EXPECT_TRUE(withBackground.frame("background"));
    EXPECT_FALSE(without.frame("background"));
}

TEST(ConditionalTest, AFalseConditionNeverMakesTheChange) {
    int calls = 0;
    ViewTransform change = [&](AnyView v) {
        // The transform captures `calls` by reference, so the counter has to outlive the hosts
        // that may run it.
        ++calls;
        return v.accessibilityIdentifier("changed");
    };
    ViewHost no(onCondition(box(5, 5, "plain"), false, change));
    // The layout comes before the count is read, so a change made only while laying out would be
    // caught too.
    no.layout({10, 10});
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(no.frame("plain"));
    EXPECT_FALSE(no.frame("changed"));
    ViewHost yes(onCondition(box(5, 5, "plain"), true, change));
    yes.layout({10, 10});
    // Exactly one call: building the view and laying it out once must not run the transform twice.
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(yes.frame("changed"));
}

TEST(ConditionalTest, RedactionOfAnyReasonAppliesTheChange) {
    for (auto [reasons, changed] :
         {std::pair{RedactionReasons::none, false}, std::pair{RedactionReasons::placeholder, true},
          std::pair{RedactionReasons::privacy, true}}) {
        Environment env;
        env.redactionReasons = reasons;
        // The environment has to be given to the host, because the reasons are looked up there and
        // not on the view.
        ViewHost host(
            whenRedacted(box(5, 5, "plain"), [](AnyView v) { return v.accessibilityIdentifier("redacted"); }),
            env);
        host.layout({10, 10});
        EXPECT_EQ(host.frame("redacted").has_value(), changed);
    }
}

TEST(LayoutModifierTest, HiddenKeepsItsPlaceUnlessRemoved) {
    auto columnHeight = [](bool hidden, bool remove) {
        // The fixed size keeps the column at its content's height instead of the 100 offered, and
        // zero spacing adds no gap. The height therefore tells whether "a" still has its place: 10
        // + 10 = 20 with it, 10 without.
        ViewHost host(VStack(HorizontalAlignment::center, 0,
                             {isHidden(box(10, 10, "a"), hidden, remove), box(10, 10, "b")})
                          .fixedSize()
                          .accessibilityIdentifier("column"));
        host.layout({100, 100});
        return host.frame("column")->size.height;
    };
    EXPECT_EQ(columnHeight(false, true), 20) << "not hidden: remove changes nothing";
    EXPECT_EQ(columnHeight(true, false), 20) << "hidden keeps its space";
    EXPECT_EQ(columnHeight(true, true), 10) << "removed: the column is only b";
}

TEST(LayoutModifierTest, CapturedSizeArrivesOnlyAfterTheMainQueueRuns) {
    varnel_testing::VirtualTime time;
    // The start value is neither empty nor the measured size, so an early write of either would be
    // noticed.
    State<Size> size{Size{1, 1}};
    ViewHost host(captureSize(box(30, 20, "box"), size.binding()));
    host.layout({100, 100});
    EXPECT_EQ(size.get(), (Size{1, 1})) << "not written during the layout";
    // The write waits on the main queue, and running the loop until idle delivers it.
    foundation::RunLoop::main().runUntilIdle();
    EXPECT_EQ(size.get(), (Size{30, 20}));
}

TEST(LayoutModifierTest, RotatedFrameIsTheWholeBoundsOfTheTurnedContent) {
    varnel_testing::VirtualTime time;
    struct Row {
        Size content;
        double degrees;
        Size frame;
    };
    // The bounds are rounded outwards on both sides of the centre. A width of 10.5 spans -5.25 to
    // 5.25, which grows to -6 to 6, so 12 and not 11. A square of 10 at 45 degrees is 14.14 wide,
    // or 7.07 each way, which becomes 8 + 8 = 16. A quarter turn swaps 20 by 10 into 10 by 20.
    for (Row row : {Row{{10.5, 10}, 0, {12, 10}}, Row{{10, 10}, 45, {16, 16}}, Row{{20, 10}, 90, {10, 20}}}) {
        ViewHost host(
            rotated(box(row.content.width, row.content.height, "inner"), Angle::degrees(row.degrees))
                .accessibilityIdentifier("rotated"));
        // The frame depends on a measured size that arrives later, so it takes two layouts. The
        // first measures, the main queue delivers the size, and the second uses it. Without the
        // run between them the frame would still be empty.
        host.layout({200, 200});
        EXPECT_EQ(host.frame("rotated")->size, (Size{0, 0})) << "empty until measured";
        foundation::RunLoop::main().runUntilIdle();
        host.layout({200, 200});
        EXPECT_EQ(host.frame("rotated")->size, row.frame) << row.degrees;
    }
}

TEST(LayoutModifierTest, RatioFitsABoxOfThatRatio) {
    // The width is the limit here: 300 / 2 gives a height of 150, which fits the 300 offered.
    ViewHost host(ratio(ColorView(graphics::Color::black()), 2).accessibilityIdentifier("box"));
    host.layout({300, 300});
    EXPECT_EQ(host.frame("box")->size, (Size{300, 150}));
}

TEST(LayoutModifierTest, ReverseMaskCutsTheShapeOut) {
    // The 10 by 10 shape is centred in a picture of 30 by 30 and covers 10 to 20 both ways. Pixel
    // (15, 15) is inside the hole and (2, 2) well outside.
    AnyView view = reverseMask(ColorView(graphics::Color::rgb(1, 0, 0)), Alignment::center(),
                               ColorView(graphics::Color::black()).frame(10, 10));
    ViewHost host(view);
    graphics::Image image = host.render({30, 30});
    EXPECT_GT(alphaAt(image, 2, 2), 0.99);
    EXPECT_LT(alphaAt(image, 15, 15), 0.01) << "the centre is cut out";
}

TEST(LayoutModifierTest, PlatformOperationsApplyOnlyTheirOwnPlatform) {
    // The returned views are dropped and nothing is laid out, so the count shows that iOS runs its
    // transform during the call itself.
    int calls = 0;
    ViewTransform t = [&](AnyView v) {
        ++calls;
        return v;
    };
    watchOS(box(1, 1, "a"), t);
    tvOS(box(1, 1, "a"), t);
    macOS(box(1, 1, "a"), t);
    EXPECT_EQ(calls, 0);
    iOS(box(1, 1, "a"), t);
    EXPECT_EQ(calls, 1);
}

TEST(WidgetEnvironmentTest, LinkAndAccentMarkingFollowTheTree) {
    AnyView view = VStack({box(10, 10, "a").widgetURL("quondel://chartPage/"),
                           box(10, 10, "b").widgetURL("quondel://forexPage/")});
    // Both children carry a link and the host reports a single one, so the order in the stack
    // decides.
    ViewHost host(view);
    host.layout({40, 40});
    EXPECT_EQ(host.widgetURL(), "quondel://chartPage/") << "the first link of the tree";
    EXPECT_FALSE(ViewHost(box(5, 5, "plain")).widgetURL());

    // Red content marked accentable draws in the accent colour only in the accented mode.
    auto centre = [](WidgetRenderingMode mode) {
        Environment env;
        env.widgetRenderingMode = mode;
        // The accent colour is set in both modes, so only the mode can make the difference.
        env.widgetAccentColor = graphics::Color::rgb(0, 0, 1);
        ViewHost h(ColorView(graphics::Color::rgb(1, 0, 0)).widgetAccentable(), env);
        graphics::Image image = h.render({4, 4});
        cairo_surface_t* s = image.surface();
        cairo_surface_flush(s);
        // The colour fills the whole picture, so its first pixel stands for all of it. The mask
        // drops alpha and leaves red, green and blue.
        return *reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(s)) & 0xFFFFFF;
    };
    EXPECT_EQ(centre(WidgetRenderingMode::fullColor), 0xFF0000u);
    EXPECT_EQ(centre(WidgetRenderingMode::accented), 0x0000FFu);
}
