// Links into the app: what each form asks for, and what the home screen does with it.
#include <string>

#include "app/bookmarks/BookmarksVC.hpp"
#include "app/converter/PlaceholderScreen.hpp"
#include "app/shell/DeepLink.hpp"
#include "app/shell/tests/support/ShellTestSupport.hpp"
#include "platform/ui/NavigationController.hpp"

using shell_testing::ShellTest;

namespace {

using A = DeepLink::Action;
// The expected result for every refused URL in the table below; a refusal is an ordinary value of
// the action type, so it is compared with the same equality check as an accepted link.
const A none = DeepLink::None{};

// Builds an expected action with its arguments in the order input code, output code, number,
// whatever order the link's query gives them in. Returning A rather than the concrete type lets
// rows of different kinds share one table.
A conversion(std::string in, std::string out, std::string number) {
    return DeepLink::Conversion{std::move(in), std::move(out), std::move(number)};
}
A page(DeepLink::Page p) {
    return DeepLink::PageLink{p};
}
// Takes the codes as the parser should return them, in upper case, even when the link spells them
// in lower case.
A pair(std::string in, std::string out) {
    return DeepLink::CurrencyPair{std::move(in), std::move(out)};
}

} // namespace

// Calls the parser directly, with no app or home screen, so a failure here lies in reading the
// link and not in acting on it.
TEST(DeepLink, ReadsEachFormAndIgnoresTheRest) {
    // One string at the length limit and one just over it. Both hold only digits, so length alone
    // decides why 256 characters pass and 257 are refused.
    const std::string long256(256, '1'), long257(257, '1');
    struct Case {
        std::string url;
        A expected;
    };
    // Some rows pin down query details: "3%2B4" is percent-decoded to "3+4", while the broken
    // escape in "1%ZZ" refuses the whole link. Of two inputCurrency values, EUR then CHF, the last
    // one wins, so a trailing inputCurrency without a value spoils a link that was complete before
    // it. An unknown name such as "other" is ignored.
    const Case cases[] = {
        // The conversion hand-off, under any scheme and host.
        {"varnel://convert?inputCurrency=EUR&outputCurrency=JPY&inputNumber=12.5",
         conversion("EUR", "JPY", "12.5")},
        {"https://example.org/x?inputNumber=3%2B4&outputCurrency=GBP&inputCurrency=USD",
         conversion("USD", "GBP", "3+4")},
        {"varnel://convert?inputCurrency=EUR&outputCurrency=JPY", none},
        {"varnel://convert?inputCurrency=EUR&inputCurrency=CHF&outputCurrency=JPY&inputNumber=1",
         conversion("CHF", "JPY", "1")},
        {"varnel://convert?inputCurrency=EUR&outputCurrency=JPY&inputNumber=1&inputCurrency", none},
        {"varnel://convert?inputCurrency=EUR&outputCurrency=JPY&inputNumber=1&other=x",
         conversion("EUR", "JPY", "1")},
        // Outside input: catalog codes as they stand, keypad numbers up to 256 characters.
        {"varnel://convert?inputCurrency=eur&outputCurrency=JPY&inputNumber=1", none},
        {"varnel://convert?inputCurrency=XXX&outputCurrency=JPY&inputNumber=1", none},
        {"varnel://convert?inputCurrency=../../etc&outputCurrency=JPY&inputNumber=1", none},
        {"varnel://convert?inputCurrency=EUR&outputCurrency=JPY&inputNumber=rm%20-rf", none},
        {"varnel://convert?inputCurrency=EUR&outputCurrency=JPY&inputNumber=" + long256,
         conversion("EUR", "JPY", long256)},
        {"varnel://convert?inputCurrency=EUR&outputCurrency=JPY&inputNumber=" + long257, none},
        {"varnel://convert?inputCurrency=EUR&outputCurrency=JPY&inputNumber=1%ZZ", none},
        // A link with a query is never a page link.
        {"quondel://bookmarkPage/?x=1", none},
        {"quondel://bookmarkPage/?", none},
        // Page links, whole and exact, the final "/" optional.
        {"quondel://bookmarkPage/", page(DeepLink::Page::bookmark)},
        {"quondel://forexPage/", page(DeepLink::Page::forex)},
        {"quondel://chartPage/", page(DeepLink::Page::chart)},
        {"quondel://denominationPage/", page(DeepLink::Page::denomination)},
        {"quondel://action/allClear/", page(DeepLink::Page::allClear)},
        {"quondel://bookmarkPage", page(DeepLink::Page::bookmark)},
        {"quondel://action/allClear", page(DeepLink::Page::allClear)},
        {"quondel://bookmarkpage/", none},
        {"quondel://bookmarkPage/x", none},
        {"quondel://bookmarkPage//", none},
        {"quondel://action/", none},
        // Currency pairs: upper-cased, two parts at least, further parts ignored.
        {"quondel://currency_pairs/usd_eur", pair("USD", "EUR")},
        {"quondel://currency_pairs/gbp_chf_x", pair("GBP", "CHF")},
        {"quondel://currency_pairs/EUR_JPY", pair("EUR", "JPY")},
        {"quondel://currency_pairs/usd", none},
        {"quondel://currency_pairs/usd_zzz", none},
        {"quondel://currency_pairs", none},
        {"quondel://currency_pairs/", none},
        // Anything else.
        {"quondel://quick_launch_widget_tutorial/", none},
        {"not a url", none},
        {"", none},
    };
    // A non-fatal check, so one wrong row doesn't hide the others; the URL is printed to tell
    // which row failed.
    for (const auto& c : cases)
        EXPECT_EQ(DeepLink::parse(c.url), c.expected) << c.url;
}

// Both the stored currency codes and the live converter model are checked, since the link has to
// reach each of them.
TEST_F(ShellTest, ConversionLinkClosesTheOpenSheetThenSetsPairAndInput) {
    show();
    homeVC->present(std::make_shared<PlaceholderScreen>("SettingsVC"), false);
    settle();
    // Without this the later check that no sheet is presented could pass with no sheet ever
    // opened.
    ASSERT_TRUE(homeVC->presentedViewController());
    EXPECT_TRUE(application->open("varnel://convert?inputCurrency=EUR&outputCurrency=JPY&inputNumber=12.5"));
    settle();
    EXPECT_FALSE(homeVC->presentedViewController());
    EXPECT_EQ(UserDefaultsManager::inputCurrencyCode(), "EUR");
    EXPECT_EQ(UserDefaultsManager::outputCurrencyCode(), "JPY");
    EXPECT_EQ(homeVC->converterVC()->model()->inputNumberString(), "12.5");
    EXPECT_EQ(homeVC->converterVC()->model()->currentOutputCurrencyCode(), "JPY");
    // A refused link changes nothing and still answers true.
    EXPECT_TRUE(application->open("varnel://convert?inputCurrency=EUR&outputCurrency=JPY&inputNumber=1;2"));
    // The refused link names the same pair as the accepted one, so only the number can show that
    // it was applied: "1;2" has a character the keypad can't type, and 12.5 has to remain.
    settle();
    EXPECT_EQ(homeVC->converterVC()->model()->inputNumberString(), "12.5");
}

// The two links run in turn on the same home screen, the pair first, because the page link leaves
// a sheet presented over the converter.
TEST_F(ShellTest, PageAndPairLinksActOnTheConverter) {
    show();
    EXPECT_TRUE(application->open("quondel://currency_pairs/gbp_chf"));
    settle();
    EXPECT_EQ(homeVC->converterVC()->model()->currentInputCurrencyCode(), "GBP");
    EXPECT_EQ(homeVC->converterVC()->model()->currentOutputCurrencyCode(), "CHF");
    EXPECT_TRUE(application->open("quondel://bookmarkPage/"));
    settle();
    // The saved-conversion list opens where the converter opens it (wrapped for its sheet).
    auto nav = std::dynamic_pointer_cast<ui::NavigationController>(homeVC->presentedViewController());
    // Fatal, because the next line dereferences the pointer; the cast gives null if nothing is
    // presented or if the list came without its navigation wrapper.
    ASSERT_TRUE(nav);
    EXPECT_TRUE(std::dynamic_pointer_cast<BookmarksVC>(nav->topViewController()));
}

// Never calls show(), so the link goes straight to the delegate with no home screen to act on. It
// still answers true, as a refused link does.
TEST_F(ShellTest, LinksWithoutTheHomeScreenDoNothing) {
    EXPECT_TRUE(delegate->openURL("quondel://currency_pairs/gbp_chf"));
    settle();
    // USD is the input currency before any link acts; GBP here would mean the pair had been stored
    // without a converter.
    EXPECT_EQ(UserDefaultsManager::inputCurrencyCode(), "USD");
}
