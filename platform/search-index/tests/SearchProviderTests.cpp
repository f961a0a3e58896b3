// The search provider on a private bus, asked as the desktop's shell asks: searches, descriptions,
// activation of known entries only, the launch of the search, an index that does not exist yet,
// and the end when the bus goes away.
#include <gtest/gtest.h>

#include <future>
#include <string>
#include <vector>

#include <gio/gio.h>

#include "platform/desktop/tests/support/Reports.hpp"
#include "platform/search-index/FTSSearchIndex.hpp"
#include "platform/search-index/SearchProvider.hpp"
#include "platform/testing/PrivateBus.hpp"
#include "platform/testing/Testing.hpp"

using namespace search_index;

namespace {

// Both have the form that isEntryIdentifier accepts. The prefix and its mark take 4 characters, so
// substr(4) is the bare uuid, from which the tests build a well-formed identifier that the index
// does not hold.
const std::string sales = "AUD?0E984725-C51C-4BF4-9960-E1C80E27ABA0";
const std::string hotel = "GBP?6F9619FF-8B86-D011-B42D-00C04FC964FF";

// What the provider handed over, waited for from the test's thread.
using Handed = desktop_testing::Reports<std::string>;

// The desktop's shell: a connection to the bus and the interface's calls.
class Shell {
  public:
    // The message bus flag makes GIO say Hello while connecting, which a bus requires before it
    // passes on other messages.
    explicit Shell(const std::string& address)
        : connection_(g_dbus_connection_new_for_address_sync(
              address.c_str(),
              static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                                G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
              nullptr, nullptr, nullptr)) {}
    ~Shell() {
        if (connection_) g_object_unref(connection_);
    }

    std::vector<std::string> search(const std::vector<const char*>& terms) {
        // The "^as" format reads an array of C strings up to a null pointer, so the terms are
        // copied and given one.
        auto words = terms;
        words.push_back(nullptr);
        return strings(call("GetInitialResultSet", g_variant_new("(^as)", words.data()), "(as)"));
    }
    std::vector<std::string> subsearch(const std::vector<const char*>& terms) {
        auto words = terms;
        words.push_back(nullptr);
        // The signature asks for the earlier results, but the provider searches by the second
        // argument alone, so one fixed identifier will do.
        const char* previous[] = {sales.c_str(), nullptr};
        return strings(
            call("GetSubsearchResultSet", g_variant_new("(^as^as)", previous, words.data()), "(as)"));
    }
    // "id|name|description" per entry.
    std::vector<std::string> metas(const std::vector<std::string>& ids) {
        std::vector<const char*> asked;
        for (const auto& id : ids)
            asked.push_back(id.c_str());
        asked.push_back(nullptr);
        GVariant* reply = call("GetResultMetas", g_variant_new("(^as)", asked.data()), "(aa{sv})");
        std::vector<std::string> out;
        if (!reply) return out;
        GVariant* list = g_variant_get_child_value(reply, 0);
        for (gsize i = 0; i < g_variant_n_children(list); ++i) {
            GVariant* meta = g_variant_get_child_value(list, i);
            // The "&s" lookups lend pointers into `meta`, so the text is copied to `out` before
            // `meta` is released. A missing key leaves its pointer null and shows as an empty part
            // between the bars.
            const gchar *id = nullptr, *name = nullptr, *description = nullptr;
            g_variant_lookup(meta, "id", "&s", &id);
            g_variant_lookup(meta, "name", "&s", &name);
            g_variant_lookup(meta, "description", "&s", &description);
            out.push_back(std::string(id ? id : "") + "|" + (name ? name : "") + "|" +
                          (description ? description : ""));
            g_variant_unref(meta);
        }
        g_variant_unref(list);
        g_variant_unref(reply);
        return out;
    }
    // True means that the provider answered, not that anything was activated: it replies in the
    // same way to identifiers it drops. What was handed over is seen in `Handed`.
    bool activate(const std::string& id) {
        const char* terms[] = {"sal", nullptr};
        GVariant* reply = call("ActivateResult", g_variant_new("(s^asu)", id.c_str(), terms, 0u), nullptr);
        if (reply) g_variant_unref(reply);
        return reply != nullptr;
    }
    bool launch() {
        const char* terms[] = {"sal", nullptr};
        GVariant* reply = call("LaunchSearch", g_variant_new("(^asu)", terms, 0u), nullptr);
        if (reply) g_variant_unref(reply);
        return reply != nullptr;
    }

  private:
    // Blocks for up to 10 seconds and gives null on an error, a timeout or a reply of another type
    // than `reply`; a null `reply` accepts any type. The caller owns the result, while the
    // floating `parameters` are used up by the call.
    GVariant* call(const char* method, GVariant* parameters, const char* reply) {
        return g_dbus_connection_call_sync(connection_, SearchProvider::busName, SearchProvider::objectPath,
                                           SearchProvider::interfaceName, method, parameters,
                                           reply ? G_VARIANT_TYPE(reply) : nullptr, G_DBUS_CALL_FLAGS_NONE,
                                           10000, nullptr, nullptr);
    }
    // Takes over the reply and releases it. "^as" gives a newly allocated list, hence g_strfreev.
    // A failed call becomes an empty list.
    static std::vector<std::string> strings(GVariant* reply) {
        if (!reply) return {};
        gchar** list = nullptr;
        g_variant_get(reply, "(^as)", &list);
        std::vector<std::string> out(list, list + g_strv_length(list));
        g_strfreev(list);
        g_variant_unref(reply);
        return out;
    }
    GDBusConnection* connection_;
};

// idleSeconds keeps its default of 0, so the provider under test never ends by its timer, only
// with its bus or its destructor.
SearchProvider::Options options(const std::string& address, const std::filesystem::path& file,
                                Handed& handed) {
    SearchProvider::Options o;
    o.busAddress = address;
    o.indexFile = file;
    o.activate = [sink = handed.sink()](const std::string& id) { sink("activate " + id); };
    o.launch = [sink = handed.sink()] { sink("launch"); };
    return o;
}

} // namespace

TEST(SearchProvider, AnswersTheShellFromTheIndexAndHandsOverOnlyItsOwnEntries) {
    auto bus = std::make_unique<PrivateBus>();
    if (bus->address().empty()) GTEST_SKIP() << "no dbus-daemon";
    varnel_testing::TempDir dir;
    const auto file = dir.path() / "items.sqlite";
    {
        // The inner scope closes the index before the provider opens the same file, and the wait
        // below makes sure that the entries have been written by then.
        FTSSearchIndex index(file);
        std::promise<void> done;
        index.indexSearchableItems(
            {{sales,
              "com.halvenworks.quondel",
              {kContentTypeJSON, "Sales", "54900.0 AUD = 494.1 USD", {"Varnel", "Sales"}}},
             {hotel,
              "com.halvenworks.quondel",
              {kContentTypeJSON, "Hôtel", "90.0 GBP = 106.74 USD", {"Varnel", "Hôtel"}}},
             {"not an entry of the app", "com.halvenworks.quondel", {kContentTypeJSON, "Sales tax", "", {}}}},
            [&](auto) { done.set_value(); });
        done.get_future().wait();
    }
    Handed handed;
    SearchProvider provider(options(bus->address(), file, handed));
    // Without this wait the first call could reach the bus before the name has an owner.
    ASSERT_TRUE(provider.waitUntilServing(10));
    Shell shell(bus->address());

    // "Sales tax" matches "sal" as well, but its identifier has no question mark, so the provider
    // leaves it out of the answer.
    EXPECT_EQ(shell.search({"sal"}), std::vector<std::string>{sales});
    EXPECT_EQ(shell.search({"varnel", "hotel"}), std::vector<std::string>{hotel});
    // "sales" comes from the title and "aud" from the description: the terms may match in
    // different parts of an entry.
    EXPECT_EQ(shell.subsearch({"sales", "aud"}), std::vector<std::string>{sales});
    EXPECT_TRUE(shell.search({"nothing"}).empty());
    // Of the four asked, the second fails the check of the form and the third passes it but is not
    // in the index. The other two come back in the order asked, hotel first.
    EXPECT_EQ(shell.metas({hotel, "not an entry of the app", "EUR?" + sales.substr(4), sales}),
              (std::vector<std::string>{hotel + "|Hôtel|90.0 GBP = 106.74 USD",
                                        sales + "|Sales|54900.0 AUD = 494.1 USD"}));

    // Only what the index holds is handed over; a made-up identifier is answered and dropped.
    EXPECT_TRUE(shell.activate("EUR?" + sales.substr(4)));
    // This one is turned away by its form alone, before the index is asked; the one above gets as
    // far as the lookup and finds no entry.
    EXPECT_TRUE(shell.activate("../../bin/sh"));
    EXPECT_TRUE(shell.activate(sales));
    EXPECT_TRUE(shell.launch());
    ASSERT_TRUE(handed.waitFor(2));
    // The order is certain: the provider queues the activation on its context before it replies,
    // and the shell asks for the launch only after that reply.
    EXPECT_EQ(handed.values, (std::vector<std::string>{"activate " + sales, "launch"}));

    // The bus goes: so does the provider.
    bus.reset();
    provider.waitUntilEnded();
}

TEST(SearchProvider, AMissingIndexHasNoResultsAndIsNotMade) {
    PrivateBus bus;
    if (bus.address().empty()) GTEST_SKIP() << "no dbus-daemon";
    varnel_testing::TempDir dir;
    Handed handed;
    // Neither the file nor its directory exists, so openIndex() gives null on each of the calls
    // below, and each must still be answered.
    SearchProvider provider(options(bus.address(), dir.path() / "none" / "items.sqlite", handed));
    ASSERT_TRUE(provider.waitUntilServing(10));
    Shell shell(bus.address());
    EXPECT_TRUE(shell.search({"sales"}).empty());
    EXPECT_TRUE(shell.metas({sales}).empty());
    EXPECT_TRUE(shell.activate(sales));
    // Checked after the calls, since it is a query that would have opened, and so made, the index.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "none"));
    EXPECT_TRUE(SearchProvider::isEntryIdentifier(sales));
    // In turn: nothing at all, no prefix, no question mark, a slash in the prefix, a uuid of 35
    // characters, and an x where the first dash belongs.
    for (const char* bad :
         {"", "?0E984725-C51C-4BF4-9960-E1C80E27ABA0", "AUD0E984725-C51C-4BF4-9960-E1C80E27ABA0",
          "A/D?0E984725-C51C-4BF4-9960-E1C80E27ABA0", "AUD?0E984725-C51C-4BF4-9960-E1C80E27ABA",
          "AUD?0E984725xC51C-4BF4-9960-E1C80E27ABA0"})
        EXPECT_FALSE(SearchProvider::isEntryIdentifier(bad)) << bad;
}
