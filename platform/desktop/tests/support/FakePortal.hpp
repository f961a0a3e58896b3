/*
 * Stands in for the settings portal on a given bus. The constructor connects, exports the settings
 * object and asks for the portal's bus name, then starts a thread whose loop answers method calls
 * from the stored values. Values are put in from the test's thread before a watcher asks, while
 * announcements go straight to the bus and leave the stored values alone. The destructor stops the
 * loop and joins the thread before it releases what the handler uses.
 */
#pragma once
// The desktop portal's settings for the watchers' tests, on a bus of the test's own: ReadOne
// answers the value set for a namespace and key (and the portal's NotFound error for any other),
// `announce` sends SettingChanged. Served on a thread of its own.
#include <map>
#include <string>
#include <thread>
#include <utility>

#include <gio/gio.h>

namespace desktop_testing {

class FakePortal {
  public:
    explicit FakePortal(const std::string& address) {
        connection_ = g_dbus_connection_new_for_address_sync(
            address.c_str(),
            static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                              G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, nullptr);
        // Without a connection no thread is started, which the destructor allows for.
        if (!connection_) return;
        GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(settingsXml, nullptr);
        static const GDBusInterfaceVTable vtable{method, nullptr, nullptr, {}};
        // GDBus runs an object's handlers in the context that is thread-default at registration,
        // so this makes calls arrive on the loop run by thread_.
        g_main_context_push_thread_default(context_);
        g_dbus_connection_register_object(connection_, "/org/freedesktop/portal/desktop", node->interfaces[0],
                                          &vtable, this, nullptr, nullptr);
        g_main_context_pop_thread_default(context_);
        g_dbus_node_info_unref(node);
        // The object is registered before the name is requested, so a client that finds the name
        // finds the object too. The call blocks until the bus replies, for at most 5000 ms.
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
        // The quit is queued as a source in the context instead of being called directly: if the
        // thread has not entered its loop yet, a direct quit would be lost and the join would
        // hang.
        g_main_context_invoke(
            context_,
            [](gpointer loop) {
                g_main_loop_quit(static_cast<GMainLoop*>(loop));
                return G_SOURCE_REMOVE;
            },
            loop_);
        // Joined before anything is released, since the handler reads values_ and answers on the
        // connection.
        if (thread_.joinable()) thread_.join();
        if (connection_) {
            g_dbus_connection_close_sync(connection_, nullptr, nullptr);
            g_object_unref(connection_);
        }
        for (auto& [name, value] : values_)
            g_variant_unref(value);
        g_main_loop_unref(loop_);
        g_main_context_unref(context_);
    }

    // Before the watcher asks: the value ReadOne answers for the namespace and key (taken).
    void set(const std::string& space, const std::string& key, GVariant* value) {
        // Sinking the floating reference makes the map an owner. There is no lock, and the serving
        // thread reads this map, hence the order asked for above.
        values_[{space, key}] = g_variant_ref_sink(value);
    }
    void announce(const char* space, const char* key, GVariant* value) {
        // No destination means a broadcast to whoever subscribed. A floating value is consumed by
        // the "v" of the tuple, so callers need not release it.
        g_dbus_connection_emit_signal(connection_, nullptr, "/org/freedesktop/portal/desktop",
                                      "org.freedesktop.portal.Settings", "SettingChanged",
                                      g_variant_new("(ssv)", space, key, value), nullptr);
        // Returns once the signal has been written out, not when a watcher has handled it.
        g_dbus_connection_flush_sync(connection_, nullptr, nullptr);
    }

  private:
    // Only ReadOne is declared, so a client falling back to Read gets an error from GDBus.
    static constexpr const char* settingsXml = R"(<node><interface name="org.freedesktop.portal.Settings">
  <method name="ReadOne"><arg type="s" direction="in"/><arg type="s" direction="in"/>
    <arg type="v" direction="out"/></method>
  <signal name="SettingChanged"><arg type="s"/><arg type="s"/><arg type="v"/></signal>
</interface></node>)";

    static void method(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
                       GVariant* parameters, GDBusMethodInvocation* invocation, gpointer data) {
        auto* self = static_cast<FakePortal*>(data);
        const gchar* space = nullptr;
        const gchar* key = nullptr;
        // The "&s" strings point into the parameters and are not freed here.
        g_variant_get(parameters, "(&s&s)", &space, &key);
        auto found = self->values_.find({space, key});
        if (found == self->values_.end())
            return g_dbus_method_invocation_return_dbus_error(
                invocation, "org.freedesktop.portal.Error.NotFound", "Requested setting not found");
        // The stored value is no longer floating, so the reply takes its own reference and the
        // same key can be asked for again. Returning a value or an error uses up the invocation.
        g_dbus_method_invocation_return_value(invocation, g_variant_new("(v)", found->second));
    }

    std::map<std::pair<std::string, std::string>, GVariant*> values_;
    // Declared before loop_, whose initializer needs it.
    GMainContext* context_ = g_main_context_new();
    GMainLoop* loop_ = g_main_loop_new(context_, FALSE);
    GDBusConnection* connection_ = nullptr;
    std::thread thread_;
};

} // namespace desktop_testing
