#include "platform/widgets/WidgetConfiguration.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace widgets {
namespace {

TEST(WidgetConfigurationTest, SettingAParameterKeepsTheOthers) {
    const std::string usd = R"({"class":"INCurrency","identifier":"Us Dollar","displayString":"USD"})";
    auto fresh =
        WidgetConfiguration::settingObject(std::nullopt, "GraphWidgetConfigIntent", "fromCurrency", usd);
    ASSERT_TRUE(fresh.isSuccess()) << fresh.error();
    auto both = WidgetConfiguration::settingInteger(fresh.value(), "GraphWidgetConfigIntent", "chartDays", 5);
    ASSERT_TRUE(both.isSuccess()) << both.error();
    auto archive = nlohmann::json::parse(both.value());
    EXPECT_EQ(archive["format"], "varnel-intent-archive");
    EXPECT_EQ(archive["version"], 1);
    EXPECT_EQ(archive["class"], "GraphWidgetConfigIntent");
    EXPECT_EQ(archive["parameters"]["fromCurrency"], nlohmann::json::parse(usd));
    EXPECT_EQ(archive["parameters"]["chartDays"], 5);
    EXPECT_EQ(WidgetConfiguration::valueText(both.value(), "fromCurrency"), "USD");
    EXPECT_EQ(WidgetConfiguration::valueText(both.value(), "chartDays"), "5");
    EXPECT_EQ(WidgetConfiguration::valueText(both.value(), "toCurrency"), std::nullopt);
}

TEST(WidgetConfigurationTest, RefusesWhatTheIntentDoesNotTake) {
    const std::string graph =
        R"({"format":"varnel-intent-archive","version":1,"class":"GraphWidgetConfigIntent","parameters":{}})";
    struct Case {
        std::optional<std::string> archive;
        std::string intentClass, name;
        std::optional<int> integer;
        std::string object;
    };
    for (const auto& c : std::vector<Case>{
             {graph, "GraphWidgetConfigIntent", "chartDays", 6, ""},              // out of range
             {graph, "GraphWidgetConfigIntent", "decimalPlaces", -1, ""},         // out of range
             {graph, "GraphWidgetConfigIntent", "fromCurrency", 1, ""},           // a choice, not a number
             {graph, "GraphWidgetConfigIntent", "chartDays", std::nullopt, "{}"}, // a number, not a choice
             {graph, "SelectQuickActionIntent", "action", std::nullopt, "{}"},    // another intent's archive
             {"not json", "SelectQuickActionIntent", "action", std::nullopt, "{}"},
             {std::nullopt, "SelectQuickActionIntent", "action", std::nullopt, "[]"},
             {std::nullopt, "UnknownIntent", "action", std::nullopt, "{}"},
         }) {
        auto edited = c.integer
                          ? WidgetConfiguration::settingInteger(c.archive, c.intentClass, c.name, *c.integer)
                          : WidgetConfiguration::settingObject(c.archive, c.intentClass, c.name, c.object);
        EXPECT_TRUE(edited.isFailure()) << c.intentClass << " " << c.name;
    }
}

} // namespace
} // namespace widgets
