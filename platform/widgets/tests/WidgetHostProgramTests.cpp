// The host program end to end: its verbs, --once and --click against the extension programs (the
// real ones when the build has them, else the fake) and a fake app that records its arguments.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <tuple>

#include <nlohmann/json.hpp>

#include "platform/foundation/Files.hpp"
#include "platform/testing/Testing.hpp"
#include "platform/widgets/ProcessRunner.hpp"
#include "platform/widgets/WidgetCenter.hpp"
#include "platform/widgets/WidgetConfiguration.hpp"
#include "platform/widgets/WidgetExtensionClient.hpp"
#include "platform/widgets/WidgetHost.hpp"
#include "platform/widgets/tests/support/FakePrograms.hpp"
#include "platform/widgets/tests/support/Settle.hpp"

namespace widgets {
namespace {

using widgets::testing::FakePrograms;
using widgets::testing::settled;

constexpr const char* kGraph = "com.halvenworks.quondel.quondel-widget";
constexpr const char* kQuickAction = "com.halvenworks.quondel.qa-widget";

// A final newline adds no empty entry: "a\nb\n" gives two lines. Empty lines in the middle are
// kept, so the size can be compared with the number of widgets reported.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

// Looks at the first four bytes only, not at whether the picture decodes. A file that is missing
// or cannot be read gives false, so callers need no separate check that it exists.
bool isPNG(const std::filesystem::path& file) {
    auto bytes = foundation::files::read(file);
    return bytes.isSuccess() && bytes.value().starts_with("\x89PNG");
}

// Gives each test a home folder of its own and a host program to run in it. Every call of host()
// is a new process, so what one command leaves for the next has to go through the files in that
// home.
class WidgetHostProgramTest : public ::testing::Test {
  protected:
    // With false the host works against the fake extension, whose fixed kinds and choices the
    // tests of this class spell out.
    explicit WidgetHostProgramTest(bool real = false) : programs(real) {}

    // The arguments are taken by value, so putting the program's path in front does not change the
    // caller's list. Tests that compare the output exactly leave standard error out; those that
    // look for an error message ask for it.
    ProcessOutcome host(std::vector<std::string> args, bool withStandardError = false) {
        args.insert(args.begin(), programs.host());
        return ProcessRunner::run(args, 120, 4u << 20, withStandardError);
    }
    std::filesystem::path listFile() const { return home.path() / "config" / "widgets.json"; }

    // Declared first so that the home exists before `programs` is built and is taken away after it
    // is gone.
    varnel_testing::TempHome home;
    // Both variables are unset for the length of a test, so a desktop session of the person
    // running the tests plays no part in it.
    varnel_testing::ScopedEnv noDisplay{"DISPLAY", std::nullopt}, noWayland{"WAYLAND_DISPLAY", std::nullopt};
    FakePrograms programs;
};

// Asks for the real extension programs; programs.real() tells whether they were there. Tests that
// expect the real programs' texts skip themselves without them. The rendering test and the reload
// test take kinds and families from the list reply, so they run with either.
class WidgetHostEndToEndTest : public WidgetHostProgramTest {
  protected:
    WidgetHostEndToEndTest() : WidgetHostProgramTest(true) {}
};

TEST_F(WidgetHostEndToEndTest, RendersTheWidgetsAndOpensAPairInTheApp) {
    SCOPED_TRACE(programs.real() ? "the real extension programs" : "the fake extension");
    // A client beside the host, used to learn which kinds, families and recommendations there are
    // before the host is told to add them.
    WidgetExtensionClient client({programs.widgets(), programs.configuration()}, 60);
    auto kinds = client.list();
    ASSERT_TRUE(kinds.isSuccess()) << kinds.error().message;
    std::map<std::string, std::string> family;
    // Takes the first family of each kind. at(0) throws for a kind without families, which fails
    // the test instead of reading past the end.
    for (const auto& d : kinds.value())
        family[d.kind] = d.families.at(0);
    // Checked before family[...] is used below, because operator[] would quietly insert an empty
    // family for a kind that is not there.
    ASSERT_TRUE(family.contains(kGraph) && family.contains(kQuickAction));

    // A rate graph, and a quick-action widget for each recommended configuration.
    auto added = host({"add", kGraph, family[kGraph]});
    ASSERT_EQ(added.exitCode, 0) << added.output;
    EXPECT_EQ(added.output, "Added widget 1\n");
    auto recommendations = client.recommendations(kQuickAction);
    ASSERT_TRUE(recommendations.isSuccess()) << recommendations.error().message;
    for (const auto& r : recommendations.value())
        ASSERT_EQ(
            host({"add", kQuickAction, family[kQuickAction], "--configuration", r.configuration}).exitCode,
            0);

    auto once = host({"--once"});
    ASSERT_EQ(once.exitCode, 0) << once.output;
    auto shown = lines(once.output);
    // One line for each widget: the graph and one for every recommendation. With two
    // recommendations that makes three.
    ASSERT_EQ(shown.size(), recommendations.value().size() + 1);
    std::optional<std::string> pairWidget, pairURL;
    for (const auto& line : shown) {
        // The id is what stands before the first colon, and it also names the picture: a line that
        // starts with "2:" belongs to 2.png.
        const std::string id = line.substr(0, line.find(':'));
        const auto png = home.path() / "cache" / "widgets" / (id + ".png");
        EXPECT_NE(line.find(png.string()), std::string::npos) << line;
        EXPECT_TRUE(isPNG(png)) << png;
        // Only the first widget with a pair link is kept. The link is the last thing on its line,
        // so the rest of the line from there is the whole URL.
        if (auto at = line.find("quondel://currency_pairs/"); at != std::string::npos && !pairWidget) {
            pairWidget = id;
            pairURL = line.substr(at);
        }
    }
    ASSERT_TRUE(pairWidget) << once.output;

    auto click = host({"--click", *pairWidget});
    ASSERT_EQ(click.exitCode, 0) << click.output;
    // The complete record of the app's calls is compared, so this also shows that neither adding
    // nor --once opened the app.
    EXPECT_EQ(programs.appCalls(), std::vector<std::string>{"--open-url " + *pairURL});
}

// A home given relative to where the host starts: the host and every extension it starts read and
// write the same folders, so each widget shows its picture.
TEST_F(WidgetHostEndToEndTest, ARelativeHomeIsTheSameFoldersForEveryProgram) {
    if (!programs.real()) GTEST_SKIP() << "the build has no extension programs";
    // The same folder as `home`, now written relative to the current folder, for this test only.
    // listFile() goes on using home.path(), so the checks below find files only if the host
    // resolved the relative path to that very folder.
    varnel_testing::ScopedEnv relative(
        "VARNEL_HOME", std::filesystem::relative(home.path(), std::filesystem::current_path()).string());
    ASSERT_TRUE(std::filesystem::path(std::getenv("VARNEL_HOME")).is_relative());
    ASSERT_EQ(host({"add", kGraph, "systemSmall"}).exitCode, 0);
    EXPECT_TRUE(std::filesystem::exists(listFile()));
    // Standard error is read as well, so a complaint in either stream is caught by the two
    // searches below.
    auto shown = host({"--headless", "--dump"}, true);
    ASSERT_EQ(shown.exitCode, 0) << shown.output;
    EXPECT_EQ(shown.output.find("Not available"), std::string::npos) << shown.output;
    EXPECT_EQ(shown.output.find("cannot show"), std::string::npos) << shown.output;
    EXPECT_TRUE(isPNG(home.path() / "cache" / "widgets" / "1.png"));
}

// The configuration panel names the values as the intent definition does, and a choice is stored
// as its raw value.
TEST_F(WidgetHostEndToEndTest, ThePanelShowsTheNamesOfTheDecimalPlacesAndPeriods) {
    if (!programs.real()) GTEST_SKIP() << "the build has no extension programs";
    ASSERT_EQ(host({"add", kGraph, "systemSmall"}).exitCode, 0);
    // Nothing has been chosen yet, so these are the defaults, in the order of the intent's
    // parameters.
    EXPECT_EQ(host({"list"}).output, std::string("1  ") + kGraph +
                                         "  systemSmall  fromCurrency=EUR, toCurrency=USD, "
                                         "decimalPlaces=Automatic, chartDays=3 Months\n");
    // The steps run in the order given. The first dump catches the open list of decimal places,
    // the second the panel after both choices. Choices are tapped by raw value, which is not the
    // number in the name: choice-4 is "2 Decimal Places" and choice-2 of the period is "1 Month".
    auto panel = host({"--headless", "--tap", "configure-1", "--tap", "parameter-decimalPlaces", "--dump",
                       "--tap", "choice-4", "--tap", "parameter-chartDays", "--tap", "choice-2", "--dump"},
                      true);
    ASSERT_EQ(panel.exitCode, 0) << panel.output;
    // Searched as one piece, so the order of the names counts and nothing may stand between them.
    const std::string choices = "CHOOSE DECIMAL PLACES\nAutomatic\nNo Decimal Places\n1 Decimal Place\n"
                                "2 Decimal Places\n3 Decimal Places\n4 Decimal Places\n";
    EXPECT_NE(panel.output.find(choices), std::string::npos) << panel.output;
    // After the choices, the parameter rows show them by name.
    for (const char* row : {"Decimal Places\n2 Decimal Places\n", "Chart Period\n1 Month\n"})
        EXPECT_NE(panel.output.find(row), std::string::npos) << panel.output;
    EXPECT_NE(host({"list"}).output.find("decimalPlaces=2 Decimal Places, chartDays=1 Month"),
              std::string::npos);
    // Loads the file the host wrote, since the names shown above would not reveal whether 4 and 2
    // or their names were stored.
    WidgetList list(listFile());
    ASSERT_TRUE(list.load().isSuccess());
    EXPECT_EQ(WidgetConfiguration::integerValue(list.widgets().at(0).configuration, "decimalPlaces"), 4);
    EXPECT_EQ(WidgetConfiguration::integerValue(list.widgets().at(0).configuration, "chartDays"), 2);
}

// The app's focus filter from the command line: its summary, a value by name, code or search
// text, what cannot be chosen, a filter that cannot be read, and its removal.
TEST_F(WidgetHostEndToEndTest, TheFocusFilterIsSetFromTheCommandLine) {
    if (!programs.real()) GTEST_SKIP() << "the build has no extension programs";
    const auto file = home.path() / "config" / "focus-filter.json";
    // No file exists yet: the summary then shows the theme alone, at its default.
    EXPECT_EQ(host({"focus-filter"}).output, "Customize Varnel for Your Focus Mode\nSet Theme\nDefault\n");
    // Without a value, set changes nothing and lists the choices, each with its raw value in
    // parentheses.
    EXPECT_EQ(host({"focus-filter", "set", "theme"}).output,
              "  Default  (varnelDefault)\n  Dark  (dark)\n  Light  (light)\n");
    EXPECT_NE(host({"focus-filter", "set", "to", "--search", "franc"}).output.find("  CHF  Swiss Franc\n"),
              std::string::npos);
    // Letter case does not matter, and what is stored is the raw value "dark", as the file shows
    // further down.
    EXPECT_EQ(host({"focus-filter", "set", "theme", "DARK"}).output, "Set Theme\nDark\n");
    // "yen" is neither a code nor a full name; it is accepted because the search leads to a single
    // currency. The next two lines give a code and a full name.
    EXPECT_EQ(host({"focus-filter", "set", "from", "yen"}).output, "Set Theme and From\nDark and JPY\n");
    EXPECT_EQ(host({"focus-filter", "set", "to", "usd"}).output,
              "Set Theme, From, and To\nDark, JPY, and USD\n");
    EXPECT_EQ(host({"focus-filter", "set", "to", "Swiss Franc"}).output,
              "Set Theme, From, and To\nDark, JPY, and CHF\n");
    auto stored = nlohmann::json::parse(foundation::files::read(file).value());
    // Compared as parsed JSON, so spacing and key order are free. The file uses the parameters'
    // own names, where the command line takes theme, from and to.
    EXPECT_EQ(stored,
              nlohmann::json::parse(R"({"themeMode": "dark", "fromCurrency": "JPY", "toCurrency": "CHF"})"));

    struct Case {
        std::vector<std::string> args;
        int status;
        std::string message;
    };
    // Status 1 goes with a value that cannot be chosen, 64 with a parameter or verb that does not
    // exist. "dollar" fits 21 currencies and is refused rather than settled by taking the first.
    for (const auto& c : std::vector<Case>{
             {{"focus-filter", "set", "to", "dollar"}, 1, "matches 21 currencies"},
             {{"focus-filter", "set", "to", "zorkmid"}, 1, "\"zorkmid\" names no currency"},
             {{"focus-filter", "set", "theme", "sepia"}, 1, "\"sepia\" is no choice of themeMode"},
             {{"focus-filter", "set", "colour", "red"}, 64, "has no parameter \"colour\""},
             {{"focus-filter", "forget"}, 64, "takes set or clear"},
         }) {
        auto run = host(c.args, true);
        EXPECT_EQ(run.exitCode, c.status) << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
    }
    // "none" removes one parameter and keeps the others. That theme and target still read Dark and
    // CHF also shows that the refused commands above changed nothing.
    EXPECT_EQ(host({"focus-filter", "set", "from", "none"}).output, "Set Theme and To\nDark and CHF\n");

    // A file written by hand that names no currency stays as it is until cleared.
    ASSERT_TRUE(foundation::files::writeAtomically(file, R"({"toCurrency": "XXX"})").isSuccess());
    // Setting the theme has nothing to do with the bad currency, yet it is refused too: rewriting
    // the file would lose or alter what was written by hand.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"focus-filter"},
          std::vector<std::string>{"focus-filter", "set", "theme", "dark"}}) {
        auto run = host(args, true);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_NE(run.output.find("The focus filter names an unknown currency, “XXX”."), std::string::npos)
            << run.output;
    }
    EXPECT_EQ(foundation::files::read(file).value(), R"({"toCurrency": "XXX"})");
    // clear works on a file that the other commands refuse, and it removes the file instead of
    // writing an empty filter.
    EXPECT_EQ(host({"focus-filter", "clear"}).output, "Set Theme\nDefault\n");
    EXPECT_FALSE(std::filesystem::exists(file));
}

// The window's Focus Filter section: a theme from its cases, a currency found by typing in its
// search field, stored where the app reads it.
TEST_F(WidgetHostEndToEndTest, TheWindowsFocusFilterSectionChoosesAThemeAndASearchedCurrency) {
    if (!programs.real()) GTEST_SKIP() << "the build has no extension programs";
    // Four dumps: the open theme choices, the currency choices before typing, the same after
    // "swiss" is typed, and the finished filter. The keys go in right after the currency parameter
    // is tapped, with no separate tap on the search field.
    auto run = host({"--headless", "--tap", "focus-parameter-themeMode", "--dump", "--tap",
                     "focus-choice-light", "--tap", "focus-parameter-toCurrency", "--dump", "--keys", "swiss",
                     "--dump", "--tap", "focus-choice-CHF", "--dump"},
                    true);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto shown = lines(run.output);
    // Matches whole lines, so "Light" has to appear by itself and is not satisfied by "Light and
    // CHF".
    const auto has = [&](const std::string& text) {
        return std::find(shown.begin(), shown.end(), text) != shown.end();
    };
    // The dumps are searched together: this shows that each text appeared at some point, not in
    // which dump.
    for (const char* text :
         {"FOCUS FILTER", "Customize Varnel for Your Focus Mode", "CHOOSE THEME", "Light", "Convert From",
          "Convert To", "SUGGESTIONS", "RESULTS", "Swiss Franc", "Set Theme and To", "Light and CHF"})
        EXPECT_TRUE(has(text)) << text << "\n" << run.output;
    auto stored =
        nlohmann::json::parse(foundation::files::read(home.path() / "config" / "focus-filter.json").value());
    // The source currency was never chosen and has no entry at all, not even an empty one.
    EXPECT_EQ(stored, nlohmann::json::parse(R"({"themeMode": "light", "toCurrency": "CHF"})"));
    EXPECT_EQ(host({"focus-filter"}).output,
              "Customize Varnel for Your Focus Mode\nSet Theme and To\nLight and CHF\n");
}

// The rate-graph widget's currency: a search over the whole catalog, beyond the few offered first;
// each kind to add says what it shows.
TEST_F(WidgetHostEndToEndTest, TheWindowFindsAWidgetsCurrencyByASearchAndDescribesEachKind) {
    if (!programs.real()) GTEST_SKIP() << "the build has no extension programs";
    ASSERT_EQ(host({"add", kGraph, "systemSmall"}).exitCode, 0);
    // The first dump comes before any tap, when the window still shows the kinds that can be added
    // with their descriptions. The choice is tapped by the name "Swedish Krona", while the stored
    // value is listed by its code, SEK.
    auto run = host({"--headless", "--dump", "--tap", "configure-1", "--tap", "parameter-fromCurrency",
                     "--keys", "krona", "--dump", "--tap", "choice-Swedish Krona"},
                    true);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    for (const char* text : {"Keep track of the currency value.\n", "SEK\nSwedish Krona\n"})
        EXPECT_NE(run.output.find(text), std::string::npos) << text << "\n" << run.output;
    EXPECT_NE(host({"list"}).output.find("fromCurrency=SEK"), std::string::npos);
}

// Runs a WidgetHost inside the test process instead of the host program, so the tiles can be read
// directly. After the first timelines have arrived, a reload requested through WidgetCenter has to
// give every widget exactly one more.
TEST_F(WidgetHostEndToEndTest, TheReloadStampRendersAgain) {
    WidgetExtensionClient client({programs.widgets(), programs.configuration()}, 60);
    auto kinds = client.list();
    ASSERT_TRUE(kinds.isSuccess()) << kinds.error().message;
    std::vector<HostedWidget> list;
    // The ids count up from the size before the insertion, so the first kind becomes "1" and the
    // second "2", the tiles looked up below.
    for (const auto& d : kinds.value())
        list.push_back({std::to_string(list.size() + 1), d.kind, d.families.at(0), std::nullopt});
    WidgetHost widgets(client, WidgetHost::defaultOptions());
    varnel_testing::VirtualTime time(foundation::Date::now());
    widgets.setWidgets(list);
    // Watching has to begin before the reload is requested further down, or the host would have
    // nothing to notice it by.
    widgets.watchReloadStamp();
    ASSERT_TRUE(settled(widgets, 120));
    for (const auto& tile : widgets.tiles())
        ASSERT_FALSE(tile.error) << *tile.error;
    // A copy of the path, not a reference: the reload replaces the entries, and the old path is
    // needed for the comparison afterwards.
    const auto before = widgets.tile("1")->entries.at(0).image;
    WidgetCenter::shared().reloadAllTimelines();
    // The count is 1 after the first timeline and 2 after the reload. Waiting for widget 2 alone
    // could stop while widget 1 is still being drawn, hence the check that the host is no longer
    // busy.
    ASSERT_TRUE(foundation::RunLoop::main().runUntil(
        [&] { return widgets.tile("2")->timelines == 2 && !widgets.busy(); }, 120));
    EXPECT_EQ(widgets.tile("1")->timelines, 2);
    EXPECT_EQ(widgets.tile("2")->timelines, 2);
    EXPECT_NE(widgets.tile("1")->entries.at(0).image, before); // drawn anew
    EXPECT_TRUE(isPNG(home.path() / "cache" / "widgets" / "1.png"));
}

// Uses the fake configuration extension, whose two currency pairs and three periods are spelled
// out here. It goes from listing choices to making them, then to commands that are refused, and
// ends with removal.
TEST_F(WidgetHostProgramTest, ConfiguresThroughTheConfigurationExtension) {
    ASSERT_EQ(host({"add", kGraph, "systemSmall"}).exitCode, 0);
    // Without a value, configure lists the choices: a group title first, then each title indented
    // with its identifier in parentheses.
    auto choices = host({"configure", "1", "fromCurrency"});
    ASSERT_EQ(choices.exitCode, 0) << choices.output;
    EXPECT_EQ(choices.output, "Favourites\n  USD → EUR  (USD_EUR)\n  EUR → JPY  (EUR_JPY)\n");
    // Chosen by title in another letter case; the identifier EUR_JPY would name the same choice.
    EXPECT_EQ(host({"configure", "1", "fromCurrency", "eur → jpy"}).exitCode, 0);
    // An enumeration's choices are its definition's cases, chosen by value or by name.
    EXPECT_EQ(host({"configure", "1", "chartDays"}).output,
              "  7 Days  (1)\n  1 Month  (2)\n  3 Months  (3)\n");
    EXPECT_EQ(host({"configure", "1", "chartDays", "3"}).exitCode, 0);
    // The configuration extension's defaults fill the choices not made.
    EXPECT_EQ(host({"list"}).output,
              std::string("1  ") + kGraph +
                  "  systemSmall  fromCurrency=EUR → JPY, toCurrency=USD → EUR, chartDays=3 Months\n");
    // Chosen by name this time, which replaces the 3 stored above. The newline in the search below
    // makes sure that the period ends the line.
    EXPECT_EQ(host({"configure", "1", "chartDays", "1 MONTH"}).exitCode, 0);
    EXPECT_NE(host({"list"}).output.find("chartDays=1 Month\n"), std::string::npos);

    struct Case {
        std::vector<std::string> args;
        int status;
        std::string message;
    };
    // Widget 1 is there and 7 is not, so both sides of the lookup are covered. An unknown
    // parameter, family or verb ends with 64; a value, widget or kind that cannot be found ends
    // with 1.
    for (const auto& c : std::vector<Case>{
             {{"configure", "1", "chartDays", "9"}, 1, "\"9\" is no choice of chartDays"},
             {{"configure", "1", "fromCurrency", "XXX"}, 1, "\"XXX\" is no choice of fromCurrency"},
             {{"configure", "1", "colour", "red"}, 64, "has no parameter \"colour\""},
             {{"configure", "7", "chartDays", "1"}, 1, "no widget \"7\""},
             {{"add", kGraph, "systemHuge"}, 64, "has no family \"systemHuge\""},
             {{"add", "k.unknown", "systemSmall"}, 1, "no widget kind \"k.unknown\""},
             {{"remove", "7"}, 1, "no widget \"7\""},
             {{"--click", "7"}, 1, "no widget \"7\""},
             {{"frobnicate"}, 64, "unknown argument \"frobnicate\""},
         }) {
        auto run = host(c.args, true);
        EXPECT_EQ(run.exitCode, c.status) << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
    }
    EXPECT_EQ(host({"remove", "1"}).exitCode, 0);
    // Nothing is left after widget 1 is removed, so the two refused add commands did not leave a
    // widget behind either. An empty list prints nothing, not a message.
    EXPECT_EQ(host({"list"}).output, "");
}

// The list breaks off in the middle of its array. One verb that would write the list and one that
// reads it must both stop with an error, and the text must be the same afterwards, so that a
// damaged list can still be repaired by hand.
TEST_F(WidgetHostProgramTest, AMalformedListStopsEveryVerbAndStaysAsItWas) {
    // No host has run in this home yet, so the folder has to be made before the file can be
    // planted.
    ASSERT_TRUE(foundation::paths::ensureDirectory(listFile().parent_path()));
    ASSERT_TRUE(foundation::files::writeAtomically(listFile(), "{\"widgets\": [").isSuccess());
    for (const auto& args :
         std::vector<std::vector<std::string>>{{"add", kGraph, "systemSmall"}, {"--once"}}) {
        auto run = host(args, true);
        EXPECT_EQ(run.exitCode, 1) << run.output;
        EXPECT_NE(run.output.find("is not a widget list"), std::string::npos) << run.output;
    }
    EXPECT_EQ(foundation::files::read(listFile()).value(), "{\"widgets\": [");
}

// Puts three things in the list's place that a plain read would handle badly: a source without an
// end, a pipe on which opening waits for a writer, and an oversized file. Each is tried with verbs
// that read and with one that writes.
TEST_F(WidgetHostProgramTest, AListThatIsNoFileIsReportedAndNeverHangsTheHost) {
    ASSERT_TRUE(foundation::paths::ensureDirectory(listFile().parent_path()));
    // The functions return void because a failing ASSERT_EQ returns from the function it stands
    // in. Here that leaves only the plant, not the test.
    const std::vector<std::tuple<const char*, std::function<void()>, const char*>> plants = {
        {"a link to /dev/zero", [&] { std::filesystem::create_symlink("/dev/zero", listFile()); },
         "not a regular file"},
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(listFile().c_str(), 0600), 0); }, "not a regular file"},
        {"2 MB",
         [&] {
             // The stream is closed at the end of this statement, so the resize below works on the
             // finished file. It grows to 2 << 20 = 2097152 bytes, the added part being zeros. The
             // beginning is still a valid list, yet the size has to be what is reported.
             std::ofstream(listFile()) << "{\"widgets\": []}";
             std::filesystem::resize_file(listFile(), 2u << 20);
         },
         "larger than such a file may be"},
    };
    for (const auto& [name, plant, reason] : plants) {
        SCOPED_TRACE(name);
        plant();
        // symlink_status does not follow links, so the link to /dev/zero counts as a link. Had the
        // host replaced it with an ordinary file, the comparison after the runs would show it.
        const auto kind = std::filesystem::symlink_status(listFile()).type();
        for (const auto& verb :
             std::vector<std::vector<std::string>>{{"list"}, {"add", kGraph, "systemSmall"}, {"--once"}}) {
            // Does not go through host(), because a hang should show after 20 seconds and not
            // after 120.
            std::vector<std::string> args{VARNEL_WIDGET_HOST};
            args.insert(args.end(), verb.begin(), verb.end());
            auto run = ProcessRunner::run(args, 20, 4u << 20, true);
            // Checked first, since the exit code means something only for a program that ended by
            // itself and was not stopped.
            ASSERT_EQ(run.status, ProcessOutcome::Status::exited) << run.output;
            EXPECT_EQ(run.exitCode, 1);
            EXPECT_NE(run.output.find(listFile().string() + ": " + reason + "; it is left as it is"),
                      std::string::npos)
                << run.output;
        }
        EXPECT_EQ(std::filesystem::symlink_status(listFile()).type(), kind) << "left as it was";
        // The next plant needs the path free: creating a link or a FIFO fails where something
        // exists already. Removing the link leaves /dev/zero alone.
        std::filesystem::remove(listFile());
    }
    // The largest of the host's runs, at its peak: far below what reading /dev/zero without end
    // takes. (A sanitizer's own bookkeeping comes on top, and its build runs the whole program in
    // one process, so other tests' children count too.)
#if defined(__SANITIZE_ADDRESS__)
    constexpr long kPeakKilobytes = 400 * 1024;
#else
    // 100 * 1024 = 102400 kB, or 100 MB, in the unit in which Linux reports ru_maxrss.
    constexpr long kPeakKilobytes = 100 * 1024;
#endif
    // RUSAGE_CHILDREN covers children that have ended and been waited for, and ru_maxrss is the
    // largest single one, not a sum. The measurement therefore has to come after the loop.
    rusage children{};
    ASSERT_EQ(::getrusage(RUSAGE_CHILDREN, &children), 0);
    EXPECT_LT(children.ru_maxrss, kPeakKilobytes) << "kB";
}

// One widget crashes its extension and the other is fine. Both have to get a line in the order of
// the list, the good one with its picture, while the exit code still reports that something
// failed.
TEST_F(WidgetHostProgramTest, AFailingWidgetIsReportedWhileTheOthersRender) {
    ASSERT_EQ(host({"add", kGraph, "systemSmall"}).exitCode, 0);
    // The fake lists no misbehaving kinds, so this one is written straight into the list.
    auto text = foundation::files::read(listFile()).value();
    // Replaces the last closing bracket, the end of the widget array, with a second entry and a
    // new bracket. The entry begins with a comma, so the array must already hold a widget; that is
    // why one is added first.
    text.replace(text.rfind(']'), 1,
                 R"(,{"id":"2","kind":"test.crash","family":"systemSmall","configuration":null}])");
    ASSERT_TRUE(foundation::files::writeAtomically(listFile(), text).isSuccess());
    auto once = host({"--once"});
    EXPECT_EQ(once.exitCode, 1);
    auto shown = lines(once.output);
    ASSERT_EQ(shown.size(), 2u) << once.output;
    // Only the beginning is compared, as more may follow the path on the line.
    EXPECT_TRUE(shown[0].starts_with("1: " + (home.path() / "cache" / "widgets" / "1.png").string()))
        << shown[0];
    EXPECT_EQ(shown[1], "2: error: varnel-widgets crashed");
}

// Draws the window without a display and taps the widget. The link the app receives is made from
// the identifier in the configuration, GBP_CHF, so this follows a value from the command line
// through the extension to the app.
TEST_F(WidgetHostProgramTest, TheWindowShowsTheWidgetsAndATapOpensTheApp) {
    const std::string pair =
        R"({"class":"SelectQuickActionIntent","parameters":{"pair":{"identifier":"GBP_CHF"}}})";
    ASSERT_EQ(host({"add", kQuickAction, "systemSmall", "--configuration", pair}).exitCode, 0);
    const auto shot = home.path() / "window.png";
    auto run = host({"--headless", "--dump", "--tap", "widget-1", "--screenshot", shot.string()}, true);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(isPNG(shot));
    EXPECT_NE(run.output.find("Widgets\n"), std::string::npos) << run.output;
    // Compares the whole record: one tap opens the app exactly once.
    EXPECT_EQ(programs.appCalls(), std::vector<std::string>{"--open-url quondel://currency_pairs/GBP_CHF"});
}

} // namespace
} // namespace widgets

namespace widgets {
namespace {

// Configures through taps what the command line can also set. After a choice the parameter rows
// can be tapped again at once, without a second configure-1. The list is then read by another
// process, so the choices must have been saved; fromCurrency was not touched and shows its
// default.
TEST_F(WidgetHostProgramTest, TheWindowsListConfiguresAWidget) {
    ASSERT_EQ(host({"add", kGraph, "systemSmall"}).exitCode, 0);
    auto run = host({"--headless", "--tap", "configure-1", "--tap", "parameter-toCurrency", "--tap",
                     "choice-EUR_JPY", "--tap", "parameter-chartDays", "--tap", "choice-2"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(host({"list"}).output,
              std::string("1  ") + kGraph +
                  "  systemSmall  fromCurrency=USD → EUR, toCurrency=EUR → JPY, chartDays=1 Month\n");
}

} // namespace
} // namespace widgets

namespace widgets {
namespace {

// The two added widgets get the ids 1 and 2 in the order of the taps. Removing the first does not
// renumber the other, so the remaining line starts with 2.
TEST_F(WidgetHostProgramTest, TheWindowsListAddsAndRemovesWidgets) {
    auto run =
        host({"--headless", "--tap", std::string("add-") + kQuickAction + "-systemSmall", "--tap",
              std::string("add-") + kGraph + "-systemMedium", "--tap", "configure-1", "--tap", "remove-1"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(host({"list"}).output,
              std::string("2  ") + kGraph + "  systemMedium  fromCurrency=USD → EUR, toCurrency=USD → EUR\n");
}

} // namespace
} // namespace widgets

namespace widgets {
namespace {

// README's commands from a fresh build tree: the host in its own build folder finds the extension
// programs in theirs, with nothing on PATH.
TEST(WidgetHostBuildTreeTest, AddsAndRendersWithTheBuildTreesPrograms) {
    // Checked without building a FakePrograms, since the host here must find the extension
    // programs unaided.
    if (!FakePrograms::realProgramsBuilt()) GTEST_SKIP() << "the build has no extension programs";
    varnel_testing::TempHome home;
    // Only the system's folders remain, so the extension programs can be found by their place in
    // the build tree but not through a developer's own PATH.
    varnel_testing::ScopedEnv path{"PATH", "/usr/bin:/bin"};
    varnel_testing::ScopedEnv noDisplay{"DISPLAY", std::nullopt}, noWayland{"WAYLAND_DISPLAY", std::nullopt};
    // Starts the host at the path the build gives it and passes nothing about where the extension
    // programs are.
    auto run = [](std::vector<std::string> args) {
        args.insert(args.begin(), VARNEL_WIDGET_HOST);
        return ProcessRunner::run(args, 120);
    };
    auto added = run({"add", kGraph, "systemSmall"});
    ASSERT_EQ(added.exitCode, 0) << added.output;
    // A fresh home starts counting at 1, which is also the name of the picture checked at the end.
    EXPECT_EQ(added.output, "Added widget 1\n");
    // The configuration extension gave the new widget its currencies.
    EXPECT_NE(run({"list"}).output.find("fromCurrency=EUR, toCurrency=USD"), std::string::npos);
    auto once = run({"--once"});
    EXPECT_EQ(once.exitCode, 0) << once.output;
    EXPECT_TRUE(isPNG(home.path() / "cache" / "widgets" / "1.png")) << once.output;
}

} // namespace
} // namespace widgets
