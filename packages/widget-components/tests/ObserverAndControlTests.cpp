// The observers, the scroll indicator, the long-press button, the blur host, the map component
// and the voice-shortcut coordinators, on the virtual clock.
#include <gtest/gtest.h>

#include "packages/widget-components/BlurryVibrantView_.hpp"
#include "packages/widget-components/KTAddVoiceShortcutCoordinator.hpp"
#include "packages/widget-components/KTEditVoiceShortcutCoordinator.hpp"
#include "packages/widget-components/KTLongPressButton.hpp"
#include "packages/widget-components/KTMapView.hpp"
#include "packages/widget-components/KTScrollIndicator.hpp"
#include "packages/widget-components/KTTestInternetStatus.hpp"
#include "packages/widget-components/OrientationInfo.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/testing/Testing.hpp"

using device::DeviceOrientation;
using Orientation = OrientationInfo::Orientation;

// The observer maps the device's orientation to portrait or landscape on each change. Both
// landscape sides give landscape and upside down gives portrait, while flat or unknown positions
// leave the stored value alone.
TEST(OrientationInfoTest, FaceUpAndDownKeepTheLastOrientation) {
    device::CurrentDevice device;
    device.setOrientation(DeviceOrientation::faceUp);
    OrientationInfo info(device);
    EXPECT_EQ(info.orientation(), Orientation::portrait) << "face up starts as portrait";
    std::vector<Orientation> announced;
    auto token = info.observeOrientation([&](Orientation o) { announced.push_back(o); });
    // Left then right maps to landscape twice, so an observer must accept being told a value it
    // already has.
    for (auto o : {DeviceOrientation::landscapeLeft, DeviceOrientation::landscapeRight,
                   DeviceOrientation::faceDown, DeviceOrientation::unknown})
        device.setOrientation(o);
    EXPECT_EQ(info.orientation(), Orientation::landscape);
    EXPECT_EQ(announced, (std::vector<Orientation>{Orientation::landscape, Orientation::landscape}))
        << "two landscape changes announce twice; face down and unknown announce nothing";
    device.setOrientation(DeviceOrientation::portraitUpsideDown);
    EXPECT_EQ(info.orientation(), Orientation::portrait);
    // Another sender's notification changes nothing.
    device::CurrentDevice other;
    // The observed device is upside down while this one turns to landscape, so a handler that
    // ignored the sender would switch `info` to landscape and fail the next check.
    other.setOrientation(DeviceOrientation::landscapeLeft);
    EXPECT_EQ(info.orientation(), Orientation::portrait);
}

// The monitor is satisfied from the start, yet both getters say false until work on the main run
// loop has carried the status over. Code that reads the status right after `make` sees it as not
// connected.
TEST(KTTestInternetStatusTest, ConnectedOnlyAfterTheMainQueueRuns) {
    varnel_testing::VirtualTime time;
    auto monitor = std::make_shared<network::ManualPathMonitor>(network::PathStatus::satisfied);
    auto status = KTTestInternetStatus::make(monitor);
    EXPECT_FALSE(status->connected());
    EXPECT_FALSE(status->isConnected());
    ASSERT_TRUE(foundation::RunLoop::main().runUntil([&] { return status->connected(); }, 10));
    EXPECT_TRUE(status->isConnected());
    // A path that still needs a connection is not connected; it is read again on the timer.
    monitor->setStatus(network::PathStatus::requiresConnection);
    // Moving the clock makes the timer due, but the main run loop must still turn before the new
    // value shows, as it had to for the first one.
    time.advance(5);
    ASSERT_TRUE(foundation::RunLoop::main().runUntil([&] { return !status->connected(); }, 10));
    EXPECT_FALSE(status->isConnected());
}

TEST(KTScrollIndicatorTest, PercentFormulas) {
    // With no insets the range is content height less viewport height, 1000 - 200 = 800, so an
    // offset of 800 is the very end and gives 1.
    ScrollMetrics end{800, 0, 0, 0, 0, 1000, 200};
    EXPECT_DOUBLE_EQ(KTScrollIndicator::scrollingPercent(end), 1);
    EXPECT_DOUBLE_EQ(KTScrollIndicator::thumbOffset(1), 185);
    // A pull past the top gives -40 / 800 = -0.05, so whoever draws from this value has to expect
    // numbers outside 0 to 1.
    ScrollMetrics pulled{-40, 0, 0, 0, 0, 1000, 200};
    EXPECT_LT(KTScrollIndicator::scrollingPercent(pulled), 0) << "not clamped";
    // The 20 and 30 count only in scrollingPercent: (100 + 20) / (1000 + 20 + 30 - 200) = 120 /
    // 850. draggingPercent leaves them out: 100 / (1000 - 200).
    ScrollMetrics adjusted{100, 0, 0, 20, 30, 1000, 200};
    EXPECT_DOUBLE_EQ(KTScrollIndicator::scrollingPercent(adjusted), 120.0 / 850);
    EXPECT_DOUBLE_EQ(KTScrollIndicator::draggingPercent(adjusted), 100.0 / 800);
    // Content of 100 in a viewport of 200 makes the range -100, which is no length to scroll
    // through, so the result is 0.
    EXPECT_EQ(KTScrollIndicator::scrollingPercent({0, 0, 0, 0, 0, 100, 200}), 0) << "nothing to scroll";
}

// Two opacities are at work: the bound value jumps to its target, while presentedOpacity follows
// the delay and the fade on the clock. A check of one says nothing about the other.
TEST(KTScrollIndicatorTest, ShowsOnDragAndFadesOnTheClock) {
    varnel_testing::VirtualTime time;
    declarative::State<double> percent{0}, opacity{0}, offset{0};
    declarative::State<bool> force{true};
    KTScrollIndicator indicator(percent.binding(), opacity.binding(), offset.binding(), force.binding());
    EXPECT_EQ(indicator.presentedOpacity(), 0);
    // The start of a drag already publishes the position, 400 / 800 = 0.5, before any scroll
    // callback arrives.
    indicator.scrollViewWillBeginDragging({400, 0, 0, 0, 0, 1000, 200});
    EXPECT_EQ(indicator.presentedOpacity(), 1);
    EXPECT_FALSE(force.get()) << "a drag stops forced content updates";
    EXPECT_DOUBLE_EQ(percent.get(), 0.5);
    // The published offset includes the fourth metric, 410 + 8 = 418, so it counts from the inset
    // top.
    indicator.scrollViewDidScroll({410, 0, 0, 8, 0, 1000, 200});
    EXPECT_EQ(offset.get(), 418);
    indicator.scrollViewDidEndDragging(false);
    EXPECT_EQ(opacity.get(), 0) << "the value is set at once";
    time.advance(0.59);
    EXPECT_EQ(indicator.presentedOpacity(), 1) << "drawn until the delay ends";
    // 0.59 + 0.11 = 0.7 falls inside the fade, and another 0.2 reaches 0.9, past its end. The
    // checks bracket the fade and leave its exact curve open.
    time.advance(0.11);
    EXPECT_GT(indicator.presentedOpacity(), 0);
    EXPECT_LT(indicator.presentedOpacity(), 1);
    time.advance(0.2);
    EXPECT_EQ(indicator.presentedOpacity(), 0);

    indicator.scrollViewWillBeginDragging({0, 0, 0, 0, 0, 1000, 200});
    indicator.scrollViewDidEndDragging(true);
    EXPECT_EQ(indicator.presentedOpacity(), 1) << "momentum keeps it shown";
    // The fade waits for this call when momentum follows the drag, and its delay is longer: still
    // fully drawn at 1.59, where the fade after a plain drag was over by 0.9.
    indicator.scrollViewDidEndDecelerating();
    time.advance(1.59);
    EXPECT_EQ(indicator.presentedOpacity(), 1);
    time.advance(0.3);
    EXPECT_EQ(indicator.presentedOpacity(), 0);
}

// A touch arrives as pressingChanged(true), pressingChanged(false), then tapped(). The long action
// runs from the timer while the press is still held; the tap action runs from tapped().
TEST(KTLongPressButtonTest, TheTimerDecidesBetweenTapAndLongPress) {
    varnel_testing::VirtualTime time;
    std::vector<std::string> ran;
    KTLongPressButton button(
        0.3, 10, [&] { ran.push_back("tap"); }, [&] { ran.push_back("long"); }, declarative::AnyView());
    button.pressingChanged(true);
    time.advance(0.29);
    button.pressingChanged(false);
    button.tapped();
    EXPECT_EQ(ran, (std::vector<std::string>{"tap"})) << "released before the duration";
    ran.clear();
    button.pressingChanged(true);
    time.advance(0.3);
    EXPECT_EQ(ran, (std::vector<std::string>{"long"}));
    // The release and the tap still arrive after the long action ran, so the button has to
    // remember that it ran. It must forget this by the next press, or the quick tap below would be
    // swallowed too.
    button.pressingChanged(false);
    button.tapped();
    EXPECT_EQ(ran, (std::vector<std::string>{"long"})) << "the tap ending a long press runs nothing";
    button.pressingChanged(true);
    button.pressingChanged(false);
    button.tapped();
    EXPECT_EQ(ran, (std::vector<std::string>{"long", "tap"}));
    // NaN fails every ordered comparison, so a plain test for less than zero would let it through
    // as a duration.
    for (double bad : {-1.0, std::nan("")})
        EXPECT_EQ(KTLongPressButton(bad, 10, {}, {}, declarative::AnyView()).minimumDuration(), 0);
}

// Effects are compared by pointer: the same pointer means that nothing was rebuilt.
TEST(BlurryVibrantViewTest, EffectsRebuildOnlyWhereTheirStyleChanged) {
    auto host = BlurryVibrantView_::make();
    auto blur = host->blurEffect();
    auto vibrancy = host->vibrancyEffect();
    host->setBlurEffectStyle(BlurryVibrantView_::BlurStyle::regular);
    host->setVibrancyEffectStyle(BlurryVibrantView_::VibrancyStyle::label);
    EXPECT_EQ(host->blurEffect(), blur) << "equal values change nothing";
    EXPECT_EQ(host->vibrancyEffect(), vibrancy);
    host->setVibrancyEffectStyle(BlurryVibrantView_::VibrancyStyle::fill);
    EXPECT_EQ(host->blurEffect(), blur);
    EXPECT_NE(host->vibrancyEffect(), vibrancy);
    // A vibrancy effect refers to the blur effect it was made from, so a new blur style must reach
    // it as well. Otherwise the fill style would stay paired with the regular material.
    host->setBlurEffectStyle(BlurryVibrantView_::BlurStyle::dark);
    EXPECT_NE(host->blurEffect(), blur);
    EXPECT_EQ(host->vibrancyEffect()->blur, host->blurEffect()) << "made from the very blur effect";
    // The vibrancy view draws with both: the dark material's fill colour.
    EXPECT_EQ(host->vibrancyView()->vibrantContentColor(),
              ui::VisualEffectView::vibrancyColor(BlurryVibrantView_::BlurStyle::dark,
                                                  BlurryVibrantView_::VibrancyStyle::fill,
                                                  ui::UserInterfaceStyle::light));
    auto content = std::make_shared<ui::View>();
    // Setting the same view twice must leave it attached; removing the old view after adding the
    // new one would detach it.
    host->setHostingView(content);
    host->setHostingView(content);
    EXPECT_EQ(content->superview(), host->vibrancyView()->contentView());
    host->setFrame({0, 0, 120, 80});
    host->layoutSubviews();
    EXPECT_EQ(content->frame(), (ui::Rect{0, 0, 120, 80}));
    EXPECT_EQ(host->blurView()->frame(), (ui::Rect{0, 0, 120, 80}));
    host->setHostingView(nullptr);
    EXPECT_EQ(content->superview(), nullptr);
}

// `configure` is not idempotent: each call with a region appends an annotation, so two calls on
// one map state leave two.
TEST(KTMapViewTest, EachConfigurationWithARegionAddsAnAnnotationAndShowsTheSameBox) {
    MapViewState map;
    map.frameHeight = 280;
    KTMapView view{MKMapType::satellite, MKCoordinateRegion{{48.2, 16.37}, 3, 3}, true,
                   MKUserTrackingMode::follow};
    view.configure(map);
    view.configure(map);
    ASSERT_EQ(map.annotations.size(), 2u);
    EXPECT_EQ(map.annotations[1].title, "Current");
    EXPECT_EQ(map.paddingBottom, 200);
    // Only the centre goes in. The region's span of 3 degrees is dropped for a box 0.004 degrees
    // of longitude wide.
    MKMapRect box = KTMapView::visibleRect({48.2, 16.37});
    EXPECT_NEAR(map.visibleMapRect->width, box.width, 1e-9);
    EXPECT_NEAR(box.width, 0.004 / 360 * kMapWorldSize, 1e-3) << "any span shows the same box";
    EXPECT_GT(box.height, box.width) << "north of the equator a degree of latitude is longer";
    MapViewState plain;
    // Without a region there is no centre to mark or frame, so the annotations and the visible box
    // stay unset.
    KTMapView{MKMapType::standard, std::nullopt, false, MKUserTrackingMode::none}.configure(plain);
    EXPECT_TRUE(plain.annotations.empty());
    EXPECT_FALSE(plain.visibleMapRect);
}

// Each finish writes `added` anew, so a later failure turns true back to false, and an error
// outweighs a shortcut that came with it.
TEST(VoiceShortcutTest, AddedOnlyWhenAShortcutCameBackWithoutAnError) {
    declarative::State<bool> added{false};
    int dismissed = 0;
    auto dismiss = [&] { ++dismissed; };
    // One closure serves as both callbacks, so a call that runs both adds 2: four calls here make
    // 8, and two on the edit coordinator make 12.
    KTAddVoiceShortcutCoordinator add(added.binding(), dismiss, dismiss);
    add.addVoiceShortcutViewControllerDidFinish(VoiceShortcut{"1", "rates"}, std::nullopt);
    EXPECT_TRUE(added.get());
    add.addVoiceShortcutViewControllerDidFinish(std::nullopt, std::string("failed"));
    EXPECT_FALSE(added.get());
    add.addVoiceShortcutViewControllerDidFinish(VoiceShortcut{"1", "rates"}, std::string("failed"));
    EXPECT_FALSE(added.get());
    // `added` is already false here, so this shows that a cancel does not set it, not that it
    // would clear it.
    add.addVoiceShortcutViewControllerDidCancel();
    EXPECT_FALSE(added.get());
    EXPECT_EQ(dismissed, 8);
    KTEditVoiceShortcutCoordinator edit(dismiss, dismiss);
    edit.editVoiceShortcutViewControllerDidDelete("1");
    edit.editVoiceShortcutViewControllerDidCancel();
    EXPECT_EQ(dismissed, 12);
}
