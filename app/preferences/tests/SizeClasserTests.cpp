/*
 * Checks how an idiom, a screen size and a window size are turned into a set of layout flags,
 * compared mostly as raw sums. A phone gets its base from the screen alone. A pad starts from 17
 * in portrait or 34 in landscape and, unless the window fills the screen, adds one split flag:
 * 256, 512 or 1024. Later tests take the same sizes from the key window and current device, then
 * cover the set operations and the cached screen values.
 */
#include <gtest/gtest.h>

#include "app/preferences/SizeClasser.hpp"
#include "platform/device/DeviceProfile.hpp"
#include "platform/ui/Application.hpp"
#include "platform/ui/Window.hpp"

using graphics::Size;
using Idiom = ui::UserInterfaceIdiom;

namespace {

// Folds a missing class into -1, which no sum of flags here can equal, so the tests can compare
// plain integers.
int classOf(Idiom idiom, Size screen, Size window) {
    auto c = SizeClasser::classify(idiom, screen, window);
    return c ? c->rawValue() : -1;
}

} // namespace

TEST(SizeClasser, Phone) {
    EXPECT_EQ(classOf(Idiom::phone, {390, 844}, {390, 844}), 5);
    EXPECT_EQ(classOf(Idiom::phone, {844, 390}, {844, 390}), 10);
    // The window plays no part on a phone.
    EXPECT_EQ(classOf(Idiom::phone, {390, 844}, {200, 300}), 5);
}

TEST(SizeClasser, PadPortraitSplits) {
    const Size screen{1024, 1366};
    EXPECT_EQ(classOf(Idiom::pad, screen, screen), 17);
    // 320 is below half of 1024, so the narrow flag is added: 17 + 256 = 273. At 694 the wide flag
    // applies instead: 17 + 1024 = 1041.
    EXPECT_EQ(classOf(Idiom::pad, screen, {320, 1366}), 273);
    EXPECT_EQ(classOf(Idiom::pad, screen, {694, 1366}), 1041);
    // Exactly half is not below half: two thirds, never a half split in portrait.
    EXPECT_EQ(classOf(Idiom::pad, screen, {512, 1366}), 1041);
    EXPECT_EQ(classOf(Idiom::pad, screen, {511.5, 1366}), 273);
    // Same width, shorter window: not full screen.
    EXPECT_EQ(classOf(Idiom::pad, screen, {1024, 1300}), 1041);
}

TEST(SizeClasser, PadLandscapeToleranceBands) {
    const Size screen{1366, 1024};
    EXPECT_EQ(classOf(Idiom::pad, screen, screen), 34);
    EXPECT_EQ(classOf(Idiom::pad, screen, {678, 1024}), 546);
    // In landscape a half split has some play. Half of 1366 is 683, and widths from 675.5 to
    // 690.5, 7.5 to either side, give 34 + 512 = 546.
    EXPECT_EQ(classOf(Idiom::pad, screen, {675.5, 1024}), 546);
    EXPECT_EQ(classOf(Idiom::pad, screen, {690.5, 1024}), 546);
    EXPECT_EQ(classOf(Idiom::pad, screen, {675.4, 1024}), 1058);
    EXPECT_EQ(classOf(Idiom::pad, screen, {691, 1024}), 1058);
    EXPECT_EQ(classOf(Idiom::pad, screen, {320, 1024}), 290);
    // The narrow band ends between 460.33 and 460.34, which fits a third of the width plus 5: 1366
    // / 3 + 5 = 460.333. Just above it the result is 34 + 1024 = 1058.
    EXPECT_EQ(classOf(Idiom::pad, screen, {460.33, 1024}), 290);
    EXPECT_EQ(classOf(Idiom::pad, screen, {460.34, 1024}), 1058);
    EXPECT_EQ(classOf(Idiom::pad, screen, {980, 1024}), 1058);
    // A square screen keeps the portrait base and the landscape bands.
    EXPECT_EQ(classOf(Idiom::pad, {1000, 1000}, {500, 1000}), 17 + 512);
}

TEST(SizeClasser, FromTheKeyWindowOnTheMainScreen) {
    // The current device is shared by the whole test program, so it is saved here and put back at
    // the end.
    auto previous = device::current();
    device::setCurrent(*device::profileNamed("iPad Pro (12.9-inch) (6th generation)"));
    ui::TraitCollection pad;
    pad.userInterfaceIdiom = Idiom::pad;
    EXPECT_EQ(SizeClasser::make(pad), std::nullopt); // no window yet
    {
        auto window = std::make_shared<ui::Window>(graphics::Rect{{0, 0}, {1024, 1366}});
        window->makeKeyAndVisible();
        EXPECT_EQ(SizeClasser::make(pad), SizeClasser(17));
        window->transitionToSize(Size{320, 1366});
        EXPECT_EQ(SizeClasser::make(pad), SizeClasser(273));
        // The trait collection's idiom decides; the window plays no part on a phone.
        ui::TraitCollection phone;
        phone.userInterfaceIdiom = Idiom::phone;
        EXPECT_EQ(SizeClasser::make(phone), SizeClasser(5));
        // A trait collection whose idiom was never set yields no class, although a key window
        // exists.
        EXPECT_EQ(SizeClasser::make(ui::TraitCollection{}), std::nullopt);
        EXPECT_EQ(SizeClasser::make(window->traitCollection()), SizeClasser(273));

        // A copy of the profile with its sides swapped stands for the rotated device; 678 of 1366
        // then falls in the half band.
        auto landscape = device::current();
        landscape.screenSize = {1366, 1024};
        device::setCurrent(landscape);
        window->transitionToSize(Size{678, 1024});
        EXPECT_EQ(SizeClasser::make(pad), SizeClasser(546));
    }
    EXPECT_EQ(SizeClasser::make(pad), std::nullopt); // the window closed
    device::setCurrent(previous);
}

TEST(SizeClasser, OptionSetAlgebra) {
    EXPECT_EQ((SizeClasser{SizeClasser::portrait, SizeClasser::iPadPortrait}), SizeClasser(17));
    SizeClasser c{SizeClasser::landscape, SizeClasser::iPadLandscape};
    EXPECT_TRUE(c.contains(SizeClasser::landscape));
    EXPECT_FALSE(c.contains(SizeClasser::portrait));
    EXPECT_TRUE(SizeClasser::landscape.isSubset(c));
    EXPECT_TRUE(c.isSuperset(SizeClasser::iPadLandscape));
    EXPECT_TRUE(c.insert(SizeClasser::splitHalf));
    // insert reports whether the flag was new, so repeating it gives false and leaves the set at
    // 34 + 512 = 546.
    EXPECT_FALSE(c.insert(SizeClasser::splitHalf));
    EXPECT_EQ(c.rawValue(), 546);
    EXPECT_EQ(c.remove(SizeClasser::splitHalf), SizeClasser::splitHalf);
    // remove hands back the flag it took out, or an empty optional if it was not there.
    EXPECT_EQ(c.remove(SizeClasser::splitHalf), std::nullopt);
    EXPECT_EQ(c.update(SizeClasser::landscape), SizeClasser::landscape);
    EXPECT_EQ((c ^ SizeClasser::landscape).rawValue(), 32);
    EXPECT_EQ((c & SizeClasser::portrait).rawValue(), 0);
    EXPECT_TRUE((c & SizeClasser::portrait).isEmpty());
    EXPECT_TRUE(SizeClasser().isEmpty());
}

TEST(SizeClasser, ScreenValuesAreFixedAtFirstUse) {
    // The test program starts on the default phone profile.
    double first = SizeClasser::screenMaxLength();
    EXPECT_EQ(first, std::max(device::current().screenSize.width, device::current().screenSize.height));
    auto previous = device::current();
    device::setCurrent(*device::profileNamed("iPad Pro (12.9-inch) (6th generation)"));
    EXPECT_EQ(SizeClasser::screenMaxLength(), first);
    EXPECT_EQ(SizeClasser::isLargeIPadPro(), first == 1366);
    device::setCurrent(previous);
}
