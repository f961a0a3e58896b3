// The built varnel-widget-config program, run as the widget host runs it, with the locale and
// time zone pinned in its environment; replies decoded with the widget protocol.
#include <gtest/gtest.h>

#include <algorithm>

#include <nlohmann/json.hpp>

#include "app/preferences/UserDefaultsManager.hpp"
#include "extensions/widgets/tests/support/ProgramRun.hpp"
#include "platform/foundation/Shared.hpp"
#include "platform/testing/Testing.hpp"
#include "platform/widgets/WidgetProtocol.hpp"

namespace {

using widgets::WidgetProtocol;

// Fixture that gives every test its own temporary home and a fresh settings object in place of the
// shared one. Tests write settings in this process, then start the program, which gets the same
// home through VARNEL_HOME and reads them there.
class ConfigurationProgramTest : public ::testing::Test {
  protected:
    // Declared before settingsScope, so it is built first and destroyed last: the home outlives
    // the settings override.
    varnel_testing::TempHome home;
    foundation::Shared<UserDefaultsManager>::Override settingsScope{UserDefaultsManager::makeFresh()};

    // Starts a new process on each call, so whatever one call sees of an earlier one has gone
    // through storage, not memory.
    widgets_testing::ProgramResult run(const std::vector<std::string>& arguments,
                                       const std::string& lang = "en_US.UTF-8") {
        // LC_ALL and LC_MONETARY outrank LANG under POSIX, so they are given no value here; one
        // inherited from the machine could decide the currency in place of `lang`.
        return widgets_testing::runProgram(VARNEL_WIDGET_CONFIG_PROGRAM, arguments,
                                           {{"VARNEL_HOME", home.path().string()},
                                            {"LANG", lang},
                                            {"LC_ALL", std::nullopt},
                                            {"LC_MONETARY", std::nullopt},
                                            {"TZ", "UTC"}});
    }
    // An archived object is JSON text. `at` throws when displayString is missing, so a malformed
    // object fails the test instead of comparing as an empty string.
    static std::string displayOf(const std::string& archivedObject) {
        return nlohmann::json::parse(archivedObject).at("displayString").get<std::string>();
    }
};

TEST_F(ConfigurationProgramTest, DefaultsByTheLocaleOfTheProgram) {
    struct Row {
        const char* lang;
        const char* parameter;
        const char* code;
    };
    // With a region, the local currency is the target: en_US gives EUR to USD and ja_JP gives USD
    // to JPY. Plain en names no region and gives USD to EUR, the pair that
    // GraphWidgetProvider::placeholderIntent also uses.
    for (Row row : {Row{"en_US.UTF-8", "fromCurrency", "EUR"}, Row{"en_US.UTF-8", "toCurrency", "USD"},
                    Row{"ja_JP.UTF-8", "fromCurrency", "USD"}, Row{"ja_JP.UTF-8", "toCurrency", "JPY"},
                    Row{"en.UTF-8", "fromCurrency", "USD"}, Row{"en.UTF-8", "toCurrency", "EUR"}}) {
        auto r =
            run({"default", "--intent", "GraphWidgetConfigIntent", "--parameter", row.parameter}, row.lang);
        ASSERT_EQ(r.exitCode, 0) << r.output;
        auto value = WidgetProtocol::decodeDefault(r.output);
        // Two layers are tested: that the reply decodes, and that it holds a default at all. The
        // next line dereferences the inner one.
        ASSERT_TRUE(value.isSuccess() && value.value()) << r.output;
        EXPECT_EQ(displayOf(*value.value()), row.code) << row.lang << " " << row.parameter;
    }
    // Having no default is a valid answer, not an error: the program exits with 0 and the reply
    // decodes to an empty value.
    auto none = run({"default", "--intent", "SelectQuickActionIntent", "--parameter", "action"});
    ASSERT_EQ(none.exitCode, 0) << none.output;
    EXPECT_FALSE(WidgetProtocol::decodeDefault(none.output).value());
}

TEST_F(ConfigurationProgramTest, OptionListsFromTheSharedSettings) {
    // JPY is stored twice but may be listed only once, at its first place, so the reply below
    // holds JPY and then USD.
    UserDefaultsManager::setFavouriteCurrencies({"JPY", "USD", "JPY"});
    UserDefaultsManager::shared().setStoredQuickActionOrder({"cc_gbp_chf"});
    auto r = run({"options", "--intent", "GraphWidgetConfigIntent", "--parameter", "toCurrency"});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    auto favourites = WidgetProtocol::decodeOptions(r.output);
    ASSERT_TRUE(favourites.isSuccess()) << r.output;
    // Sizes are asserted before indexing, because reading past the end of a vector is undefined.
    ASSERT_EQ(favourites.value().size(), 1u);
    EXPECT_EQ(favourites.value()[0].title, "Favourite");
    ASSERT_EQ(favourites.value()[0].items.size(), 2u);
    EXPECT_EQ(displayOf(favourites.value()[0].items[0]), "JPY");
    EXPECT_EQ(displayOf(favourites.value()[0].items[1]), "USD");

    // The answer to a search comes as a section without a title, unlike the Favourite section
    // above. `at(0)` also makes the test fail when no section comes back.
    r = run(
        {"options", "--intent", "GraphWidgetConfigIntent", "--parameter", "fromCurrency", "--search", "yen"});
    auto search = WidgetProtocol::decodeOptions(r.output);
    ASSERT_TRUE(search.isSuccess()) << r.output;
    EXPECT_FALSE(search.value().at(0).title);

    r = run({"options", "--intent", "SelectQuickActionIntent", "--parameter", "action"});
    auto actions = WidgetProtocol::decodeOptions(r.output);
    ASSERT_TRUE(actions.isSuccess()) << r.output;
    // The stored pair comes last, after six other actions, which is why index 6 is read below.
    ASSERT_EQ(actions.value().at(0).items.size(), 7u);
    // The whole object is parsed because the type sits under properties. The stored key cc_gbp_chf
    // comes back as the identifier GBP_CHF, the form that widgetCurrencyPair hands to the view.
    auto pair = nlohmann::json::parse(actions.value()[0].items[6]);
    EXPECT_EQ(pair.at("identifier"), "GBP_CHF");
    EXPECT_EQ(pair.at("properties").at("type"), "currencyPair");
}

// The names the configuration sheet shows for the enumerations, each the mode the widget draws.
TEST_F(ConfigurationProgramTest, TheDefinitionNamesEveryCaseAndItsDefault) {
    // A definition is asked for by intent alone; RefusesWhatItCannotAnswer checks that adding
    // --parameter is an error.
    auto r = run({"definition", "--intent", "GraphWidgetConfigIntent"});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    auto definition = WidgetProtocol::decodeDefinition(r.output);
    ASSERT_TRUE(definition.isSuccess()) << r.output;
    std::vector<std::string> names;
    for (const auto& p : definition.value())
        names.push_back(p.name + " " + p.title);
    // Joining name and title lets one comparison check names, titles and order. The indexes 2 and
    // 3 used below depend on that order.
    EXPECT_EQ(names, (std::vector<std::string>{"fromCurrency From", "toCurrency To",
                                               "decimalPlaces Decimal Places", "chartDays Chart Period"}));
    const auto& places = definition.value()[2];
    // From 2 upwards the value is the number of decimal places plus two: 4 stands for 2 places and
    // 6 for 4 places. The value 1 leaves the number open.
    EXPECT_EQ(places.cases, (std::vector<widgets::WidgetParameterCase>{{1, "Automatic"},
                                                                       {2, "No Decimal Places"},
                                                                       {3, "1 Decimal Place"},
                                                                       {4, "2 Decimal Places"},
                                                                       {5, "3 Decimal Places"},
                                                                       {6, "4 Decimal Places"}}));
    EXPECT_EQ(places.defaultValue, 1);
    const auto& days = definition.value()[3];
    // These values are the ones GraphWidgetProvider::chartPeriod switches on, so both must change
    // together: 1 becomes seven days there and 5 becomes twelve months. The default 3 falls to its
    // default branch, three months.
    EXPECT_EQ(days.cases,
              (std::vector<widgets::WidgetParameterCase>{
                  {1, "7 Days"}, {2, "1 Month"}, {3, "3 Months"}, {4, "6 Months"}, {5, "12 Months"}}));
    EXPECT_EQ(days.defaultValue, 3);
    EXPECT_TRUE(definition.value()[0].searchable);

    auto action =
        WidgetProtocol::decodeDefinition(run({"definition", "--intent", "SelectQuickActionIntent"}).output);
    ASSERT_TRUE(action.isSuccess());
    ASSERT_EQ(action.value().size(), 1u);
    EXPECT_EQ(action.value()[0].name, "action");
}

// The focus filter as the host's Focus settings show it: its own titles and cases, currencies
// suggested from the favourites in catalog order or found by name or code, a summary of what is set.
TEST_F(ConfigurationProgramTest, TheFocusFilterComesFromItsOwnDefinitions) {
    auto shown = WidgetProtocol::decodeFocusFilter(run({"focus-filter", "show"}).output);
    ASSERT_TRUE(shown.isSuccess());
    EXPECT_EQ(shown.value().title, "Customize Varnel for Your Focus Mode");
    std::vector<std::string> parameters;
    for (const auto& p : shown.value().parameters)
        parameters.push_back(p.name + " " + p.title);
    EXPECT_EQ(parameters, (std::vector<std::string>{"themeMode Theme", "fromCurrency Convert From",
                                                    "toCurrency Convert To"}));
    EXPECT_EQ(shown.value().parameters[0].cases,
              (std::vector<widgets::FocusFilterChoice>{{"varnelDefault", "Default", std::nullopt},
                                                       {"dark", "Dark", std::nullopt},
                                                       {"light", "Light", std::nullopt}}));
    // The path must lie under the temporary home, which shows that the program follows
    // VARNEL_HOME.
    EXPECT_EQ(shown.value().file, (home.path() / "config" / "focus-filter.json").string());

    const auto codes = [&](const std::vector<std::string>& args) {
        std::vector<std::string> out;
        auto choices = WidgetProtocol::decodeFocusFilterChoices(run(args).output);
        // EXPECT is used because ASSERT returns without a value and would not compile in a lambda
        // that returns a vector. A reply that fails to decode yields an empty list.
        EXPECT_TRUE(choices.isSuccess());
        if (choices.isSuccess())
            for (const auto& c : choices.value())
                out.push_back(c.value);
        return out;
    };
    // Stored as JPY, EUR, XYZ, the favourites come back as EUR, JPY: catalog order replaces stored
    // order, and XYZ is left out.
    UserDefaultsManager::setFavouriteCurrencies({"JPY", "EUR", "XYZ"});
    EXPECT_EQ(codes({"focus-filter", "currencies"}), (std::vector<std::string>{"EUR", "JPY"}));
    EXPECT_EQ(codes({"focus-filter", "currencies", "--search", "jp"}), std::vector<std::string>{"JPY"});
    // CHF is not among the favourites stored above, so a search must reach beyond them. The
    // upper-case FRANC must match "Swiss Franc", so case does not count.
    auto swiss = WidgetProtocol::decodeFocusFilterChoices(
        run({"focus-filter", "currencies", "--search", "FRANC"}).output);
    ASSERT_TRUE(swiss.isSuccess());
    // Only the presence of CHF is required, since other currencies may match the same word.
    EXPECT_NE(std::find(swiss.value().begin(), swiss.value().end(),
                        widgets::FocusFilterChoice{"CHF", "CHF", "Swiss Franc"}),
              swiss.value().end());

    // A set request answers with the resulting filter, in the form that show uses. The summary
    // takes the titles of the choices, so the value dark reads "Dark".
    auto set = WidgetProtocol::decodeFocusFilter(
        run({"focus-filter", "set", "--themeMode", "dark", "--fromCurrency", "USD", "--toCurrency", "EUR"})
            .output);
    ASSERT_TRUE(set.isSuccess());
    EXPECT_EQ(set.value().summaryTitle, "Set Theme, From, and To");
    EXPECT_EQ(set.value().summarySubtitle, "Dark, USD, and EUR");
    EXPECT_EQ(set.value().parameter("fromCurrency")->value,
              (widgets::FocusFilterChoice{"USD", "USD", "US Dollar"}));
    // An empty value clears that one parameter, and parameters not named keep what the earlier
    // process stored: USD goes, Dark and EUR stay.
    set = WidgetProtocol::decodeFocusFilter(run({"focus-filter", "set", "--fromCurrency", ""}).output);
    ASSERT_TRUE(set.isSuccess());
    EXPECT_EQ(set.value().summarySubtitle, "Dark and EUR");
    // Values must match exactly, so the title "Dark" and the lower-case "eur" are refused,
    // although a search ignores case. A set without parameters, a search word without --search and
    // an unknown verb fail as well.
    for (const auto& args :
         std::vector<std::vector<std::string>>{{"focus-filter", "set", "--themeMode", "Dark"},
                                               {"focus-filter", "set", "--toCurrency", "eur"},
                                               {"focus-filter", "set"},
                                               {"focus-filter", "currencies", "jp"},
                                               {"focus-filter", "forget"}}) {
        auto r = run(args);
        EXPECT_NE(r.exitCode, 0) << args.back();
        EXPECT_NE(r.output.find("\"error\""), std::string::npos) << r.output;
    }
    // The refused requests must have changed nothing: a new process still reads the filter left by
    // the last successful set.
    EXPECT_EQ(WidgetProtocol::decodeFocusFilter(run({"focus-filter", "show"}).output).value().summarySubtitle,
              "Dark and EUR");
}

TEST_F(ConfigurationProgramTest, RefusesWhatItCannotAnswer) {
    // Each row breaks one rule: a missing parameter, an unknown intent, options for an enumeration
    // whose cases come with the definition, an argument the command does not take, or an unknown
    // command.
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"options", "--intent", "GraphWidgetConfigIntent"},
             {"options", "--intent", "NoSuchIntent", "--parameter", "x"},
             {"options", "--intent", "GraphWidgetConfigIntent", "--parameter", "chartDays"},
             {"default", "--intent", "GraphWidgetConfigIntent", "--parameter", "toCurrency", "--search", "x"},
             {"options", "--intent", "GraphWidgetConfigIntent", "--parameter", "toCurrency",
              "--configuration", "{}"},
             {"definition", "--intent", "NoSuchIntent"},
             {"definition", "--intent", "GraphWidgetConfigIntent", "--parameter", "chartDays"},
             {"list"}}) {
        // A refusal must show in two ways, a non-zero exit code and an "error" key in the output,
        // so a host can rely on either.
        auto r = run(args);
        EXPECT_NE(r.exitCode, 0) << args[0];
        EXPECT_NE(r.output.find("\"error\""), std::string::npos) << r.output;
    }
}

} // namespace
