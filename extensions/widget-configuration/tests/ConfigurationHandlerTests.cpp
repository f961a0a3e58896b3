// The configuration handlers: defaults by the device's locale, the currency options (favourites,
// search) and the quick-action options, and the principal object's choice of handler.
#include <gtest/gtest.h>

#include "app/preferences/UserDefaultsManager.hpp"
#include "extensions/widget-configuration/IntentHandler.hpp"
#include "packages/rates/KTCurrencyManager.hpp"
#include "platform/foundation/Shared.hpp"
#include "platform/foundation/StringTable.hpp"
#include "platform/testing/Testing.hpp"

namespace {

// Gives each test its own home, console capture, settings and blank intents. Members are built in
// the order declared and destroyed in reverse, so the temporary home is there before the fresh
// settings are made and outlasts them.
class ConfigurationTest : public ::testing::Test {
  protected:
    varnel_testing::TempHome home;
    varnel_testing::ConsoleCapture console;
    foundation::Shared<UserDefaultsManager>::Override settingsScope{UserDefaultsManager::makeFresh()};
    GraphWidgetConfigIntent graphIntent;
    SelectQuickActionIntent actionIntent;

    // The display string of an offered currency is its code, so lists can be compared as plain
    // codes.
    static std::vector<std::string> codes(const std::vector<std::shared_ptr<INCurrency>>& items) {
        std::vector<std::string> out;
        for (const auto& i : items)
            out.push_back(i->displayString());
        return out;
    }
    // The result is read straight after the call, so this also checks that the completion runs
    // before the handler returns.
    intents::INObjectCollection<INCurrency> fromOptions(std::optional<std::string> search) {
        std::optional<intents::INObjectCollection<INCurrency>> got;
        GraphWidgetIntentHandler().provideFromCurrencyOptionsCollectionForGraphWidgetConfig(
            graphIntent, std::move(search), [&](auto c, auto error) {
                EXPECT_FALSE(error);
                got = std::move(c);
            });
        EXPECT_TRUE(got);
        return *got;
    }
    // Each use also checks the shape of the answer: no error, and a single section without a
    // title.
    std::vector<std::shared_ptr<INAction>> actionOptions() {
        std::optional<intents::INObjectCollection<INAction>> got;
        QuickActionWidgetIntentHandler().provideActionOptionsCollectionForSelectQuickAction(
            actionIntent, [&](auto c, auto error) {
                EXPECT_FALSE(error);
                got = std::move(c);
            });
        EXPECT_TRUE(got);
        EXPECT_EQ(got->sections().size(), 1u);
        EXPECT_FALSE(got->sections()[0].title) << "a flat list";
        return got->allItems();
    }
};

// Under en_US the locale currency is USD, so the from currency moves to EUR and the two defaults
// differ. Under ja_JP the from currency stays USD and the to currency is JPY.
TEST_F(ConfigurationTest, DefaultsFollowTheDeviceCurrency) {
    struct Row {
        const char* locale;
        const char *from, *to;
    };
    // "en" has no region and so no currency; the keyword gives one outside the catalog, which
    // must not be offered as the placeholder "NAN".
    for (Row row : {Row{"en_US", "EUR", "USD"}, Row{"ja_JP", "USD", "JPY"}, Row{"de_DE", "USD", "EUR"},
                    Row{"en", "USD", "EUR"}, Row{"en_US@currency=XXX", "USD", "EUR"}}) {
        // Lives for one pass of the loop, so both defaults of a row are asked for under that row's
        // locale.
        varnel_testing::PinnedLocale pinned{row.locale};
        GraphWidgetIntentHandler handler;
        auto from = handler.defaultFromCurrencyForGraphWidgetConfig(graphIntent);
        auto to = handler.defaultToCurrencyForGraphWidgetConfig(graphIntent);
        EXPECT_EQ(from->displayString(), row.from) << row.locale;
        EXPECT_EQ(to->displayString(), row.to) << row.locale;
    }
    varnel_testing::PinnedLocale us{"en_US"};
    auto to = GraphWidgetIntentHandler().defaultToCurrencyForGraphWidgetConfig(graphIntent);
    // The catalog's "US Dollar" keeps its capitals.
    EXPECT_EQ(to->identifier(), "US Dollar");
    EXPECT_EQ(to->subtitleString(), "US Dollar");
    EXPECT_FALSE(to->displayImage());
}

TEST_F(ConfigurationTest, FavouritesInCatalogOrderOnceEach) {
    // Stored out of catalog order, with JPY twice and XYZ, which the catalog lacks. Five entries
    // must come out as three, in the catalog's order.
    UserDefaultsManager::setFavouriteCurrencies({"JPY", "USD", "JPY", "XYZ", "EUR"});
    auto options = fromOptions(std::nullopt);
    ASSERT_EQ(options.sections().size(), 1u);
    EXPECT_EQ(options.sections()[0].title, "Favourite");
    EXPECT_EQ(codes(options.sections()[0].items), (std::vector<std::string>{"EUR", "JPY", "USD"}));
}

TEST_F(ConfigurationTest, SearchFindsNamesAndCodesIgnoringCase) {
    // The lower-case search must find names written with a capital, which the check on the
    // subtitles confirms.
    auto dollars = fromOptions("dollar").allItems();
    EXPECT_GT(dollars.size(), 10u);
    for (const auto& c : dollars)
        EXPECT_NE(c->subtitleString()->find("Dollar"), std::string::npos) << c->displayString();
    // Here the match is on the code JPY. Unlike the favourites, search results form a section
    // without a title.
    auto jp = fromOptions("jp");
    EXPECT_FALSE(jp.sections()[0].title);
    EXPECT_EQ(codes(jp.allItems()), std::vector<std::string>{"JPY"});
    // A search without a match is an empty list, not an error.
    EXPECT_TRUE(fromOptions("zzzzqq").allItems().empty());
    // The to list is the from list.
    std::vector<std::string> to;
    GraphWidgetIntentHandler().provideToCurrencyOptionsCollectionForGraphWidgetConfig(
        graphIntent, "dollar", [&](auto c, auto) { to = codes(c->allItems()); });
    EXPECT_EQ(to, codes(dollars));
}

TEST_F(ConfigurationTest, QuickActionOptionsAreTheActionsThenTheSavedPairs) {
    // Neither code begins with "cc", so the stored order adds nothing and only the fixed actions
    // remain.
    UserDefaultsManager::shared().setStoredQuickActionOrder({"cr", "tf"});
    auto fixed = actionOptions();
    ASSERT_EQ(fixed.size(), 6u);
    std::vector<std::string> types;
    for (const auto& a : fixed)
        types.push_back(*a->type());
    EXPECT_EQ(types,
              (std::vector<std::string>{"app", "allClear", "bookmark", "forex", "chart", "denomination"}));
    // The identifier is the action's title and the display string its capitalised description, so
    // the two texts differ.
    EXPECT_EQ(fixed[1].get()->identifier(), "Open with zero");
    EXPECT_EQ(fixed[1]->displayString(), "Open Varnel With Zero");

    // Three of the seven codes count as pairs. "cr" and "tf" lack the prefix, "cc_USD_EUR_X" has
    // four parts and "cc_chf" two. "ccx_gbp_jpy" passes, as only its first two characters are
    // compared. Six fixed actions and three pairs make nine options.
    UserDefaultsManager::shared().setStoredQuickActionOrder(
        {"cc_usd_eur", "cr", "cc_USD_EUR_X", "ccx_gbp_jpy", "tf", "cc_USD_EUR", "cc_chf"});
    auto all = actionOptions();
    ASSERT_EQ(all.size(), 9u);
    // Saved in lower case, offered in upper case.
    EXPECT_EQ(all[6]->identifier(), "USD_EUR");
    EXPECT_EQ(all[6]->displayString(), "USD to EUR");
    EXPECT_EQ(all[6]->type(), "currencyPair");
    EXPECT_EQ(all[7]->identifier(), "GBP_JPY");
    EXPECT_EQ(all[8]->identifier(), "USD_EUR") << "a pair saved twice is offered twice";
}

TEST_F(ConfigurationTest, QuotesLeaveTheDescriptions) {
    // Puts quotation marks into the translated text, as a translation may, so that there is
    // something to strip.
    foundation::StringTable::shared().set("Open %@", "Open \"%@\"");
    auto options = actionOptions();
    // The string table is shared by the whole process, so the changed entry is removed before the
    // check and does not reach other tests.
    foundation::StringTable::shared().clear();
    EXPECT_EQ(options[2]->displayString(), "Open Bookmarks");
}

TEST_F(ConfigurationTest, PrincipalObjectHandsOutAHandlerPerIntent) {
    IntentHandler principal;
    auto graph = principal.handlerForIntent(graphIntent);
    ASSERT_TRUE(std::holds_alternative<std::shared_ptr<GraphWidgetIntentHandler>>(graph));
    // Both results are still held when they are compared, so different pointers really mean two
    // handlers.
    auto again = principal.handlerForIntent(graphIntent);
    EXPECT_NE(std::get<0>(graph), std::get<0>(again)) << "a new handler each time";
    EXPECT_TRUE(std::holds_alternative<std::shared_ptr<QuickActionWidgetIntentHandler>>(
        principal.handlerForIntent(actionIntent)));
    // A plain base intent matches neither of the two casts, so the principal object must return
    // its own address.
    intents::INIntent other;
    auto self = principal.handlerForIntent(other);
    ASSERT_TRUE(std::holds_alternative<const IntentHandler*>(self));
    EXPECT_EQ(std::get<const IntentHandler*>(self), &principal);

    using GOp = GraphWidgetConfigIntentHandling::Op;
    GraphWidgetIntentHandler g;
    EXPECT_TRUE(g.respondsTo(GOp::defaultFromCurrency));
    EXPECT_TRUE(g.respondsTo(GOp::defaultToCurrency));
    // Operations the handler does not answer must be reported as such: the configuration program
    // asks this before it calls for a default action.
    EXPECT_FALSE(g.respondsTo(GOp::confirm));
    EXPECT_FALSE(
        QuickActionWidgetIntentHandler().respondsTo(SelectQuickActionIntentHandling::Op::defaultAction));
}

} // namespace
