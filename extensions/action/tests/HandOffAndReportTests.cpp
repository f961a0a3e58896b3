/*
 * Checks what leaves the action screen: the link handed to the app and the mail that reports a
 * problem. The link is compared first as a bare string, then as the last argument of the command
 * that the screen's app button passes to the fixture's opener. The opener also lets a test say how
 * the started program ended, and the fixture's clock moves past the settle time without waiting.
 * The report takes one of two ways, a mail or an alert with the address, depending on whether mail
 * is available.
 */
#include <limits>

#include <gtest/gtest.h>

#include "extensions/action/ActionHandOffLink.hpp"
#include "extensions/action/ActionProblemReport.hpp"
#include "extensions/action/tests/support/ActionTestSupport.hpp"

using namespace action_testing;

TEST(ActionHandOffLinkTest, LinksCarryThePairAndAPlainNumber) {
    struct Case {
        std::optional<std::string> input;
        std::optional<double> number;
        std::string expected;
    };
    // Numbers are plain decimals: 1e16 is written out without an exponent, 12 gets no fraction and
    // -0.0 loses its sign. Characters with a meaning in a query are percent-encoded, so the & in
    // "A&B=C #" becomes %26 and does not begin another parameter. A missing number, a missing
    // input currency or an infinite number leaves the bare link.
    const Case cases[] = {
        {"EUR", 12.5, "varnel://convert?inputCurrency=EUR&outputCurrency=USD&inputNumber=12.5"},
        {"EUR", 12, "varnel://convert?inputCurrency=EUR&outputCurrency=USD&inputNumber=12"},
        {"EUR", 1e16, "varnel://convert?inputCurrency=EUR&outputCurrency=USD&inputNumber=10000000000000000"},
        {"EUR", 0.1, "varnel://convert?inputCurrency=EUR&outputCurrency=USD&inputNumber=0.1"},
        {"EUR", -0.0, "varnel://convert?inputCurrency=EUR&outputCurrency=USD&inputNumber=0"},
        {"A&B=C #", 1, "varnel://convert?inputCurrency=A%26B%3DC%20%23&outputCurrency=USD&inputNumber=1"},
        {"EUR", std::nullopt, "varnel://"},
        {std::nullopt, 3, "varnel://"},
        {"EUR", std::numeric_limits<double>::infinity(), "varnel://"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ActionHandOffLink::make(c.input, "USD", c.number), c.expected);
}

TEST_F(ActionTest, TheAppButtonOpensTheLinkWithAnArgumentVector) {
    // A text without amounts still opens the app, with the bare link.
    auto screen = loadText("nothing");
    EXPECT_TRUE(screen->appBtnTapped());
    ASSERT_EQ(opener->spawned.size(), 1u);
    // The app of this build tree, before the desktop's handler.
    EXPECT_EQ(opener->spawned[0], (std::vector<std::string>{VARNEL_PROGRAM, "--open-url", "varnel://"}));

    // A plain number goes with the screen's input currency.
    settings->setFavouriteCurrencies({"USD"});
    auto plain = loadText("just 42 here");
    ASSERT_FALSE(plain->selectedCurrencyObject()->currencyCode);
    plain->appBtnTapped();
    // Element 2 is the link. The codes are read from the screen, so an empty input code would
    // match itself here; the check after this one rules that out.
    EXPECT_EQ(opener->spawned.back()[2], "varnel://convert?inputCurrency=" + plain->fromCurrencyCode() +
                                             "&outputCurrency=" + plain->toCurrencyCode() +
                                             "&inputNumber=42");
    EXPECT_NE(plain->fromCurrencyCode(), "");
    EXPECT_TRUE(feedback->kinds.empty());
    // Handing off does not complete the request, so the action stays open.
    EXPECT_EQ(view->completed, 0);
}

// The hand-off counts as under way until its program ends, or has run long enough to count as
// opened; a program that ends with a failure is said on screen.
TEST_F(ActionTest, AHandOffThatFailsSaysTheAppCannotBeOpened) {
    auto screen = loadText("12 EUR");
    screen->appBtnTapped();
    EXPECT_TRUE(screen->isHandingOff());
    opener->ended(true);
    drain();
    EXPECT_FALSE(screen->isHandingOff());
    EXPECT_TRUE(view->alert.empty());

    screen->appBtnTapped();
    time.advance(ActionViewController::kHandOffSettleSeconds);
    EXPECT_FALSE(screen->isHandingOff()) << "an app that keeps running has opened";
    // A failure that arrives after the settle time is still reported, although the hand-off no
    // longer counts as under way.
    opener->ended(false);
    drain();
    EXPECT_EQ(view->alert, (std::vector<std::string>{"Cannot Open Varnel",
                                                     "Varnel was not found or could not start.", "OK"}));
}

TEST_F(ActionTest, TheReportMailCarriesTheEscapedText) {
    auto screen = loadText("<b>5 USD</b> & more");
    screen->reportBtnTapped();
    EXPECT_EQ(feedback->kinds, (std::vector<int>{0}));
    ASSERT_TRUE(view->mail);
    const auto& m = view->mail->message();
    EXPECT_EQ(m.subject, "Varnel: Action Extension");
    EXPECT_EQ(m.toRecipients, (std::vector<std::string>{ActionProblemReport::supportAddress()}));
    EXPECT_TRUE(m.bodyIsHTML);
    // The body is HTML, so the shared text is escaped to appear as typed: <b> turns into
    // &lt;b&gt;. The comparison stops before the version number, which may change.
    EXPECT_TRUE(m.body.starts_with(
        "&lt;b&gt;5 USD&lt;/b&gt; &amp; more<br><br>-------------------------<br> App: Varnel v"))
        << m.body;
    EXPECT_NE(m.body.find(" <br> Locale: en_US"), std::string::npos);
    EXPECT_TRUE(m.attachments.empty());

    // A failed send dismisses the mail as well.
    screen->mailComposeControllerDidFinish(*view->mail, mail::MailComposeResult::failed, "no");
    EXPECT_EQ(view->mailDismissals, 1);
}

TEST_F(ActionTest, WithoutMailTheAlertCopiesExactlyTheAddress) {
    // Fixes the address for this test, so that the alert and the pasteboard can be compared with a
    // known text.
    varnel_testing::ScopedEnv address("VARNEL_SUPPORT_ADDRESS", "help@example.org");
    mailTransport->available = false;
    auto screen = loadText("5 USD");
    screen->reportBtnTapped();
    EXPECT_FALSE(view->mail);
    ASSERT_EQ(view->alert.size(), 4u);
    EXPECT_EQ(view->alert[0], "Cannot Send Email");
    EXPECT_EQ(view->alert[1], "Email Address to Contact\nhelp@example.org");
    EXPECT_EQ(view->alert[3], "Copy Email Address");
    EXPECT_TRUE(feedback->kinds.empty());
    screen->copySupportAddress();
    // The address alone, without the heading line that the alert puts above it.
    EXPECT_EQ(pasteboard->string(), std::optional<std::string>("help@example.org"));
    EXPECT_EQ(feedback->kinds, (std::vector<int>{14}));
}
