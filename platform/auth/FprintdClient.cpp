/*
 * Asks fprintd over D-Bus about the reader and runs verifications; each public query builds a
 * Session, uses it and tears it down. Method calls block, while scan results arrive as signals
 * that reach onStatus when nextStatus runs the Session's own main context. onStatus queues them
 * and scan takes them off again. A verification goes through device lookup, enrolled fingers,
 * Claim, VerifyStart, VerifyStop and Release, in that order and on one connection. The callbacks
 * run on the calling thread, so the queue needs no lock.
 */
#include "platform/auth/FprintdClient.hpp"

#include <algorithm>
#include <deque>
#include <gio/gio.h>
#include <memory>
#include <utility>

namespace auth {

namespace {

constexpr const char* serviceName = "net.reactivated.Fprint";
constexpr const char* managerPath = "/net/reactivated/Fprint/Manager";
constexpr const char* managerInterface = "net.reactivated.Fprint.Manager";
constexpr const char* deviceInterface = "net.reactivated.Fprint.Device";

const AuthError notAvailable{AuthError::biometryNotAvailable, "No fingerprint reader."};
const AuthError notEnrolled{AuthError::biometryNotEnrolled, "No finger is enrolled."};

struct VariantUnref {
    void operator()(GVariant* v) const { g_variant_unref(v); }
};
using Variant = std::unique_ptr<GVariant, VariantUnref>;

// The peer's D-Bus error name; empty when the error did not come from a peer.
std::string remoteName(const GError* error) {
    // Errors raised on this side, such as a call timeout, carry no peer name; the empty result
    // makes errorFor fall through to notAvailable.
    if (!error || !g_dbus_error_is_remote_error(error)) return {};
    gchar* name = g_dbus_error_get_remote_error(error);
    std::string result = name ? name : "";
    g_free(name);
    return result;
}

// No bus, no service, no reader, no permission: biometrics are not available here.
AuthError errorFor(const GError* error) {
    const std::string name = remoteName(error);
    if (name == "net.reactivated.Fprint.Error.NoEnrolledPrints") return notEnrolled;
    if (name == "net.reactivated.Fprint.Error.AlreadyInUse")
        return {AuthError::systemCancel, "The reader is in use."};
    if (name == "net.reactivated.Fprint.Error.Internal")
        return {AuthError::authenticationFailed, "The reader failed."};
    return notAvailable;
}

// One conversation: a connection of its own, whose signals are dispatched in a main context of
// its own on this thread.
class Session {
  public:
    explicit Session(const FprintdClient::Options& options) : options_(options) {
        context_ = g_main_context_new();
        // Must come before the connection is made and signals are subscribed: GDBus delivers both
        // "closed" and subscribed signals to the context that is the thread's default at that
        // moment.
        g_main_context_push_thread_default(context_);
        std::string address = options.busAddress;
        if (address.empty()) {
            gchar* system = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SYSTEM, nullptr, nullptr);
            if (system) address = system;
            g_free(system);
        }
        if (address.empty()) return;
        const auto flags = static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                                             G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION);
        // Connecting by address gives a private connection, unlike the shared one of
        // g_bus_get_sync, so the destructor may close it. The message bus flag makes GDBus
        // register with the bus, which calls by service name need. On failure connection_ stays
        // null.
        connection_ =
            g_dbus_connection_new_for_address_sync(address.c_str(), flags, nullptr, nullptr, nullptr);
        if (connection_) g_signal_connect(connection_, "closed", G_CALLBACK(onClosed), this);
    }

    ~Session() {
        if (connection_) {
            // Both callbacks carry `this`, so they are detached before the close; otherwise
            // closing could queue an onClosed for an object that is going away.
            if (subscription_) g_dbus_connection_signal_unsubscribe(connection_, subscription_);
            g_signal_handlers_disconnect_by_data(connection_, this);
            g_dbus_connection_close_sync(connection_, nullptr, nullptr);
            g_object_unref(connection_);
        }
        // Drops what the connection left queued for this context.
        while (g_main_context_iteration(context_, FALSE)) {
        }
        // Pop has to happen on the thread that pushed and with this context on top, so a Session
        // is kept as a local variable and Sessions on one thread nest strictly.
        g_main_context_pop_thread_default(context_);
        g_main_context_unref(context_);
    }

    // The registered callbacks hold this object's address, and the destructor gives up references
    // that a copy would give up again.
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    bool connected() const { return connection_ != nullptr; }

    // The reply, or none with `failure` set.
    Variant call(const std::string& path, const char* interface, const char* method, GVariant* arguments,
                 const char* replyType, AuthError* failure) {
        GError* error = nullptr;
        // The call takes over the floating `arguments`, so callers never unref them. connection_
        // must not be null here: callers outside the class check connected() first, or go through
        // enrolledReader, which does. A reply of another type than `replyType` counts as an error
        // too.
        GVariant* reply =
            g_dbus_connection_call_sync(connection_, serviceName, path.c_str(), interface, method, arguments,
                                        replyType ? G_VARIANT_TYPE(replyType) : nullptr,
                                        G_DBUS_CALL_FLAGS_NONE, options_.callTimeoutMs, nullptr, &error);
        if (!reply) {
            if (failure) *failure = errorFor(error);
            g_clear_error(&error);
            return nullptr;
        }
        return Variant(reply);
    }

    std::optional<std::string> defaultDevice(AuthError* failure) {
        auto reply = call(managerPath, managerInterface, "GetDefaultDevice", nullptr, "(o)", failure);
        if (!reply) return std::nullopt;
        const gchar* path = nullptr;
        g_variant_get(reply.get(), "(&o)", &path);
        // "&o" only borrows the path from the reply, so it is copied before the reply is released.
        return std::string(path);
    }

    // The default reader, when it has a finger of the user enrolled; else why not.
    std::optional<AuthError> enrolledReader(std::string& device) {
        if (!connected()) return notAvailable;
        AuthError failure;
        auto found = defaultDevice(&failure);
        if (!found) return failure;
        device = *found;
        return enrolled(device);
    }

    std::optional<AuthError> enrolled(const std::string& device) {
        AuthError failure;
        auto reply = call(device, deviceInterface, "ListEnrolledFingers",
                          g_variant_new("(s)", options_.user.c_str()), "(as)", &failure);
        if (!reply) return failure;
        // The reply is a tuple holding one array; the child comes with a reference of its own and
        // needs its own Variant.
        Variant fingers(g_variant_get_child_value(reply.get(), 0));
        if (g_variant_n_children(fingers.get()) == 0) return notEnrolled;
        return std::nullopt;
    }

    // Claims the reader, verifies with up to the set number of scans, lets the reader go.
    std::optional<AuthError> verify(const std::string& device, const std::function<void(bool)>& waiting) {
        AuthError failure;
        // A refused Claim leaves nothing to undo: `waiting` has not been told anything and no
        // Release is sent.
        if (!call(device, deviceInterface, "Claim", g_variant_new("(s)", options_.user.c_str()), nullptr,
                  &failure))
            return failure;
        // Subscribed before scan sends VerifyStart, so that a result that comes at once is not
        // lost. The device path filters out other readers.
        subscription_ = g_dbus_connection_signal_subscribe(connection_, serviceName, deviceInterface,
                                                           "VerifyStatus", device.c_str(), nullptr,
                                                           G_DBUS_SIGNAL_FLAGS_NONE, onStatus, this, nullptr);
        auto outcome = scan(device, waiting);
        if (waiting) waiting(false);
        // Runs whatever scan returned, so a failed or timed out check does not keep the reader
        // claimed. Its own failure is ignored because the outcome is already decided.
        if (connected_) call(device, deviceInterface, "Release", nullptr, nullptr, nullptr);
        return outcome;
    }

  private:
    std::optional<AuthError> scan(const std::string& device, const std::function<void(bool)>& waiting) {
        // At least one scan is made, even with attempts set to 0. Only "verify-no-match" goes
        // round again; the other outcomes return from inside the loop.
        for (int attempt = 0; attempt < std::max(1, options_.attempts); ++attempt) {
            // Drops leftovers of the previous scan, which would otherwise be taken for this one's
            // result.
            statuses_.clear();
            AuthError failure;
            if (!call(device, deviceInterface, "VerifyStart", g_variant_new("(s)", "any"), nullptr, &failure))
                return failure;
            if (waiting) waiting(true);
            // Each attempt gets a fresh deadline, but retries within it share one. A timeout of
            // 0.2 s is 200000 microseconds; with 30 s and 3 attempts the waiting can add up to 90
            // s.
            const gint64 deadline =
                g_get_monotonic_time() + static_cast<gint64>(options_.verifyTimeoutSeconds * G_USEC_PER_SEC);
            std::optional<std::pair<std::string, bool>> status;
            // Retries of a scan ("verify-retry-scan", "verify-swipe-too-short"...) are not final.
            while ((status = nextStatus(deadline)) && status->first != "verify-match" && !status->second) {
            }
            // Sent after a final status and after a timeout alike, since the next VerifyStart or
            // the Release expects the running verification to be stopped.
            if (connected_) call(device, deviceInterface, "VerifyStop", nullptr, nullptr, nullptr);
            // No status means either that the deadline passed or that the bus connection closed;
            // connected_ tells which.
            if (!status)
                return connected_ ? AuthError{AuthError::systemCancel, "No finger came in time."}
                                  : notAvailable;
            if (status->first == "verify-match") return std::nullopt;
            if (status->first == "verify-disconnected") return notAvailable;
            if (status->first != "verify-no-match")
                return AuthError{AuthError::authenticationFailed, "The reader failed."};
        }
        return AuthError{AuthError::authenticationFailed, "No finger matched."};
    }

    std::optional<std::pair<std::string, bool>> nextStatus(gint64 deadline) {
        // Results already queued are handed out even after the connection closed or the deadline
        // passed. The loop is needed because one iteration may dispatch something other than a
        // status.
        while (statuses_.empty() && connected_) {
            const gint64 left = deadline - g_get_monotonic_time();
            if (left <= 0) return std::nullopt;
            // The timer only wakes the blocking iteration below; the deadline is judged at the top
            // of the loop. Adding 1 ms keeps short rests from becoming a zero timeout that spins:
            // 400 microseconds left gives 1 ms, 2500 gives 3 ms.
            GSource* timer = g_timeout_source_new(static_cast<guint>(left / 1000 + 1));
            g_source_set_callback(
                timer, [](gpointer) -> gboolean { return G_SOURCE_REMOVE; }, nullptr, nullptr);
            g_source_attach(timer, context_);
            g_main_context_iteration(context_, TRUE);
            g_source_destroy(timer);
            g_source_unref(timer);
        }
        if (statuses_.empty()) return std::nullopt;
        auto status = statuses_.front();
        statuses_.pop_front();
        return status;
    }

    static void onStatus(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
                         GVariant* parameters, gpointer data) {
        // g_variant_get demands a matching format, so a signal with other contents is dropped
        // first.
        if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(sb)"))) return;
        const gchar* result = nullptr;
        gboolean done = FALSE;
        g_variant_get(parameters, "(&sb)", &result, &done);
        // The queue's string copies `result`, which points into `parameters` and is not ours to
        // keep.
        static_cast<Session*>(data)->statuses_.emplace_back(result, done != FALSE);
    }

    static void onClosed(GDBusConnection*, gboolean, GError*, gpointer data) {
        // Ends the wait in nextStatus early and stops scan and verify from sending VerifyStop and
        // Release to a closed bus.
        static_cast<Session*>(data)->connected_ = false;
    }

    // Borrowed from the FprintdClient, which must outlive the Session.
    const FprintdClient::Options& options_;
    GMainContext* context_ = nullptr;
    GDBusConnection* connection_ = nullptr;
    guint subscription_ = 0;
    // Whether the connection is still open, while connected() tells whether it was ever made.
    bool connected_ = true;
    std::deque<std::pair<std::string, bool>> statuses_;
};

} // namespace

FprintdClient::FprintdClient() : FprintdClient(Options{}) {}

FprintdClient::FprintdClient(Options options) : options_(std::move(options)) {}

bool FprintdClient::hasReader() const {
    Session session(options_);
    AuthError failure;
    // The reason for a missing reader is discarded; enrolment plays no part, so a reader without
    // fingers still counts.
    return session.connected() && session.defaultDevice(&failure);
}

std::optional<AuthError> FprintdClient::availability() const {
    Session session(options_);
    std::string device;
    return session.enrolledReader(device);
}

std::optional<AuthError> FprintdClient::verify(const std::function<void(bool)>& waiting) const {
    Session session(options_);
    std::string device;
    // Enrolment is checked again on the connection that will claim the reader, so callers need not
    // call availability() first.
    if (auto refused = session.enrolledReader(device)) return refused;
    return session.verify(device, waiting);
}

} // namespace auth
