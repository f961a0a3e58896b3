/*
 * Checks how a widget's configuration archive, a JSON text, is edited and read back through the
 * static functions of WidgetConfiguration. An edit takes the archive so far, or none, and returns
 * a whole new text that is handed to the next edit or read; nothing is kept in between. The first
 * test walks one archive from nothing to two parameters, and the second goes through a table of
 * edits that have to come back as failures.
 */
#include "platform/widgets/WidgetConfiguration.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace widgets {
namespace {

// Has neither cases nor a default, so an archive without it reads as no value at all.
const WidgetParameter kFrom{"fromCurrency", "From", WidgetParameter::Kind::object, true, {}, std::nullopt};
// The raw values leave gaps on purpose of the tests: 2 lies between two cases yet is refused, and
// 3 is the default that stands in when no period is stored.
const WidgetParameter kDays{"chartDays",
                            "Chart Period",
                            WidgetParameter::Kind::enumeration,
                            false,
                            {{1, "7 Days"}, {3, "3 Months"}, {5, "12 Months"}},
                            3};

TEST(WidgetConfigurationTest, SettingAParameterKeepsTheOthersAndReadsAsItsName) {
    const std::string usd = R"({"class":"INCurrency","identifier":"Us Dollar","displayString":"USD"})";
    // No archive yet: the edit starts one and gives it the intent class passed here.
    auto fresh = WidgetConfiguration::settingObject(std::nullopt, "GraphWidgetConfigIntent", kFrom, usd);
    ASSERT_TRUE(fresh.isSuccess()) << fresh.error();
    // No period yet, or the unspecified 0 another program wrote: the default's name.
    EXPECT_EQ(WidgetConfiguration::valueText(fresh.value(), kDays), "3 Months");
    auto both = WidgetConfiguration::settingInteger(fresh.value(), "GraphWidgetConfigIntent", kDays, 5);
    ASSERT_TRUE(both.isSuccess()) << both.error();
    auto archive = nlohmann::json::parse(both.value());
    EXPECT_EQ(archive["format"], "varnel-intent-archive");
    EXPECT_EQ(archive["version"], 1);
    EXPECT_EQ(archive["class"], "GraphWidgetConfigIntent");
    EXPECT_EQ(archive["parameters"]["fromCurrency"], nlohmann::json::parse(usd));
    EXPECT_EQ(archive["parameters"]["chartDays"], 5);
    EXPECT_EQ(WidgetConfiguration::valueText(both.value(), kFrom), "USD");
    EXPECT_EQ(WidgetConfiguration::valueText(both.value(), kDays), "12 Months");
    // The pairs come in name order, not in the order set: fromCurrency was set first, yet
    // chartDays leads.
    EXPECT_EQ(
        WidgetConfiguration::rawValues(both.value()),
        (std::vector<std::pair<std::string, std::string>>{{"chartDays", "5"}, {"fromCurrency", "USD"}}));
    WidgetParameter to = kFrom;
    to.name = "toCurrency";
    // Unlike chartDays above, a parameter with no default and no stored value has no text.
    EXPECT_EQ(WidgetConfiguration::valueText(both.value(), to), std::nullopt);
    // A value no case names shows as it is.
    archive["parameters"]["chartDays"] = 9;
    EXPECT_EQ(WidgetConfiguration::valueText(archive.dump(), kDays), "9");
}

TEST(WidgetConfigurationTest, RefusesWhatTheParameterDoesNotTake) {
    // Well formed and empty, so in the rows that use it the value or the class is the reason for
    // the refusal.
    const std::string graph =
        R"({"format":"varnel-intent-archive","version":1,"class":"GraphWidgetConfigIntent","parameters":{}})";
    struct Case {
        std::optional<std::string> archive;
        std::string intentClass;
        WidgetParameter parameter;
        // Chooses the setter: with a number settingInteger runs and `object` is ignored, without
        // one settingObject gets `object`.
        std::optional<int> integer;
        std::string object;
    };
    for (const auto& c : std::vector<Case>{
             {graph, "GraphWidgetConfigIntent", kDays, 2, ""},              // no such case
             {graph, "GraphWidgetConfigIntent", kDays, 0, ""},              // unspecified is not offered
             {graph, "GraphWidgetConfigIntent", kFrom, 1, ""},              // a choice, not a number
             {graph, "GraphWidgetConfigIntent", kDays, std::nullopt, "{}"}, // a number, not a choice
             {graph, "SelectQuickActionIntent", kFrom, std::nullopt, "{}"}, // another intent's archive
             {"not json", "GraphWidgetConfigIntent", kFrom, std::nullopt, "{}"},
             {std::nullopt, "GraphWidgetConfigIntent", kFrom, std::nullopt, "[]"},
         }) {
        auto edited =
            c.integer ? WidgetConfiguration::settingInteger(c.archive, c.intentClass, c.parameter, *c.integer)
                      : WidgetConfiguration::settingObject(c.archive, c.intentClass, c.parameter, c.object);
        EXPECT_TRUE(edited.isFailure()) << c.intentClass << " " << c.parameter.name;
    }
}

} // namespace
} // namespace widgets
