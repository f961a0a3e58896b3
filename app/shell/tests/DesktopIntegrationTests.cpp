// The program as the desktop meets it: started by its launcher's command line with and without a
// link, a focus filter written before it starts, and its saved conversions in the desktop's search
// (the message bus starting the search provider from its service file, a chosen result opening in
// the app).
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>
#include <string>
#include <vector>

#include <gio/gio.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/bookmarks/QuondelDBManager.hpp"
#include "app/shell/tests/support/ProgramRunner.hpp"
#include "platform/foundation/Defaults.hpp"
#include "platform/foundation/Files.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/foundation/Shared.hpp"
#include "platform/search-index/FTSSearchIndex.hpp"
#include "platform/testing/PrivateBus.hpp"
#include "platform/testing/Testing.hpp"

using namespace program_testing;

namespace {

class DesktopTest : public ::testing::Test {
  protected:
    varnel_testing::TempHome home;

    // The app-group suite of the profile, as the program left it.
    std::optional<std::string> stored(const char* key) {
        return foundation::Defaults(foundation::Defaults::suiteFile(foundation::kAppGroupIdentifier))
            .stringForKey(key);
    }
};

// The launcher's command line with its field code expanded as the desktop does: %u becomes the
// link, or goes when there is none; the program is the build's.
std::vector<std::string> launcherCommand(const std::optional<std::string>& link) {
    std::ifstream entry(VARNEL_DESKTOP_ENTRY);
    std::string line, exec;
    while (std::getline(entry, line) && line != "[Desktop Action allclear]")
        if (line.starts_with("Exec=")) exec = line.substr(5);
    std::vector<std::string> command;
    std::istringstream words(exec);
    for (std::string word; words >> word;) {
        if (word == "%u") {
            if (link) command.push_back(*link);
        } else {
            command.push_back(command.empty() && word == "varnel" ? std::string(VARNEL_PROGRAM) : word);
        }
    }
    return command;
}

// The one list of strings a reply holds.
std::vector<std::string> strings(GVariant* tuple) {
    gchar** list = nullptr;
    g_variant_get(tuple, "(^as)", &list);
    std::vector<std::string> out(list, list + g_strv_length(list));
    g_strfreev(list);
    return out;
}

// The desktop's session: the bus starts the provider from the build's service file, in this
// environment (this profile, no display, the build's `varnel` first on the path); the shell calls
// the provider over it.
class DesktopSession {
  public:
    DesktopSession() {
        if (bus_.address().empty()) return;
        shell_ = g_dbus_connection_new_for_address_sync(
            bus_.address().c_str(),
            static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                              G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, nullptr);
    }
    ~DesktopSession() {
        if (shell_) g_object_unref(shell_);
    }
    DesktopSession(const DesktopSession&) = delete;
    DesktopSession& operator=(const DesktopSession&) = delete;

    bool running() const { return !bus_.address().empty(); }
    bool connected() const { return shell_ != nullptr; }

    // A call of the search provider; its reply (to unref), none when it failed.
    GVariant* call(const char* method, GVariant* parameters, const char* reply) {
        GError* error = nullptr;
        GVariant* answer = g_dbus_connection_call_sync(
            shell_, "com.halvenworks.quondel.SearchProvider", "/com/halvenworks/quondel/SearchProvider",
            "org.gnome.Shell.SearchProvider2", method, parameters, reply ? G_VARIANT_TYPE(reply) : nullptr,
            G_DBUS_CALL_FLAGS_NONE, 20000, nullptr, &error);
        EXPECT_TRUE(answer) << method << ": " << (error ? error->message : "");
        if (error) g_error_free(error);
        return answer;
    }
    // The identifiers the search for one term finds.
    std::vector<std::string> search(const char* term) {
        const char* terms[] = {term, nullptr};
        GVariant* found = call("GetInitialResultSet", g_variant_new("(^as)", terms), "(as)");
        if (!found) return {};
        auto ids = strings(found);
        g_variant_unref(found);
        return ids;
    }

  private:
    varnel_testing::ScopedEnv noDisplay_{"DISPLAY", std::nullopt},
        noWayland_{"WAYLAND_DISPLAY", std::nullopt};
    // A sanitizer build's programs: fontconfig's process-long allocations are no finding here.
    varnel_testing::ScopedEnv leaks_{"ASAN_OPTIONS", "detect_leaks=0"};
    varnel_testing::ScopedEnv path_{"PATH", std::filesystem::path(VARNEL_PROGRAM).parent_path().string() +
                                                ":" +
                                                std::string(std::getenv("PATH") ? std::getenv("PATH") : "")};
    PrivateBus bus_{{VARNEL_BUS_SERVICES}};
    GDBusConnection* shell_ = nullptr;
};

} // namespace

TEST_F(DesktopTest, TheLauncherStartsTheAppWithAndWithoutALink) {
    // From the menu: no link, the app starts (headless here: no display) and ends well.
    auto menu = launcherCommand(std::nullopt);
    ASSERT_EQ(menu, std::vector<std::string>{VARNEL_PROGRAM});
    auto started = runProgram(menu, home.path());
    EXPECT_EQ(started.status, 0) << started.out;
    EXPECT_EQ(started.out.find("needs a value"), std::string::npos) << started.out;

    // A link: the pair is the link's.
    auto pair = runProgram(launcherCommand("quondel://currency_pairs/chf_jpy"), home.path());
    ASSERT_EQ(pair.status, 0) << pair.out;
    EXPECT_EQ(stored("inputCurrencyCode"), "CHF");
    EXPECT_EQ(stored("outputCurrencyCode"), "JPY");

    // A page link typed without its final "/" opens the page as well.
    auto command = launcherCommand("quondel://bookmarkPage");
    command.push_back("--dump");
    auto page = runProgram(command, home.path());
    ASSERT_EQ(page.status, 0) << page.out;
    EXPECT_TRUE(hasLine(page.out, "Bookmarks")) << page.out;
}

TEST_F(DesktopTest, AFocusFilterWrittenBeforeLaunchShowsOnTheConverterUntilItGoes) {
    ASSERT_EQ(runProgram(launcherCommand("quondel://currency_pairs/CHF_JPY"), home.path()).status, 0);
    const auto filter = home.path() / "config" / "focus-filter.json";
    std::filesystem::create_directories(filter.parent_path());
    std::ofstream(filter) << R"({"themeMode": "varnelDefault", "fromCurrency": "EUR", "toCurrency": "USD"})";

    const auto converter = [&] {
        auto run = runProgram({VARNEL_PROGRAM, "--headless", "--dump"}, home.path());
        EXPECT_EQ(run.status, 0) << run.out;
        auto lines = dumpLines(run.out);
        std::vector<std::string> codes;
        for (const auto& l : lines)
            if (l == "EUR" || l == "USD" || l == "CHF" || l == "JPY" || l == " Focus ") codes.push_back(l);
        return codes;
    };
    EXPECT_EQ(converter(), (std::vector<std::string>{" Focus ", "EUR", "USD"}));
    // The focus has ended: the user's own pair, no badge.
    std::filesystem::remove(filter);
    EXPECT_EQ(converter(), (std::vector<std::string>{"CHF", "JPY"}));
}

#ifdef VARNEL_WIDGET_HOST
// The widget host's Focus settings write the filter the app then applies; a filter file the app
// cannot read is named on the converter, and the values applied before stay.
TEST_F(DesktopTest, TheWidgetHostsFocusFilterReachesTheAppAndABadFileIsNamedThere) {
    // The user's own pair.
    ASSERT_EQ(runProgram(launcherCommand("quondel://currency_pairs/CHF_GBP"), home.path()).status, 0);
    for (const char* value : {"eur", "yen"}) {
        auto set = runProgram(
            {VARNEL_WIDGET_HOST, "focus-filter", "set", *value == 'e' ? "from" : "to", value}, home.path());
        ASSERT_EQ(set.status, 0) << set.out;
    }
    const std::string notice = "The focus filter names an unknown theme, “sepia”.";
    const auto converter = [&] {
        auto run = runProgram({VARNEL_PROGRAM, "--headless", "--dump"}, home.path());
        EXPECT_EQ(run.status, 0) << run.out;
        std::vector<std::string> shown;
        for (const auto& l : dumpLines(run.out))
            if (l == "EUR" || l == "JPY" || l == " Focus " || l == notice) shown.push_back(l);
        return shown;
    };
    EXPECT_EQ(converter(), (std::vector<std::string>{" Focus ", "EUR", "JPY"}));

    const auto file = home.path() / "config" / "focus-filter.json";
    ASSERT_TRUE(foundation::files::writeAtomically(file, R"({"themeMode": "sepia"})").isSuccess());
    EXPECT_EQ(converter(), (std::vector<std::string>{" Focus ", "EUR", "JPY", notice}));

    ASSERT_EQ(runProgram({VARNEL_WIDGET_HOST, "focus-filter", "clear"}, home.path()).status, 0);
    EXPECT_EQ(converter(), std::vector<std::string>{});
}
#endif

TEST_F(DesktopTest, SavedConversionsReachTheDesktopSearchAndAResultOpensInTheApp) {
    // The provider's entry beside the launcher names the bus name the service file starts.
    std::ifstream ini(VARNEL_SEARCH_PROVIDER_INI);
    std::stringstream iniText;
    iniText << ini.rdbuf();
    EXPECT_NE(iniText.str().find("DesktopId=varnel.desktop"), std::string::npos);
    EXPECT_NE(iniText.str().find("BusName=com.halvenworks.quondel.SearchProvider"), std::string::npos);

    // Two saved conversions, one of them private, indexed as the app indexes them.
    QuondelTapeItem rent;
    rent.title = "Rent Lisbon";
    rent.inputCurrency = "EUR";
    rent.outputCurrency = "GBP";
    rent.inputValue = 120;
    rent.conversionRate = 0.5;
    QuondelTapeItem secret = rent;
    secret.uuid = QuondelTapeItem().uuid;
    secret.title = "Rent secret";
    secret.isPrivate = true;
    {
        auto store = QuondelDBManager::open(QuondelDBManager::defaultFile());
        ASSERT_TRUE(store);
        ASSERT_TRUE(store.value()->add(rent));
        ASSERT_TRUE(store.value()->add(secret));
        auto index =
            std::make_shared<search_index::FTSSearchIndex>(search_index::FTSSearchIndex::defaultFile());
        foundation::Shared<search_index::SearchIndex>::Override scopedIndex{index};
        store.value()->indexSpotlight();
        // The rebuild clears, then indexes from the clearing's answer: two rounds of the index's queue.
        for (int round = 0; round < 2; ++round) {
            std::promise<void> done;
            index->searchableItems(std::string("x"), [&](auto) { done.set_value(); });
            done.get_future().wait();
        }
    }

    DesktopSession desktop;
    if (!desktop.running()) GTEST_SKIP() << "no dbus-daemon";
    ASSERT_TRUE(desktop.connected());
    const auto ids = desktop.search("lisb");
    // The private one stays out of the search.
    ASSERT_EQ(ids, std::vector<std::string>{"EUR?" + rent.uuid});

    const char* asked[] = {ids[0].c_str(), "EUR?not-a-uuid", nullptr};
    GVariant* metas = desktop.call("GetResultMetas", g_variant_new("(^as)", asked), "(aa{sv})");
    ASSERT_TRUE(metas);
    gchar* text = g_variant_print(metas, FALSE);
    const std::string shown = text;
    g_free(text);
    g_variant_unref(metas);
    EXPECT_NE(shown.find("'name': <'Rent Lisbon'>"), std::string::npos) << shown;
    EXPECT_NE(shown.find("'description': <'120.0 EUR = 60.0 GBP'>"), std::string::npos) << shown;

    // Choosing it opens the app on that conversion, which the app keeps as the user's pair.
    const char* none[] = {nullptr};
    GVariant* activated =
        desktop.call("ActivateResult", g_variant_new("(s^asu)", ids[0].c_str(), none, 0u), nullptr);
    if (activated) g_variant_unref(activated);
    foundation::RunLoop::main().runUntil([&] { return stored("inputCurrencyCode") == "EUR"; }, 30);
    EXPECT_EQ(stored("inputCurrencyCode"), "EUR");
    EXPECT_EQ(stored("outputCurrencyCode"), "GBP");
}

// While the app runs, what it saves is found at once, and what another window of it (another
// process) renames or removes is found under its new title, or gone, without a relaunch.
TEST_F(DesktopTest, WhileTheAppRunsTheDesktopSearchFollowsItsSavedConversions) {
    DesktopSession desktop;
    if (!desktop.running()) GTEST_SKIP() << "no dbus-daemon";
    ASSERT_TRUE(desktop.connected());
    // The app saves a titled conversion and stays open.
    Started app = startProgram(
        {VARNEL_PROGRAM, "--headless", "--keys", "12{cmd+b}Lunch Lisbon{return}", "--wait", "300"},
        home.path(), false, {});
    ASSERT_GT(app.pid, 0);
    struct Ends {
        Started& app;
        ~Ends() {
            kill(app.pid, SIGTERM);
            close(app.output);
            waitpid(app.pid, nullptr, 0);
        }
    } ends{app};
    const auto runs = [&] { return waitpid(app.pid, nullptr, WNOHANG) == 0; };
    auto& loop = foundation::RunLoop::main();
    ASSERT_TRUE(loop.runUntil([&] { return desktop.search("lisbon").size() == 1; }, 60));
    ASSERT_TRUE(runs()) << "found while the app runs, not when it quits";

    auto store = QuondelDBManager::open(QuondelDBManager::defaultFile());
    ASSERT_TRUE(store);
    const auto saved = store.value()->fetchAllItems();
    ASSERT_EQ(saved.size(), 1u);
    ASSERT_TRUE(store.value()->updateItem(saved[0].uuid, std::string("Dinner Porto")));
    EXPECT_TRUE(loop.runUntil(
        [&] { return desktop.search("porto").size() == 1 && desktop.search("lisbon").empty(); }, 60));
    ASSERT_TRUE(store.value()->softDeleteItems({saved[0].uuid}));
    EXPECT_TRUE(loop.runUntil([&] { return desktop.search("porto").empty(); }, 60));
    EXPECT_TRUE(runs());
}
