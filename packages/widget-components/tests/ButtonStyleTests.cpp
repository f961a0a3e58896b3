// Button styles: where the label sits in the styled box, and the clip radius by system version.
#include <gtest/gtest.h>

#include "packages/widget-components/KTBigButtonStyle.hpp"
#include "packages/widget-components/KTSmallButtonStyle.hpp"
#include "packages/widget-components/KTWatchButtonStyle.hpp"
#include "platform/declarative/Shape.hpp"
#include "platform/declarative/ViewHost.hpp"
#include "platform/foundation/ProcessInfo.hpp"

using namespace declarative;

namespace {

// The label's insets inside the styled box: top, left, bottom, right.
graphics::EdgeInsets insets(const AnyView& styled) {
    // Both frames come from one layout, so they share the host's coordinates and can be
    // subtracted. The lookups are dereferenced unchecked: the identifiers "box" and "label" must
    // both be in the tree.
    ViewHost host(styled.accessibilityIdentifier("box"));
    host.layout({300, 300});
    Rect box = *host.frame("box"), label = *host.frame("label");
    // Bottom and right subtract the label from the box, so all four insets are positive inwards.
    return {label.minY() - box.minY(), label.minX() - box.minX(), box.maxY() - label.maxY(),
            box.maxX() - label.maxX()};
}

// The identifier goes on after the frame, so it names the 40 by 20 box.
AnyView label() {
    return ColorView(graphics::Color::black()).frame(40, 20).accessibilityIdentifier("label");
}

} // namespace

TEST(ButtonStyleTest, PaddingsPlaceTheLabel) {
    graphics::Color c = graphics::Color::white(0.5);
    // One colour serves for all parts because only geometry is compared here.
    EXPECT_EQ(insets(KTWatchButtonStyle{c, c, c}.makeBody({label(), false})),
              (graphics::EdgeInsets{7, 14, 7, 14}));
    // Top and bottom differ (15 and 18), so swapping them would fail.
    EXPECT_EQ(insets(KTBigButtonStyle{c, c, c}.makeBody({label(), true})),
              (graphics::EdgeInsets{15, 14, 18, 14}));
    EXPECT_EQ(insets(KTSmallButtonStyle{c, Font::body(), 4}.makeBody({label(), false})),
              (graphics::EdgeInsets{4, 6, 4, 6}));
}

TEST(ButtonStyleTest, SmallStylesClipAtSixteenFromSixteenPointFourOn) {
    for (auto [version, radius] : {std::pair{foundation::OperatingSystemVersion{16, 3, 0}, 8.0},
                                   std::pair{foundation::OperatingSystemVersion{16, 4, 0}, 16.0}}) {
        // The override is local to the loop body, so each version stands only while its own radius
        // is read.
        foundation::Shared<foundation::ProcessInfo>::Override os(
            std::make_shared<foundation::ProcessInfo>(version));
        EXPECT_EQ(KTSmallButtonStyle::cornerRadius(), radius);
    }
}
