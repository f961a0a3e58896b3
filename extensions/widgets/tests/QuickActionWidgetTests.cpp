// The widget actions, the quick-action widget's provider, entry view and recommendations.
#include <gtest/gtest.h>

#include "extensions/widgets/QuickActionWidget.hpp"
#include "extensions/widgets/WidgetAction.hpp"
#include "extensions/widgets/tests/support/WidgetsTestSupport.hpp"
#include "platform/foundation/StringTable.hpp"

namespace {

using widgets_testing::WidgetsTest;

// Each raw value must survive the way to an action and back, because the quick-action intent
// stores its action as this text.
TEST(WidgetActionTest, RawValuesParseExactly) {
    for (const char* raw :
         {"app", "allClear", "bookmark", "forex", "chart", "denomination", "currencyPair"}) {
        auto action = widgetActionFromRawValue(raw);
        ASSERT_TRUE(action) << raw;
        EXPECT_EQ(rawValue(*action), raw);
    }
    // Matching neither folds case nor trims spaces, and a name that is no action gives nothing
    // rather than a default.
    for (const char* raw : {"AllClear", "history", "CHART", " chart", "chart ", "", "Chart"})
        EXPECT_FALSE(widgetActionFromRawValue(raw)) << '"' << raw << '"';
    // The count equals the names listed above; a new action has to be added to both.
    EXPECT_EQ(allWidgetActions().size(), 7u);
    EXPECT_EQ(allWidgetActions().front(), WidgetAction::app);
    EXPECT_EQ(allWidgetActions().back(), WidgetAction::currencyPair);
}

TEST(WidgetActionTest, TitlesAndDescriptionsInEnglish) {
    struct Row {
        WidgetAction action;
        const char *title, *description;
    };
    // The app and currencyPair actions use one text for both title and description; the other five
    // have two.
    for (Row row : {Row{WidgetAction::app, "Open Varnel", "Open Varnel"},
                    Row{WidgetAction::allClear, "Open with zero", "Open Varnel with zero"},
                    Row{WidgetAction::bookmark, "Bookmark", "Open Bookmarks"},
                    Row{WidgetAction::forex, "Forex", "Open Exchange"},
                    Row{WidgetAction::chart, "Chart", "Open History Chart"},
                    Row{WidgetAction::denomination, "Denomination", "Open Cash Denominations"},
                    Row{WidgetAction::currencyPair, "Custom Currency Pair", "Custom Currency Pair"}}) {
        EXPECT_EQ(title(row.action), row.title);
        EXPECT_EQ(descriptionText(row.action), row.description);
    }
}

// The page name and the surrounding format are translated separately, joined, and then
// capitalised. Only the first letter of each space-separated word is raised, so l'historique
// becomes L'historique, with the h left small.
TEST(WidgetActionTest, TranslatedFormatIsCapitalisedWordByWord) {
    // The table is shared by the whole process, so the entries set here would reach later tests.
    auto& table = foundation::StringTable::shared();
    table.set("Open %@", "afficher %@ maintenant");
    table.set("History Chart", "l'historique");
    EXPECT_EQ(descriptionText(WidgetAction::chart), "Afficher L'historique Maintenant");
    EXPECT_EQ(descriptionText(WidgetAction::app), "Open Varnel") << "not a page: used as it comes";
    // Without this, tests that expect English texts could see the French ones. The checks above do
    // not end the test early, so this line is reached even when they fail.
    table.clear();
}

TEST(QuickActionDeclarationTest, GalleryTextsAndTheCircularFamilyOnly) {
    const auto d = QuickActionWidget::declaration();
    EXPECT_EQ(d.kind, "com.halvenworks.quondel.qa-widget");
    EXPECT_EQ(d.displayName, "Custom Action");
    EXPECT_EQ(d.description, "NOTE: Just add and tap on the widget while editing to customize.");
    EXPECT_EQ(d.supportedFamilies, std::vector{declarative::WidgetFamily::accessoryCircular});
    EXPECT_EQ(d.intentClass, "SelectQuickActionIntent");
}

// Builds an intent whose action type selects what the widget does and whose identifier can carry a
// currency pair. The shown text is the same for each call, so no result can depend on it.
std::shared_ptr<SelectQuickActionIntent> configured(std::optional<std::string> type,
                                                    std::optional<std::string> identifier = "id") {
    auto intent = std::make_shared<SelectQuickActionIntent>();
    auto action = std::make_shared<INAction>(identifier, "shown");
    action->setType(std::move(type));
    intent->setAction(action);
    return intent;
}

TEST(QuickActionEntryTest, TheConfiguredTypeChoosesTheAction) {
    using V = QuickActionWidgetEntryView;
    EXPECT_EQ(V::widgetAction(configured("chart").get()), WidgetAction::chart);
    // The type goes through the same exact matching as the raw values, so a capital letter leaves
    // the widget without an action.
    EXPECT_FALSE(V::widgetAction(configured("Chart").get()));
    EXPECT_FALSE(V::widgetAction(configured(std::nullopt).get()));
    // An intent with no action at all is accepted and gives the same result as an action without a
    // type.
    EXPECT_FALSE(V::widgetAction(std::make_shared<SelectQuickActionIntent>().get()));
    EXPECT_FALSE(V::widgetAction(QuickActionWidgetProvider::placeholderIntent().get()));
    EXPECT_EQ(V::widgetCurrencyPair(configured("currencyPair", "USD_EUR").get()), "USD_EUR");
    // The pair is read from the identifier, so a pair action without one has no pair, though its
    // type is valid.
    EXPECT_FALSE(V::widgetCurrencyPair(configured("currencyPair", std::nullopt).get()));
    EXPECT_FALSE(V::widgetCurrencyPair(configured("forex", "USD_EUR").get()))
        << "only a pair action has a pair";
}

TEST_F(WidgetsTest, QuickActionTimelineIsOneEntryThatNeverReloads) {
    QuickActionWidgetProvider provider;
    auto intent = configured("forex");
    // The checks sit inside callbacks and would pass unnoticed if those never ran; the count
    // proves that both did.
    int calls = 0;
    provider.getTimeline(intent, [&](WidgetTimeline<QuickActionWidgetEntry> t) {
        ++calls;
        ASSERT_EQ(t.entries.size(), 1u);
        // Both sides are shared pointers, so this asks for the very same intent object, not one
        // with equal contents.
        EXPECT_EQ(t.entries[0].configuration, intent);
        EXPECT_EQ(t.entries[0].date, foundation::Date::now());
        EXPECT_FALSE(t.entries[0].relevance);
        EXPECT_EQ(t.policy.kind, TimelineReloadPolicy::Kind::never);
    });
    provider.getSnapshot(intent, [&](QuickActionWidgetEntry e) {
        ++calls;
        EXPECT_EQ(e.configuration, intent);
    });
    EXPECT_EQ(calls, 2) << "both complete before returning";
    const auto placeholder = provider.placeholder();
    EXPECT_EQ(placeholder.configuration->action()->identifier(), "morvo");
    EXPECT_EQ(placeholder.configuration->action()->displayString(), "------");
    // The missing type, not the identifier or the dashes, is what makes the placeholder count as
    // not configured.
    EXPECT_FALSE(placeholder.configuration->action()->type());
}

TEST_F(WidgetsTest, RecommendationsSkipBookmarksAndCarryTheConverterPair) {
    UserDefaultsManager::setInputCurrencyCode("GBP");
    UserDefaultsManager::setOutputCurrencyCode("JPY");
    const auto list = QuickActionWidgetProvider().recommendations();
    // Seven actions without bookmark leave six. The fixed indexes below need this size, so a
    // different one stops the test.
    ASSERT_EQ(list.size(), 6u);
    std::vector<std::string> types;
    for (const auto& r : list)
        types.push_back(*r.intent->action()->type());
    // The remaining actions keep the order of allWidgetActions, which puts the pair action last,
    // at index 5.
    EXPECT_EQ(types, (std::vector<std::string>{"app", "allClear", "forex", "chart", "denomination",
                                               "currencyPair"}));
    EXPECT_EQ(list[1].description, "Open with zero");
    EXPECT_EQ(list[1].intent->action()->identifier(), "Open with zero");
    // The shown text is the action's description with each word capitalised: "Open Varnel with
    // zero" becomes "Open Varnel With Zero". The description field and the identifier hold the
    // title unchanged.
    EXPECT_EQ(list[1].intent->action()->displayString(), "Open Varnel With Zero");
    EXPECT_EQ(list[5].description, "Custom Currency Pair");
    // A pair the widget can draw, not the action's title.
    EXPECT_EQ(list[5].intent->action()->identifier(), "GBP_JPY");
    EXPECT_EQ(QuickActionWidgetEntryView::widgetCurrencyPair(list[5].intent.get()), "GBP_JPY");
}

} // namespace
