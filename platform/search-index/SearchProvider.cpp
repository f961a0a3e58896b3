/*
 * Answers search calls arriving over D-Bus from an index on disk. The constructor starts
 * State::run on the bus thread, which connects, registers the object, claims the name and then
 * runs the main loop, where methodCalled hands each call to search, describe or activate. Those
 * query the index and finish the D-Bus invocation from its callback, so a call can still be open
 * when the loop quits; the end of serve lets such answers out before the connection goes. The
 * mutex guards only `serving` and `ended`, through which other threads follow the provider's
 * progress.
 */
#include "platform/search-index/SearchProvider.hpp"

#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <string_view>
#include <vector>

#include <gio/gio.h>

#include "platform/desktop/PortalSettingWatcher.hpp"
#include "platform/search-index/FTSSearchIndex.hpp"

namespace search_index {

namespace {

// GIO checks incoming calls against these signatures before it calls methodCalled, which is why
// the arguments can be taken out there by position without a look at their types. A changed
// signature needs a matching change there.
constexpr const char* interfaceXml = R"(<node><interface name="org.gnome.Shell.SearchProvider2">
  <method name="GetInitialResultSet"><arg type="as" direction="in"/><arg type="as" direction="out"/></method>
  <method name="GetSubsearchResultSet"><arg type="as" direction="in"/><arg type="as" direction="in"/>
    <arg type="as" direction="out"/></method>
  <method name="GetResultMetas"><arg type="as" direction="in"/><arg type="aa{sv}" direction="out"/></method>
  <method name="ActivateResult"><arg type="s" direction="in"/><arg type="as" direction="in"/>
    <arg type="u" direction="in"/></method>
  <method name="LaunchSearch"><arg type="as" direction="in"/><arg type="u" direction="in"/></method>
</interface></node>)";

std::vector<std::string> strings(GVariant* array) {
    std::vector<std::string> out;
    GVariantIter iter;
    g_variant_iter_init(&iter, array);
    const gchar* text = nullptr;
    // The "&s" format lends a pointer into the array, so nothing is freed here; emplace_back makes
    // the copy that outlives the variant.
    while (g_variant_iter_next(&iter, "&s", &text))
        out.emplace_back(text);
    return out;
}

// Makes one query text of the terms: {"sales", "aud"} becomes "sales aud", and no terms give an
// empty text.
std::string joined(const std::vector<std::string>& terms) {
    std::string text;
    for (const auto& term : terms)
        text += (text.empty() ? "" : " ") + term;
    return text;
}

bool isHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

} // namespace

struct SearchProvider::State {
    Options options;
    desktop::BusThread& thread;
    // These three come from the BusThread and are not released here. Their initialisers read
    // `thread`, which must stay declared above them, since members are initialised in the order of
    // declaration.
    GMainContext* context = thread.context();
    GMainLoop* loop = thread.loop();
    GCancellable* cancellable = thread.cancellable();
    GDBusConnection* connection = nullptr;
    guint registration = 0, owner = 0;
    gulong closedHandler = 0;
    // State holds a reference of its own besides the one of the context. Letting go of the timer
    // thus takes two steps: destroy detaches it from the context, unref drops this reference.
    GSource* idle = nullptr;
    std::unique_ptr<FTSSearchIndex> index;

    std::mutex mutex;
    std::condition_variable changed;
    bool serving = false, ended = false;

    State(Options o, desktop::BusThread& t) : options(std::move(o)), thread(t) {}

    ~State() {
        if (idle) {
            g_source_destroy(idle);
            g_source_unref(idle);
        }
        if (connection) g_object_unref(connection);
    }

    void setServing(bool now) {
        std::lock_guard lock(mutex);
        serving = now;
        changed.notify_all();
    }

    // The index, when its file exists; made once and kept.
    FTSSearchIndex* openIndex() {
        if (index) return index.get();
        std::error_code ec;
        // Looked at again on every call until the file exists, so an index first written while the
        // provider runs is picked up. With the error code, a path that cannot be examined counts
        // as missing instead of throwing.
        if (!std::filesystem::is_regular_file(options.indexFile, ec)) return nullptr;
        index = std::make_unique<FTSSearchIndex>(options.indexFile);
        return index.get();
    }

    // Replaces the one-shot timer with a fresh one, so the loop quits only after a whole idle
    // period without a call. With idleSeconds 60 the timer is set to 60000 ms; a call after 59 s
    // moves the end to 119 s. Zero or less sets no timer.
    void restartIdleTimer() {
        if (options.idleSeconds <= 0) return;
        if (idle) {
            g_source_destroy(idle);
            g_source_unref(idle);
        }
        idle = g_timeout_source_new(static_cast<guint>(options.idleSeconds * 1000));
        g_source_set_callback(
            idle,
            [](gpointer data) {
                g_main_loop_quit(static_cast<State*>(data)->loop);
                return G_SOURCE_REMOVE;
            },
            this, nullptr);
        g_source_attach(idle, context);
    }

    // Answers the identifiers of the entries matching every term, best first.
    void search(const std::vector<std::string>& terms, GDBusMethodInvocation* invocation) {
        auto* found = openIndex();
        if (!found)
            return g_dbus_method_invocation_return_value(invocation, g_variant_new_parsed("(@as [],)"));
        const auto limit = options.maximumResults;
        // The callback takes the invocation and the limit by value, so it needs nothing of State
        // while it runs on the index's side. A failed query is answered with an empty list, not
        // with a D-Bus error.
        found->searchableItems(joined(terms), [invocation, limit](auto result) {
            GVariantBuilder ids;
            g_variant_builder_init(&ids, G_VARIANT_TYPE("as"));
            if (result) {
                // Only identifiers of the app's form count towards the limit: of 23 matches with 3
                // foreign ones among them, a limit of 20 still gives 20 answers.
                std::size_t count = 0;
                for (const auto& item : result.value())
                    if (count < limit && isEntryIdentifier(item.uniqueIdentifier)) {
                        g_variant_builder_add(&ids, "s", item.uniqueIdentifier.c_str());
                        ++count;
                    }
            }
            g_dbus_method_invocation_return_value(invocation, g_variant_new("(as)", &ids));
        });
    }

    // Each known identifier's title and description, in the order asked.
    void describe(std::vector<std::string> identifiers, GDBusMethodInvocation* invocation) {
        // Malformed identifiers are dropped before the query; when none is left the index is not
        // asked at all.
        std::erase_if(identifiers, [](const std::string& id) { return !isEntryIdentifier(id); });
        auto* found = openIndex();
        if (!found || identifiers.empty())
            return g_dbus_method_invocation_return_value(invocation, g_variant_new_parsed("(@aa{sv} [],)"));
        found->searchableItems(std::move(identifiers), [invocation](auto result) {
            GVariantBuilder metas;
            g_variant_builder_init(&metas, G_VARIANT_TYPE("aa{sv}"));
            if (result)
                for (const auto& item : result.value()) {
                    // Each entry becomes a dictionary of its own. Ending its builder gives a
                    // floating variant that the outer builder takes over, so there is nothing to
                    // unreference.
                    GVariantBuilder meta;
                    g_variant_builder_init(&meta, G_VARIANT_TYPE("a{sv}"));
                    g_variant_builder_add(&meta, "{sv}", "id",
                                          g_variant_new_string(item.uniqueIdentifier.c_str()));
                    g_variant_builder_add(&meta, "{sv}", "name",
                                          g_variant_new_string(item.attributeSet.title.c_str()));
                    g_variant_builder_add(&meta, "{sv}", "description",
                                          g_variant_new_string(item.attributeSet.contentDescription.c_str()));
                    g_variant_builder_add_value(&metas, g_variant_builder_end(&meta));
                }
            g_dbus_method_invocation_return_value(invocation, g_variant_new("(aa{sv})", &metas));
        });
    }

    // Hands an identifier the index holds to `activate`, on the provider's thread.
    void activate(const std::string& identifier, GDBusMethodInvocation* invocation) {
        // An identifier of the wrong form never reaches the index. The caller gets the same empty
        // reply whether or not something is activated.
        auto* found = isEntryIdentifier(identifier) ? openIndex() : nullptr;
        if (!found) return g_dbus_method_invocation_return_value(invocation, nullptr);
        found->searchableItems(std::vector<std::string>{identifier}, [this, invocation](auto result) {
            if (result && result.value().size() == 1 && options.activate) {
                // On the heap because it must outlive this callback; the destroy function given
                // with it frees it after the call has run, or if the source is dropped unrun.
                auto* call =
                    new std::pair<State*, std::string>(this, result.value().front().uniqueIdentifier);
                // Moves the call to the thread that runs the context, as `activate` promises. The
                // reply below does not wait for it.
                g_main_context_invoke_full(
                    context, G_PRIORITY_DEFAULT,
                    [](gpointer data) {
                        auto* c = static_cast<std::pair<State*, std::string>*>(data);
                        c->first->options.activate(c->second);
                        return G_SOURCE_REMOVE;
                    },
                    call, [](gpointer data) { delete static_cast<std::pair<State*, std::string>*>(data); });
            }
            g_dbus_method_invocation_return_value(invocation, nullptr);
        });
    }

    // Runs on the provider's thread for each call to the object. Every branch must finish its
    // invocation exactly once, here or later in an index callback: without an answer the caller
    // waits for its timeout, and the answer gives up the reference to the invocation.
    static void methodCalled(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method,
                             GVariant* parameters, GDBusMethodInvocation* invocation, gpointer data) {
        auto* self = static_cast<State*>(data);
        self->restartIdleTimer();
        const std::string_view name(method);
        if (name == "GetInitialResultSet") {
            // The child is a new reference. It can be dropped right after the call, even with the
            // query still running, because strings() has copied the text.
            GVariant* terms = g_variant_get_child_value(parameters, 0);
            self->search(strings(terms), invocation);
            g_variant_unref(terms);
        } else if (name == "GetSubsearchResultSet") {
            // A narrower search is a new search: every term must match anyway.
            GVariant* terms = g_variant_get_child_value(parameters, 1);
            self->search(strings(terms), invocation);
            g_variant_unref(terms);
        } else if (name == "GetResultMetas") {
            GVariant* ids = g_variant_get_child_value(parameters, 0);
            self->describe(strings(ids), invocation);
            g_variant_unref(ids);
        } else if (name == "ActivateResult") {
            const gchar* id = nullptr;
            // `id` points into `parameters`; the conversion to std::string for activate() makes
            // the copy that the query then works with.
            g_variant_get_child(parameters, 0, "&s", &id);
            self->activate(id, invocation);
        } else if (name == "LaunchSearch") {
            if (self->options.launch) self->options.launch();
            g_dbus_method_invocation_return_value(invocation, nullptr);
        } else {
            g_dbus_method_invocation_return_dbus_error(invocation, "org.freedesktop.DBus.Error.UnknownMethod",
                                                       "no such method");
        }
    }

    void run() {
        // With a cancelled start, no address or a failed connection, `connection` stays null and
        // serving is skipped, but the end is still announced below, so no waiter hangs.
        if (!g_cancellable_is_cancelled(cancellable) && !options.busAddress.empty())
            connection = g_dbus_connection_new_for_address_sync(
                options.busAddress.c_str(),
                static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                                  G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
                nullptr, cancellable, nullptr);
        if (connection) serve();
        // `ended` is set only after serve() has returned, so whoever waits for the end finds the
        // name and the object already given up.
        std::lock_guard lock(mutex);
        serving = false;
        ended = true;
        changed.notify_all();
    }

    void serve() {
        // The process must outlive the loss of its bus: the "closed" handler quits the loop
        // instead, and the clean-up below gets to run.
        g_dbus_connection_set_exit_on_close(connection, FALSE);
        closedHandler = g_signal_connect(connection, "closed",
                                         G_CALLBACK(+[](GDBusConnection*, gboolean, GError*, gpointer data) {
                                             g_main_loop_quit(static_cast<State*>(data)->loop);
                                         }),
                                         this);
        GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(interfaceXml, nullptr);
        static const GDBusInterfaceVTable vtable{methodCalled, nullptr, nullptr, {}};
        registration = g_dbus_connection_register_object(connection, objectPath, node->interfaces[0], &vtable,
                                                         this, nullptr, nullptr);
        // The registration keeps its own reference to the interface description, so the node is no
        // longer needed.
        g_dbus_node_info_unref(node);
        // The name is claimed after the object is registered, so a call sent as soon as the name
        // has an owner finds the object. The second callback also comes when the name cannot be
        // had in the first place; the loop then ends without ever having served.
        owner = g_bus_own_name_on_connection(
            connection, busName, G_BUS_NAME_OWNER_FLAGS_NONE,
            [](GDBusConnection*, const gchar*, gpointer data) {
                static_cast<State*>(data)->setServing(true);
            },
            [](GDBusConnection*, const gchar*, gpointer data) {
                g_main_loop_quit(static_cast<State*>(data)->loop);
            },
            this, nullptr);
        restartIdleTimer();
        g_main_loop_run(loop);
        setServing(false);
        g_bus_unown_name(owner);
        g_dbus_connection_unregister_object(connection, registration);
        g_signal_handler_disconnect(connection, closedHandler);
        // The index finishes its queries (whose answers may still go out) before it goes.
        index.reset();
        // Sends the answers still waiting in the connection's buffer before State drops it.
        g_dbus_connection_flush_sync(connection, nullptr, nullptr);
        // Runs what is still queued on the context, such as an activation handed over by the
        // index's last query, while State is still there to receive it.
        while (g_main_context_iteration(context, FALSE)) {
        }
    }
};

SearchProvider::SearchProvider(Options options) {
    if (options.busAddress.empty()) options.busAddress = starterBusAddress().value_or("");
    if (options.indexFile.empty()) options.indexFile = FTSSearchIndex::defaultFile();
    // State must be complete before the thread starts, because the thread works through a plain
    // pointer to it.
    state_ = std::make_unique<State>(std::move(options), thread_);
    thread_.start([state = state_.get()] { state->run(); });
}

SearchProvider::~SearchProvider() {
    // Members are destroyed in reverse order, so `state_` would go before `thread_`. Stopping the
    // thread here keeps State alive until run() is done with it.
    thread_.stop();
}

bool SearchProvider::waitUntilServing(double seconds) {
    std::unique_lock lock(state_->mutex);
    // `ended` is part of the condition so that a provider that cannot serve is reported at once,
    // not after the full time.
    state_->changed.wait_for(lock, std::chrono::duration<double>(seconds),
                             [&] { return state_->serving || state_->ended; });
    return state_->serving;
}

void SearchProvider::waitUntilEnded() {
    std::unique_lock lock(state_->mutex);
    state_->changed.wait(lock, [&] { return state_->ended; });
}

std::optional<std::string> SearchProvider::starterBusAddress() {
    // A variable that is set but empty counts as unset.
    if (const char* address = std::getenv("DBUS_STARTER_ADDRESS"); address && *address) return address;
    return desktop::PortalSettingWatcher::sessionBusAddress();
}

bool SearchProvider::isEntryIdentifier(std::string_view identifier) {
    const auto mark = identifier.find('?');
    // `mark` is also the length of the prefix, so 1 to 16 characters pass: "AUD?..." has 3, while
    // "?..." has 0 and fails.
    if (mark == std::string_view::npos || mark == 0 || mark > 16) return false;
    for (char c : identifier.substr(0, mark))
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
    const std::string_view uuid = identifier.substr(mark + 1);
    if (uuid.size() != 36) return false;
    for (std::size_t i = 0; i < uuid.size(); ++i) {
        // Groups of 8, 4, 4, 4 and 12 hex digits put the dashes at 8, 13, 18 and 23: 32 digits and
        // 4 dashes make the 36 characters.
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? uuid[i] != '-' : !isHex(uuid[i])) return false;
    }
    return true;
}

} // namespace search_index
