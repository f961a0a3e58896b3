// The watcher against a portal of the test's own on a private bus: the first answer, changes
// through the signal, other settings ignored, and a bus without a portal.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include <gio/gio.h>

#include "platform/desktop/ColorSchemeWatcher.hpp"
#include "platform/testing/PrivateBus.hpp"

using desktop::ColorScheme;
using desktop::ColorSchemeWatcher;

namespace {

constexpr const char* settingsXml = R"(<node><interface name="org.freedesktop.portal.Settings">
  <method name="ReadOne"><arg type="s" direction="in"/><arg type="s" direction="in"/>
    <arg type="v" direction="out"/></method>
  <signal name="SettingChanged"><arg type="s"/><arg type="s"/><arg type="v"/></signal>
</interface></node>)";

// The settings portal, answering ReadOne with its current number, served on a thread of its own.
class FakePortal {
  public:
    FakePortal(const std::string& address, std::uint32_t scheme) : scheme_(scheme) {
        connection_ = g_dbus_connection_new_for_address_sync(
            address.c_str(),
            static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                              G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, nullptr);
        if (!connection_) return;
        GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(settingsXml, nullptr);
        static const GDBusInterfaceVTable vtable{method, nullptr, nullptr, {}};
        g_main_context_push_thread_default(context_);
        g_dbus_connection_register_object(connection_, "/org/freedesktop/portal/desktop", node->interfaces[0],
                                          &vtable, this, nullptr, nullptr);
        g_main_context_pop_thread_default(context_);
        g_dbus_node_info_unref(node);
        GVariant* reply = g_dbus_connection_call_sync(
            connection_, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
            "RequestName", g_variant_new("(su)", "org.freedesktop.portal.Desktop", 0u), nullptr,
            G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr);
        if (reply) g_variant_unref(reply);
        thread_ = std::thread([this] {
            g_main_context_push_thread_default(context_);
            g_main_loop_run(loop_);
            g_main_context_pop_thread_default(context_);
        });
    }
    ~FakePortal() {
        g_main_context_invoke(
            context_,
            [](gpointer loop) {
                g_main_loop_quit(static_cast<GMainLoop*>(loop));
                return G_SOURCE_REMOVE;
            },
            loop_);
        if (thread_.joinable()) thread_.join();
        if (connection_) {
            g_dbus_connection_close_sync(connection_, nullptr, nullptr);
            g_object_unref(connection_);
        }
        g_main_loop_unref(loop_);
        g_main_context_unref(context_);
    }

    void announce(const char* space, const char* key, std::uint32_t value) {
        g_dbus_connection_emit_signal(
            connection_, nullptr, "/org/freedesktop/portal/desktop", "org.freedesktop.portal.Settings",
            "SettingChanged", g_variant_new("(ssv)", space, key, g_variant_new_uint32(value)), nullptr);
        g_dbus_connection_flush_sync(connection_, nullptr, nullptr);
    }

  private:
    static void method(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GVariant*,
                       GDBusMethodInvocation* invocation, gpointer data) {
        auto* self = static_cast<FakePortal*>(data);
        g_dbus_method_invocation_return_value(invocation,
                                              g_variant_new("(v)", g_variant_new_uint32(self->scheme_)));
    }

    std::uint32_t scheme_;
    GMainContext* context_ = g_main_context_new();
    GMainLoop* loop_ = g_main_loop_new(context_, FALSE);
    GDBusConnection* connection_ = nullptr;
    std::thread thread_;
};

// What the watcher reported, waited for on its own thread's calls.
struct Reports {
    std::mutex mutex;
    std::condition_variable arrived;
    std::vector<ColorScheme> schemes;

    ColorSchemeWatcher::Changed sink() {
        return [this](ColorScheme s) {
            std::lock_guard guard(mutex);
            schemes.push_back(s);
            arrived.notify_all();
        };
    }
    bool waitFor(std::size_t count) {
        std::unique_lock lock(mutex);
        return arrived.wait_for(lock, std::chrono::seconds(10), [&] { return schemes.size() >= count; });
    }
};

} // namespace

TEST(ColorSchemeWatcher, ReadsThePortalThenFollowsItsChanges) {
    PrivateBus bus;
    if (bus.address().empty()) GTEST_SKIP() << "no dbus-daemon";
    FakePortal portal(bus.address(), 1);
    Reports reports;
    {
        ColorSchemeWatcher watcher({bus.address()}, reports.sink());
        ASSERT_TRUE(reports.waitFor(1));
        EXPECT_EQ(reports.schemes.front(), ColorScheme::dark);
        // Other settings say nothing; the scheme's own changes come through.
        portal.announce("org.freedesktop.appearance", "accent-color", 2);
        portal.announce("org.gnome.desktop.interface", "color-scheme", 2);
        portal.announce("org.freedesktop.appearance", "color-scheme", 2);
        portal.announce("org.freedesktop.appearance", "color-scheme", 0);
        ASSERT_TRUE(reports.waitFor(3));
    }
    EXPECT_EQ(reports.schemes,
              (std::vector<ColorScheme>{ColorScheme::dark, ColorScheme::light, ColorScheme::noPreference}));
}

TEST(ColorSchemeWatcher, WithoutAPortalOrABusNothingIsReportedAndItStops) {
    PrivateBus bus;
    if (bus.address().empty()) GTEST_SKIP() << "no dbus-daemon";
    Reports reports;
    { ColorSchemeWatcher watcher({bus.address()}, reports.sink()); }
    { ColorSchemeWatcher watcher({"unix:path=/nonexistent/bus"}, reports.sink()); }
    EXPECT_TRUE(reports.schemes.empty());
    EXPECT_EQ(ColorSchemeWatcher::fromPortalValue(1), ColorScheme::dark);
    EXPECT_EQ(ColorSchemeWatcher::fromPortalValue(2), ColorScheme::light);
    EXPECT_EQ(ColorSchemeWatcher::fromPortalValue(7), ColorScheme::noPreference);
}
