#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <variant>

#include "app/shell/DeepLink.hpp"
#include "extensions/action/ActionHandOffLink.hpp"

// The link the action hands to the app reads back, in the app, as the same conversion.
TEST(AppHandOff, TheAppReadsTheActionsLinkAsTheSameConversion) {
    struct Case {
        const char* input;
        const char* output;
        double number;
        const char* text;
    };
    for (const Case& c : {Case{"EUR", "JPY", 12.5, "12.5"}, Case{"USD", "GBP", 1234567.89, "1234567.89"},
                          Case{"CHF", "EUR", 12, "12"}, Case{"BTC", "USD", 0.0005, "0.0005"},
                          Case{"JPY", "USD", 1e16, "10000000000000000"}}) {
        const auto link = ActionHandOffLink::make(std::string(c.input), c.output, c.number);
        const auto action = DeepLink::parse(link);
        ASSERT_TRUE(std::holds_alternative<DeepLink::Conversion>(action)) << link;
        EXPECT_EQ(std::get<DeepLink::Conversion>(action), (DeepLink::Conversion{c.input, c.output, c.text}))
            << link;
    }
    // Without a number or an input currency the link only opens the app.
    EXPECT_TRUE(std::holds_alternative<DeepLink::None>(
        DeepLink::parse(ActionHandOffLink::make(std::nullopt, "EUR", 3))));
    EXPECT_TRUE(std::holds_alternative<DeepLink::None>(
        DeepLink::parse(ActionHandOffLink::make(std::string("EUR"), "USD", std::nullopt))));
}
