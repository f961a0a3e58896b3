/*
 * Follows one desktop portal setting over D-Bus and hands its values to a callback. The
 * constructor settles the bus address and starts a thread, where State connects, subscribes to
 * changes, asks for the current value and then runs the loop. Replies and signals arrive on that
 * thread and go through the same unwrapping before they are reported. An empty value tells the
 * caller that the setting could not be read. Cancellation marks the shutdown and is not reported
 * as a failure.
 */
#include "platform/desktop/PortalSettingWatcher.hpp"

#include <cstdlib>
#include <filesystem>
#include <string_view>

#include <gio/gio.h>

namespace desktop {

namespace {

constexpr const char* portalName = "org.freedesktop.portal.Desktop";
constexpr const char* portalPath = "/org/freedesktop/portal/desktop";
constexpr const char* settingsInterface = "org.freedesktop.portal.Settings";
constexpr int callTimeoutMs = 5000;

// The value inside a setting's variant; the older Read method wraps it in one more variant.
std::optional<PortalSettingWatcher::Value> portalValue(GVariant* value) {
    // Takes a reference of its own, so each turn of the loop can release what it held and the
    // caller keeps its value.
    GVariant* inner = g_variant_ref(value);
    // A uint32 needs no turn and a variant holding one needs one; the limit keeps a deeply nested
    // value from being followed without end.
    for (int depth = 0; depth < 4 && g_variant_is_of_type(inner, G_VARIANT_TYPE_VARIANT); ++depth) {
        GVariant* next = g_variant_get_variant(inner);
        g_variant_unref(inner);
        inner = next;
    }
    std::optional<PortalSettingWatcher::Value> out;
    if (g_variant_is_of_type(inner, G_VARIANT_TYPE_BOOLEAN))
        out = g_variant_get_boolean(inner) != FALSE;
    else if (g_variant_is_of_type(inner, G_VARIANT_TYPE_UINT32))
        out = g_variant_get_uint32(inner);
    else if (g_variant_is_of_type(inner, G_VARIANT_TYPE_INT32))
        out = g_variant_get_int32(inner);
    else if (g_variant_is_of_type(inner, G_VARIANT_TYPE_STRING))
        out = std::string(g_variant_get_string(inner, nullptr));
    g_variant_unref(inner);
    // Empty when the value has none of the four types.
    return out;
}

} // namespace

// What the thread works on. GLib callbacks get its address as their data, so it must stay in place
// until the thread has been joined.
struct PortalSettingWatcher::State {
    Options options;
    Changed changed;
    BusThread& thread;
    // Initialised from `thread`, which therefore has to be declared before it.
    GCancellable* cancellable = thread.cancellable();
    GDBusConnection* connection = nullptr;
    guint subscription = 0;

    // Runs after the loop has ended. A subscription of 0 means that none was made.
    ~State() {
        if (connection) {
            if (subscription) g_dbus_connection_signal_unsubscribe(connection, subscription);
            g_object_unref(connection);
        }
    }

    void report(GVariant* value) {
        // A value of an unsupported type is dropped without a call, unlike a failed read, which
        // reports an empty value.
        if (auto v = portalValue(value)) changed(*v);
    }

    static void settingChanged(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
                               GVariant* parameters, gpointer data) {
        // g_variant_get requires a matching type, so a signal of another shape is left out first.
        if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(ssv)"))) return;
        auto* self = static_cast<State*>(data);
        const gchar* space = nullptr;
        const gchar* key = nullptr;
        GVariant* value = nullptr;
        // "&s" borrows the strings from `parameters`, while "v" gives a new reference to the
        // content, released below.
        g_variant_get(parameters, "(&s&sv)", &space, &key, &value);
        // The subscription filters by namespace only, so signals for its other keys arrive here
        // too.
        if (self->options.space == space && self->options.key == key) self->report(value);
        g_variant_unref(value);
    }

    void read(const char* method) {
        g_dbus_connection_call(connection, portalName, portalPath, settingsInterface, method,
                               g_variant_new("(ss)", options.space.c_str(), options.key.c_str()),
                               G_VARIANT_TYPE("(v)"), G_DBUS_CALL_FLAGS_NONE, callTimeoutMs, cancellable,
                               std::string_view(method) == "ReadOne" ? readOneDone : readDone, this);
    }
    // Falls back to Read only when the method is unknown; other errors are final, except
    // cancellation, which stays silent.
    static void readOneDone(GObject* source, GAsyncResult* result, gpointer data) {
        GError* error = nullptr;
        GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &error);
        if (!reply) {
            // A portal older than ReadOne answers the same through Read.
            const bool older = g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_METHOD);
            const bool cancelled = g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED);
            g_error_free(error);
            if (older)
                static_cast<State*>(data)->read("Read");
            else if (!cancelled)
                static_cast<State*>(data)->changed(std::nullopt);
            return;
        }
        static_cast<State*>(data)->answered(reply);
    }
    // Ends the chain: a failure here is reported and no further method is tried.
    static void readDone(GObject* source, GAsyncResult* result, gpointer data) {
        GError* error = nullptr;
        GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &error);
        if (reply) return static_cast<State*>(data)->answered(reply);
        const bool cancelled = g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED);
        g_error_free(error);
        if (!cancelled) static_cast<State*>(data)->changed(std::nullopt);
    }
    // Takes over `reply` and releases it. "(v)" already removes one variant, so a ReadOne reply
    // leaves the plain value and a Read reply one more layer for portalValue.
    void answered(GVariant* reply) {
        GVariant* value = nullptr;
        g_variant_get(reply, "(v)", &value);
        report(value);
        g_variant_unref(value);
        g_variant_unref(reply);
    }

    // On the watcher's thread: connect, listen, then ask, so no change falls between the two.
    void run() {
        if (!g_cancellable_is_cancelled(cancellable) && !options.busAddress.empty()) {
            // Blocks this thread until connected; cancelling from stop ends the wait. The error is
            // not kept, as a null connection says enough.
            connection = g_dbus_connection_new_for_address_sync(
                options.busAddress.c_str(),
                static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                                  G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
                nullptr, cancellable, nullptr);
        }
        if (connection) {
            // Otherwise losing the bus would end the whole process.
            g_dbus_connection_set_exit_on_close(connection, FALSE);
            // Matches on the namespace as the signal's first argument, and delivers in the
            // thread's default context.
            subscription = g_dbus_connection_signal_subscribe(
                connection, portalName, settingsInterface, "SettingChanged", portalPath,
                options.space.c_str(), G_DBUS_SIGNAL_FLAGS_NONE, settingChanged, this, nullptr);
            read("ReadOne");
            // Pending calls finish (cancelled) before the connection goes.
            thread.runLoop();
        } else if (!g_cancellable_is_cancelled(cancellable)) {
            // Reached without an address or when connecting failed; the thread then ends without
            // running the loop.
            changed(std::nullopt);
        }
    }
};

PortalSettingWatcher::PortalSettingWatcher(Options options, Changed changed) {
    if (options.busAddress.empty()) options.busAddress = sessionBusAddress().value_or("");
    // The temporary has no connection yet, so its destructor releases nothing when it goes.
    state_ = std::make_unique<State>(State{std::move(options), std::move(changed), thread_});
    // The thread starts last, once the state it uses is complete.
    thread_.start([state = state_.get()] { state->run(); });
}

// Joins before the members go, as the thread uses the state through a plain pointer.
PortalSettingWatcher::~PortalSettingWatcher() {
    thread_.stop();
}

// The explicit address comes first, then a socket named "bus" in the runtime directory; empty
// variables count as unset.
std::optional<std::string> PortalSettingWatcher::sessionBusAddress() {
    if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address && *address) return address;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
        const auto socket = std::filesystem::path(runtime) / "bus";
        std::error_code ec;
        // With an error code a path that cannot be examined gives false instead of throwing.
        if (std::filesystem::is_socket(socket, ec)) return "unix:path=" + socket.string();
    }
    return std::nullopt;
}

} // namespace desktop
