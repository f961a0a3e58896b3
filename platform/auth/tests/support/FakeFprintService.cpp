#include "FakeFprintService.hpp"

#include <gio/gio.h>

namespace {

constexpr const char* managerXml = "<node><interface name='net.reactivated.Fprint.Manager'>"
                                   "<method name='GetDefaultDevice'><arg type='o' direction='out'/></method>"
                                   "</interface></node>";
// GDBus checks incoming calls against this description before dispatching them, so a method or
// signature changed here must be changed in Impl::call as well.
constexpr const char* deviceXml = "<node><interface name='net.reactivated.Fprint.Device'>"
                                  "<method name='ListEnrolledFingers'><arg type='s' direction='in'/><arg "
                                  "type='as' direction='out'/></method>"
                                  "<method name='Claim'><arg type='s' direction='in'/></method>"
                                  "<method name='Release'/>"
                                  "<method name='VerifyStart'><arg type='s' direction='in'/></method>"
                                  "<method name='VerifyStop'/>"
                                  "<signal name='VerifyStatus'><arg type='s'/><arg type='b'/></signal>"
                                  "</interface></node>";
constexpr const char* devicePath = "/net/reactivated/Fprint/Device/0";

} // namespace

struct FakeFprintService::Impl {
    // Handles the methods of both registered objects, told apart by method name alone. Each path
    // must answer the invocation exactly once, because the return functions consume it.
    static void call(GDBusConnection* connection, const gchar*, const gchar* path, const gchar* interface,
                     const gchar* method, GVariant* parameters, GDBusMethodInvocation* invocation,
                     gpointer data) {
        auto& self = *static_cast<FakeFprintService*>(data);
        const std::string name = method;
        std::string argument;
        // The declared methods take either nothing or one string, so a single child is safe to
        // read as (&s). That form borrows the text from parameters, hence the copy into argument.
        if (g_variant_n_children(parameters) == 1) {
            const gchar* text = nullptr;
            g_variant_get(parameters, "(&s)", &text);
            argument = text;
        }
        std::vector<std::pair<std::string, bool>> statuses;
        {
            std::lock_guard guard(self.mutex_);
            // Claim keeps its separating space even for an empty user, giving "Claim " rather than
            // "Claim"; other methods with an empty argument are logged by bare name.
            self.calls_.push_back(argument.empty() && name != "Claim" ? name : name + " " + argument);
            // The counter picks the scan list before it advances. With two lists, the first two
            // starts use indexes 0 and 1, and the third finds 2 < 2 false and sends no statuses.
            if (name == "VerifyStart" && self.starts_ < self.script_.scans.size())
                statuses = self.script_.scans[self.starts_];
            if (name == "VerifyStart") ++self.starts_;
        }
        if (name == "GetDefaultDevice") {
            if (!self.script_.hasDevice)
                return g_dbus_method_invocation_return_dbus_error(
                    invocation, "net.reactivated.Fprint.Error.NoSuchDevice", "No devices available");
            return g_dbus_method_invocation_return_value(invocation, g_variant_new("(o)", devicePath));
        }
        if (name == "ListEnrolledFingers") {
            if (self.script_.fingers.empty())
                return g_dbus_method_invocation_return_dbus_error(
                    invocation, "net.reactivated.Fprint.Error.NoEnrolledPrints", "No fingers enrolled");
            GVariantBuilder fingers;
            g_variant_builder_init(&fingers, G_VARIANT_TYPE("as"));
            for (const auto& finger : self.script_.fingers)
                g_variant_builder_add(&fingers, "s", finger.c_str());
            return g_dbus_method_invocation_return_value(invocation, g_variant_new("(as)", &fingers));
        }
        if (name == "Claim" && self.script_.claimError)
            return g_dbus_method_invocation_return_dbus_error(invocation, self.script_.claimError->c_str(),
                                                              "Refused");
        // A null value is an empty reply, which fits the remaining methods since none declares an
        // out argument.
        g_dbus_method_invocation_return_value(invocation, nullptr);
        // The statuses follow the reply, as the reader reports scans after the start.
        for (const auto& [result, done] : statuses)
            g_dbus_connection_emit_signal(connection, nullptr, path, interface, "VerifyStatus",
                                          g_variant_new("(sb)", result.c_str(), done), nullptr);
    }
};

FakeFprintService::FakeFprintService(std::string address, Script script)
    : address_(std::move(address)), script_(std::move(script)) {
    std::promise<bool> started;
    auto future = started.get_future();
    thread_ = std::thread([this, started = std::move(started)]() mutable { run(std::move(started)); });
    // Waits for run to finish its setup, so ready_, loop_ and context_ are settled before the
    // constructor returns.
    ready_ = future.get();
}

FakeFprintService::~FakeFprintService() {
    // When the name was not acquired, run never enters the loop and its thread ends by itself, so
    // there is nothing to quit.
    if (ready_) {
        // Queued on the service's context, so a quit that comes before the loop runs is not lost.
        GSource* quit = g_idle_source_new();
        g_source_set_callback(
            quit,
            [](gpointer loop) -> gboolean {
                g_main_loop_quit(static_cast<GMainLoop*>(loop));
                return G_SOURCE_REMOVE;
            },
            loop_, nullptr);
        g_source_attach(quit, static_cast<GMainContext*>(context_));
        g_source_unref(quit);
    }
    // The join must precede the unrefs, because run uses the loop and context until it returns and
    // leaves these last references to the destructor.
    if (thread_.joinable()) thread_.join();
    if (loop_) g_main_loop_unref(static_cast<GMainLoop*>(loop_));
    if (context_) g_main_context_unref(static_cast<GMainContext*>(context_));
}

std::vector<std::string> FakeFprintService::calls() const {
    // The copy is taken under the lock, so a test can read the log while the service thread is
    // still adding to it.
    std::lock_guard guard(mutex_);
    return calls_;
}

void FakeFprintService::run(std::promise<bool> started) {
    GMainContext* context = g_main_context_new();
    // GDBus delivers method calls to the thread-default context in force at registration, so this
    // push has to come before the objects are registered.
    g_main_context_push_thread_default(context);
    const auto flags = static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                                         G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION);
    GDBusConnection* connection =
        g_dbus_connection_new_for_address_sync(address_.c_str(), flags, nullptr, nullptr, nullptr);
    GDBusNodeInfo* manager = g_dbus_node_info_new_for_xml(managerXml, nullptr);
    GDBusNodeInfo* device = g_dbus_node_info_new_for_xml(deviceXml, nullptr);
    const GDBusInterfaceVTable vtable{Impl::call, nullptr, nullptr, {}};
    guint ids[2] = {0, 0};
    bool owned = false;
    if (connection) {
        ids[0] = g_dbus_connection_register_object(connection, "/net/reactivated/Fprint/Manager",
                                                   manager->interfaces[0], &vtable, this, nullptr, nullptr);
        ids[1] = g_dbus_connection_register_object(connection, devicePath, device->interfaces[0], &vtable,
                                                   this, nullptr, nullptr);
        // The name is requested after both objects are registered, so a client that sees the name
        // finds them in place. Only reply code 1 counts as owned; a failed call or another code
        // leaves ready_ false.
        GVariant* reply = g_dbus_connection_call_sync(
            connection, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
            "RequestName", g_variant_new("(su)", "net.reactivated.Fprint", 4u), G_VARIANT_TYPE("(u)"),
            G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr);
        if (reply) {
            guint32 result = 0;
            g_variant_get(reply, "(u)", &result);
            owned = result == 1;
            g_variant_unref(reply);
        }
    }
    GMainLoop* loop = g_main_loop_new(context, FALSE);
    loop_ = loop;
    context_ = context;
    // Both pointers are stored before the promise is fulfilled, which makes them visible to the
    // thread that later runs the destructor.
    started.set_value(owned);
    if (owned) g_main_loop_run(loop);
    if (connection) {
        // An id of 0 marks a registration that failed and has nothing to undo.
        for (guint id : ids)
            if (id) g_dbus_connection_unregister_object(connection, id);
        g_dbus_connection_close_sync(connection, nullptr, nullptr);
        g_object_unref(connection);
    }
    // Dispatches whatever is still ready on the context, without blocking, before the thread gives
    // it up.
    while (g_main_context_iteration(context, FALSE)) {
    }
    g_dbus_node_info_unref(manager);
    g_dbus_node_info_unref(device);
    g_main_context_pop_thread_default(context);
}
