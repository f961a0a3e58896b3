// The widget preview screen's pairs, sizes and chain, and the focus filter's entities, queries and
// display.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

#include "app/preferences/UserDefaultsManager.hpp"
#include "app/widget-shared/ChartCurrencyInfoView.hpp"
#include "app/widget-shared/CurrencyQuery.hpp"
#include "app/widget-shared/FocusFilterFile.hpp"
#include "app/widget-shared/VarnelFocusFilter.hpp"
#include "app/widget-shared/WidgetContainer.hpp"
#include "app/widget-shared/WidgetPreviewController.hpp"
#include "app/widget-shared/tests/support/WidgetTestSupport.hpp"
#include "platform/declarative/ViewHost.hpp"
#include "platform/device/DeviceProfile.hpp"
#include "platform/foundation/Defaults.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/testing/Testing.hpp"
#include "platform/ui/Window.hpp"

namespace {

// Gives a pair as one string, such as "USD>JPY 180", the form in which FakeForex logs its requests
// before it adds the prefix.
std::string pairText(const WidgetPreviewController::Pair& p) {
    return p.base + ">" + p.output + " " + std::to_string(p.days);
}

class PreviewTest : public widget_testing::WidgetTest {
  protected:
    // Kept in the fixture because the tests go on inspecting the screen after open() has returned;
    // a second open() replaces it.
    std::shared_ptr<ui::Window> window;
    // Shows a new screen in a 320 by 568 window. The run loop is drained so that queued work,
    // including the chart requests, is finished, and the second layout then gives the views added
    // meanwhile their frames.
    std::shared_ptr<WidgetPreviewController> open() {
        auto screen = std::make_shared<WidgetPreviewController>();
        window = std::make_shared<ui::Window>(ui::Rect{{0, 0}, {320, 568}});
        window->setRootViewController(screen);
        window->makeKeyAndVisible();
        window->layoutIfNeeded();
        foundation::RunLoop::main().runUntilIdle();
        window->layoutIfNeeded();
        return screen;
    }
};

} // namespace

TEST(WidgetPreviewPairsTest, PairsAroundTheLocaleCurrency) {
    struct Row {
        std::optional<std::string> local;
        const char *medium, *large, *small1, *small2;
    };
    // In no row does a currency meet itself. For JPY the medium pair turns to USD and the large
    // one starts from EUR; for CNY the small pairs start from HKD and USD in place of BTC and CNY.
    // Without a locale currency the pairs are those for USD.
    for (Row row : {Row{"EUR", "EUR>JPY 180", "USD>EUR 180", "BTC>EUR 60", "CNY>EUR 60"},
                    Row{"JPY", "JPY>USD 180", "EUR>JPY 180", "BTC>JPY 60", "CNY>JPY 60"},
                    Row{"CNY", "CNY>JPY 180", "EUR>CNY 180", "HKD>CNY 60", "USD>CNY 60"},
                    Row{std::nullopt, "USD>JPY 180", "EUR>USD 180", "BTC>USD 60", "CNY>USD 60"}}) {
        auto p = WidgetPreviewController::pairs(row.local);
        EXPECT_EQ(pairText(p.medium), row.medium);
        EXPECT_EQ(pairText(p.large), row.large);
        EXPECT_EQ(pairText(p.firstSmall), row.small1);
        EXPECT_EQ(pairText(p.secondSmall), row.small2);
    }
    EXPECT_EQ(WidgetPreviewController::gap(320), 19);
    // The 57 is three gaps of 19, one at each edge and one between the two tiles, which leaves
    // (320 - 57) / 2 = 131.5 for each side.
    EXPECT_DOUBLE_EQ(WidgetPreviewController::smallSide(320), (320 - 57) / 2.0);
    // These are exact comparisons, so the factors have to come back as these very numbers; a
    // rounding error from a calculation would fail.
    EXPECT_EQ(WidgetPreviewController::columnWidthFactor(true, 1.33), 0.69);
    EXPECT_EQ(WidgetPreviewController::columnWidthFactor(false, 2.16), 1.0);
    EXPECT_EQ(WidgetPreviewController::columnWidthFactor(false, 1.775), 0.85);
}

TEST_F(PreviewTest, BuildsTheChainOnceAndStopsAtAFailure) {
    // The fake looks up a series by output code alone, so "JPY" answers the medium pair and "USD"
    // answers the other three.
    forex->series = {{"JPY", {150, 151, 152}}, {"USD", {1.1, 1.2, 1.15}}};
    auto screen = open();
    // Medium USD>JPY, large EUR>USD, both smalls.
    EXPECT_EQ(forex->requests, (std::vector<std::string>{"USD>JPY 180 app", "EUR>USD 180 app",
                                                         "BTC>USD 60 app", "CNY>USD 60 app"}));
    // Four previews give three arranged views here because the two small ones are arranged in
    // smallStackView.
    EXPECT_EQ(screen->stackView()->arrangedSubviews().size(), 3u);
    EXPECT_EQ(screen->smallStackView()->arrangedSubviews().size(), 2u);
    // Called by hand, as happens when a screen comes back into view. The run loop is drained again
    // before counting, since a repeated chain might otherwise still be waiting in the queue.
    screen->viewDidAppear(false);
    foundation::RunLoop::main().runUntilIdle();
    EXPECT_EQ(forex->requests.size(), 4u) << "appearing again adds nothing";
    EXPECT_EQ(screen->stackView()->arrangedSubviews().size(), 3u);

    // Both screens share the fixture's forex, so the log is emptied to leave just the second
    // screen's requests.
    forex->requests.clear();
    // Without a "USD" series the large pair, EUR>USD, fails. The chain ends there: BTC>USD and
    // CNY>USD are never requested, and the medium preview, already added, stays.
    forex->series = {{"JPY", {150, 151, 152}}};
    auto failing = open();
    EXPECT_EQ(forex->requests, (std::vector<std::string>{"USD>JPY 180 app", "EUR>USD 180 app"}));
    EXPECT_EQ(failing->stackView()->arrangedSubviews().size(), 1u) << "only the medium preview";
}

// On the small phone a small tile is smaller than the small widget: the widget is laid out at its
// own size and drawn scaled, so the pair's codes keep their whole width.
TEST_F(PreviewTest, SmallTilesOnTheSmallPhoneShowTheWholeCaption) {
    const auto previous = device::current();
    // Set before open(), because the screen is built and laid out there.
    device::setCurrent(*device::profileNamed("iPhone SE (1st generation)"));
    forex->series = {{"JPY", {150, 151, 152}}, {"USD", {1.1, 1.2, 1.15}}};
    auto screen = open();
    const auto& smalls = screen->smallStackView()->arrangedSubviews();
    ASSERT_EQ(smalls.size(), 2u);
    const KTCurrency usd = catalog->getCurrencyObject("USD");
    // The small tiles stand in the order of their pairs, BTC first and CNY second, both against
    // USD under the fixture's en_US locale.
    for (const auto& [view, from] : {std::pair{smalls[0], "BTC"}, std::pair{smalls[1], "CNY"}}) {
        auto tile = std::dynamic_pointer_cast<WidgetContainer>(view);
        ASSERT_TRUE(tile);
        EXPECT_LT(tile->bounds().size.width, 141) << "the tile is smaller than the widget";
        EXPECT_EQ(tile->contentSize(), (declarative::Size{141, 141}));
        auto& host = tile->host();
        // The host is laid out at the content size and not at the tile's bounds, so the caption's
        // frame is measured before scaling and can be compared with its natural width.
        host.layout(tile->contentSize());
        const auto caption = host.frame("ChartCurrencyInfoView");
        ASSERT_TRUE(caption);
        // The same caption alone in its own host, with no size proposed, tells how wide it is when
        // nothing squeezes it.
        const declarative::Size whole =
            declarative::ViewHost(ChartCurrencyInfoView{catalog->getCurrencyObject(from), usd})
                .sizeThatFits({});
        // The half point allows for rounding in the layout; a caption that had been cut short
        // would miss by more.
        EXPECT_GE(caption->size.width, whole.width - 0.5) << from;
    }
    device::setCurrent(previous);
}

// The catalog name serves as identifier and subtitle, and the code as the display string. A code
// the catalog lacks, such as XYZ, still gives a currency object, with "Not Available" as its
// identifier, so callers need not expect null here.
TEST_F(PreviewTest, ConfigurationNamesTheCurrenciesByCatalogName) {
    auto config = WidgetPreviewController::makeConfiguration("USD", "XYZ");
    EXPECT_EQ(config->fromCurrency()->displayString(), "USD");
    EXPECT_EQ(config->fromCurrency()->identifier(), "US Dollar");
    EXPECT_EQ(config->fromCurrency()->subtitleString(), "US Dollar");
    EXPECT_EQ(config->toCurrency()->identifier(), "Not Available");
}

TEST_F(PreviewTest, FocusFilterEntitiesAndQueries) {
    CurrencyQuery query;
    // Looking up by code respects case, so "usd" finds nothing, whereas the search further down
    // finds JPY from "jp".
    EXPECT_TRUE(query.entities({"usd"}).empty());
    // The unknown XXX is left out and the repeated USD is answered twice, so the result can be
    // shorter than the request and positions need not match.
    auto two = query.entities({"USD", "XXX", "USD"});
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[0].code, "USD");
    EXPECT_EQ(two[0].name, "US Dollar");
    // The search also looks inside names and ignores case: "dol" finds "US Dollar". The loop makes
    // sure that nothing unrelated slips in with the matches.
    auto dollars = query.entitiesMatching("dol");
    EXPECT_GT(dollars.size(), 5u);
    for (const auto& e : dollars)
        EXPECT_NE(e.name.find("Dollar"), std::string::npos) << e.code;
    auto yen = query.entitiesMatching("jp");
    ASSERT_FALSE(yen.empty());
    EXPECT_EQ(yen.front().code, "JPY");

    // No favourites stored: the default favourites the catalog holds, in catalog order.
    auto suggested = query.suggestedEntities();
    std::vector<std::string> codes;
    for (const auto& e : suggested)
        codes.push_back(e.code);
    // Catalog order is alphabetical by code, which is what makes this check possible without
    // listing the favourites.
    EXPECT_TRUE(std::is_sorted(codes.begin(), codes.end()));
    EXPECT_EQ(codes.size(), KTCurrencyManager::defaultFavouriteCurrencyCodes().size());
    // Of the three stored codes XYZ is dropped because the catalog lacks it. JPY was stored first,
    // yet EUR leads the result: the catalog's order wins over the stored one.
    UserDefaultsManager::shared().appGroupDefaults().setStringArray({"JPY", "EUR", "XYZ"},
                                                                    "favouriteCurrencies");
    suggested = query.suggestedEntities();
    ASSERT_EQ(suggested.size(), 2u);
    EXPECT_EQ(suggested[0].code, "EUR");
}

TEST(FocusFilterTest, DisplayListsTheSetParameters) {
    // The expected texts are English lists with a comma before "and", so the locale is fixed here
    // instead of being taken from the machine.
    varnel_testing::PinnedLocale locale("en_US");
    VarnelFocusFilter filter;
    EXPECT_EQ(filter.themeMode, AppIntentThemeMode::varnelDefault);
    filter.themeMode = AppIntentThemeMode::dark;
    // The title joins the names of the parameters that are set and the subtitle joins their values
    // in the same order. With the theme alone there is one of each, and unset currencies leave no
    // gap or placeholder.
    EXPECT_EQ(filter.displayRepresentation().title, "Set Theme");
    EXPECT_EQ(filter.displayRepresentation().subtitle, "Dark");
    filter.fromCurrency = CurrencyEntity{"USD", "USD", "US Dollar", std::nullopt};
    filter.toCurrency = CurrencyEntity{"EUR", "EUR", "Euro", std::nullopt};
    EXPECT_EQ(filter.displayRepresentation().title, "Set Theme, From, and To");
    EXPECT_EQ(filter.displayRepresentation().subtitle, "Dark, USD, and EUR");
    // "Dark" is the text shown to the user, while the raw value is lower case; the two must not be
    // mixed when a theme is stored.
    EXPECT_EQ(app_intent_theme_mode::fromRawValue("Dark"), std::nullopt);
    EXPECT_EQ(app_intent_theme_mode::fromRawValue("light"), AppIntentThemeMode::light);
    auto shown = filter.fromCurrency->displayRepresentation();
    EXPECT_EQ(shown.title, "USD");
    EXPECT_EQ(shown.subtitle, "US Dollar");
}

TEST_F(PreviewTest, FocusFilterFileGivesCatalogEntitiesOrTheDefaultAndThrowsOnBadContent) {
    varnel_testing::TempDir dir;
    FocusFilterFile file(dir.path() / "focus-filter.json");
    // Nothing has been written yet: a missing file means the default theme and no currencies, and
    // is not an error.
    auto read = file.read();
    EXPECT_EQ(read.themeMode, AppIntentThemeMode::varnelDefault);
    EXPECT_FALSE(read.fromCurrency || read.toCurrency);
    // Each call replaces the whole content, and the unnamed stream closes the file before the next
    // read.
    auto write = [&](const std::string& text) { std::ofstream(file.file()) << text; };
    write(R"({"themeMode": "light", "fromCurrency": "EUR", "toCurrency": "JPY"})");
    read = file.read();
    EXPECT_EQ(read.themeMode, AppIntentThemeMode::light);
    ASSERT_TRUE(read.fromCurrency && read.toCurrency);
    EXPECT_EQ(read.fromCurrency->code, "EUR");
    EXPECT_EQ(read.fromCurrency->name, "Euro"); // a whole catalog entity, as the focus settings show it
    EXPECT_EQ(read.toCurrency->id, "JPY");
    EXPECT_EQ(read.displayRepresentation().subtitle, "Light, EUR, and JPY");
    // The theme's raw values, and the "default" of earlier files.
    for (const auto& [text, mode] : {std::pair{"varnelDefault", AppIntentThemeMode::varnelDefault},
                                     std::pair{"default", AppIntentThemeMode::varnelDefault},
                                     std::pair{"dark", AppIntentThemeMode::dark}}) {
        write(std::string(R"({"themeMode": ")") + text + "\"}");
        EXPECT_EQ(file.read().themeMode, mode) << text;
    }
    // Theme names and currency codes must match in case, a code must be a string the catalog
    // knows, and the top level must be an object. An empty file counts as bad content, unlike a
    // missing one.
    for (const char* bad : {"{", "[]", R"({"themeMode": "sepia"})", R"({"themeMode": "Dark"})",
                            R"({"themeMode": "varneldefault"})", R"({"fromCurrency": "../x"})",
                            R"({"toCurrency": "eur"})", R"({"fromCurrency": 7})", ""}) {
        write(bad);
        EXPECT_THROW(file.read(), std::runtime_error) << bad;
    }
}

// What the Focus settings store reads back the same; a link into a dotfiles folder stays a link;
// what is no file, or names nothing the catalog has, says why in the user's words.
TEST_F(PreviewTest, FocusFilterFileWritesWhatItReadsAndSaysWhyItCannot) {
    varnel_testing::TempDir dir;
    // The "config" folder does not exist at this point, so write() has to create it.
    FocusFilterFile file(dir.path() / "config" / "focus-filter.json");
    VarnelFocusFilter filter;
    filter.themeMode = AppIntentThemeMode::dark;
    // at() throws if the catalog gives no CHF, which fails the test at the cause; an index into an
    // empty vector would be undefined behaviour.
    filter.toCurrency = CurrencyQuery().entities({"CHF"}).at(0);
    file.write(filter);
    // Only the owner may read and write the file, whatever the umask of the process running the
    // test.
    EXPECT_EQ(varnel_testing::modeOf(file.file()), 0600u);
    auto read = file.read();
    EXPECT_EQ(read.themeMode, AppIntentThemeMode::dark);
    EXPECT_FALSE(read.fromCurrency);
    ASSERT_TRUE(read.toCurrency);
    EXPECT_EQ(read.toCurrency->code, "CHF");
    file.remove();
    EXPECT_FALSE(std::filesystem::exists(file.file()));
    EXPECT_EQ(file.read().themeMode, AppIntentThemeMode::varnelDefault);

    const auto dotfiles = dir.path() / "dotfiles" / "focus.json";
    // Only the folder is created, so the link below points at a file that does not exist yet and
    // write() must create it through the link.
    std::filesystem::create_directories(dotfiles.parent_path());
    std::filesystem::create_symlink(dotfiles, file.file());
    file.write(filter);
    // Writing a temporary file and renaming it over the link would leave a plain file here and
    // nothing in the dotfiles folder. Hence both checks: the link is still a link, and its target
    // has the content.
    EXPECT_TRUE(std::filesystem::is_symlink(file.file()));
    EXPECT_EQ(FocusFilterFile(dotfiles).read().themeMode, AppIntentThemeMode::dark);

    // Returns the user's message, or "(read)" when no exception came, so a file that is wrongly
    // accepted shows up as a plain text mismatch.
    const auto reason = [](const FocusFilterFile& f) {
        try {
            f.read();
        } catch (const FocusFilterFile::Problem& problem) {
            return problem.reason();
        }
        return std::string("(read)");
    };
    // A folder under the file's name does exist, so it must be reported and not treated like a
    // missing file, which would give the default.
    std::filesystem::create_directories(dir.path() / "folder.json");
    EXPECT_EQ(reason(FocusFilterFile(dir.path() / "folder.json")), "The focus filter file cannot be read.");
    // The text is written to the target and read through the link, so reading has to follow the
    // link too.
    std::ofstream(dotfiles) << "{";
    EXPECT_EQ(reason(file), "The focus filter file is not valid JSON.");
    std::ofstream(dotfiles) << R"({"fromCurrency": "XXX"})";
    EXPECT_EQ(reason(file), "The focus filter names an unknown currency, “XXX”.");
    // A value of the wrong type is reported like an unknown name, with the number turned into text
    // for the message.
    std::ofstream(dotfiles) << R"({"themeMode": 2})";
    EXPECT_EQ(reason(file), "The focus filter names an unknown theme, “2”.");
}
