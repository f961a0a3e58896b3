// Reduce Motion from the desktop: the portal's animations setting, read and followed; GTK's own
// setting where the portal has none or there is no bus; nothing where neither says anything.
#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include <gio/gio.h>

#include "platform/desktop/ReduceMotionWatcher.hpp"
#include "platform/desktop/tests/support/FakePortal.hpp"
#include "platform/desktop/tests/support/Reports.hpp"
#include "platform/testing/PrivateBus.hpp"
#include "platform/testing/Testing.hpp"

using desktop::ReduceMotionWatcher;

namespace {

using MotionReports = desktop_testing::Reports<bool>;

// Opening the stream truncates, so a second call for the same version replaces the earlier text.
void writeGtkSettings(const std::filesystem::path& configHome, const char* version, const std::string& text) {
    std::filesystem::create_directories(configHome / version);
    std::ofstream(configHome / version / "settings.ini") << text;
}

} // namespace

// The portal and the GTK file disagree on purpose: the first report can only be true if the
// portal's FALSE was used and negated.
TEST(ReduceMotionWatcher, FollowsThePortalsAnimationsSetting) {
    PrivateBus bus;
    if (bus.address().empty()) GTEST_SKIP() << "no dbus-daemon";
    desktop_testing::FakePortal portal(bus.address());
    portal.set("org.gnome.desktop.interface", "enable-animations", g_variant_new_boolean(FALSE));
    varnel_testing::TempDir config;
    // The portal wins over GTK's file.
    writeGtkSettings(config.path(), "gtk-4.0", "[Settings]\ngtk-enable-animations=true\n");
    MotionReports reports;
    {
        ReduceMotionWatcher watcher({bus.address(), config.path()}, reports.sink());
        // The first read must be answered before the signals go out, or the expected order of
        // reports would not be certain.
        ASSERT_TRUE(reports.waitFor(1));
        // Right namespace but another key, then the right key in another namespace: neither may
        // add a report.
        portal.announce("org.gnome.desktop.interface", "color-scheme", g_variant_new_string("prefer-dark"));
        portal.announce("org.gnome.desktop.a11y", "enable-animations", g_variant_new_boolean(TRUE));
        portal.announce("org.gnome.desktop.interface", "enable-animations", g_variant_new_boolean(TRUE));
        ASSERT_TRUE(reports.waitFor(2));
    }
    // Animations off gives true, then on gives false.
    EXPECT_EQ(reports.values, (std::vector<bool>{true, false}));
}

// Both ways of getting no portal value are tried with one set of reports: a portal that answers
// NotFound, then an address where no bus listens.
TEST(ReduceMotionWatcher, TakesGtksSettingWhereThePortalHasNone) {
    PrivateBus bus;
    if (bus.address().empty()) GTEST_SKIP() << "no dbus-daemon";
    desktop_testing::FakePortal portal(bus.address()); // knows no animations setting
    varnel_testing::TempDir config;
    // GTK 3's file is the only one so far, and its 0 means animations off, hence a first report of
    // true.
    writeGtkSettings(config.path(), "gtk-3.0", "[Settings]\ngtk-enable-animations=0\n");
    MotionReports reports;
    {
        ReduceMotionWatcher watcher({bus.address(), config.path()}, reports.sink());
        ASSERT_TRUE(reports.waitFor(1));
    }
    // No bus at all: GTK 4's file, before GTK 3's.
    writeGtkSettings(config.path(), "gtk-4.0", "[Settings]\ngtk-enable-animations=true\n");
    {
        // GTK 3's file still says 0, so a report of false shows that GTK 4's was taken.
        ReduceMotionWatcher watcher({"unix:path=/nonexistent/bus", config.path()}, reports.sink());
        // The count runs on from the first watcher, so two means one report from each.
        ASSERT_TRUE(reports.waitFor(2));
    }
    EXPECT_EQ(reports.values, (std::vector<bool>{true, false}));
    // Neither says anything: there is nothing to report.
    varnel_testing::TempDir empty;
    // Asked of the function directly, since a watcher with nothing to report gives the test
    // nothing to wait for.
    EXPECT_EQ(ReduceMotionWatcher::gtkEnableAnimationsIn(empty.path()), std::nullopt);
}

// Covers both spellings of a boolean, word and digit, and the ways to get none: a malformed value,
// the key in another group, the key absent, and text that does not parse.
TEST(ReduceMotionWatcher, ReadsGtksSettingAsGtkDoes) {
    struct Case {
        const char* text;
        std::optional<bool> enabled;
    };
    for (const auto& c : {Case{"[Settings]\ngtk-enable-animations=false\n", false},
                          Case{"[Settings]\ngtk-theme-name=Adwaita\ngtk-enable-animations=1\n", true},
                          Case{"[Settings]\ngtk-enable-animations=maybe\n", std::nullopt},
                          Case{"[Other]\ngtk-enable-animations=false\n", std::nullopt},
                          Case{"[Settings]\n", std::nullopt}, Case{"not an ini file\x01", std::nullopt}})
        EXPECT_EQ(ReduceMotionWatcher::gtkEnableAnimations(c.text), c.enabled) << c.text;
}
