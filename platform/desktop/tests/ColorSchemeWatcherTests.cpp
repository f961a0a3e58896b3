// The watcher against a portal of the test's own on a private bus: the first answer, changes
// through the signal, other settings ignored, and a bus without a portal.
#include <gtest/gtest.h>

#include <vector>

#include <gio/gio.h>

#include "platform/desktop/ColorSchemeWatcher.hpp"
#include "platform/desktop/tests/support/FakePortal.hpp"
#include "platform/desktop/tests/support/Reports.hpp"
#include "platform/testing/PrivateBus.hpp"

using desktop::ColorScheme;
using desktop::ColorSchemeWatcher;

using SchemeReports = desktop_testing::Reports<ColorScheme>;

// The portal's value is set before the watcher exists, so the first read already finds 1, which is
// dark.
TEST(ColorSchemeWatcher, ReadsThePortalThenFollowsItsChanges) {
    PrivateBus bus;
    if (bus.address().empty()) GTEST_SKIP() << "no dbus-daemon";
    desktop_testing::FakePortal portal(bus.address());
    portal.set("org.freedesktop.appearance", "color-scheme", g_variant_new_uint32(1));
    SchemeReports reports;
    {
        ColorSchemeWatcher watcher({bus.address()}, reports.sink());
        // Waiting for the first answer before announcing anything fixes the order of the reports:
        // the read comes first, then the signals.
        ASSERT_TRUE(reports.waitFor(1));
        EXPECT_EQ(reports.values.front(), ColorScheme::dark);
        // Other settings say nothing; the scheme's own changes come through.
        portal.announce("org.freedesktop.appearance", "accent-color", g_variant_new_uint32(2));
        // The right key in another namespace; were it let through, light would be reported twice.
        portal.announce("org.gnome.desktop.interface", "color-scheme", g_variant_new_uint32(2));
        portal.announce("org.freedesktop.appearance", "color-scheme", g_variant_new_uint32(2));
        portal.announce("org.freedesktop.appearance", "color-scheme", g_variant_new_uint32(0));
        // The ignored signals were sent before the last two, so a wrongly reported one would be
        // among the values by now or have displaced one.
        ASSERT_TRUE(reports.waitFor(3));
    }
    EXPECT_EQ(reports.values,
              (std::vector<ColorScheme>{ColorScheme::dark, ColorScheme::light, ColorScheme::noPreference}));
}

// Each watcher is destroyed as soon as it is made, so this also covers stopping while the first
// read may still be under way.
TEST(ColorSchemeWatcher, WithoutAPortalOrABusNothingIsReportedAndItStops) {
    PrivateBus bus;
    if (bus.address().empty()) GTEST_SKIP() << "no dbus-daemon";
    SchemeReports reports;
    { ColorSchemeWatcher watcher({bus.address()}, reports.sink()); }
    { ColorSchemeWatcher watcher({"unix:path=/nonexistent/bus"}, reports.sink()); }
    EXPECT_TRUE(reports.values.empty());
    EXPECT_EQ(ColorSchemeWatcher::fromPortalValue(1), ColorScheme::dark);
    EXPECT_EQ(ColorSchemeWatcher::fromPortalValue(2), ColorScheme::light);
    // A number outside the known ones counts as no preference.
    EXPECT_EQ(ColorSchemeWatcher::fromPortalValue(7), ColorScheme::noPreference);
}
