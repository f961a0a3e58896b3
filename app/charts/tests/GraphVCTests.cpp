/*
 * Runs the GraphVC screen in a 320 by 568 window with its surroundings replaced: a rate service
 * that answers from a field, a recording mail transport, a fixed theme and a virtual clock. The
 * fixture puts these in the process-wide slots and restores the rate service afterwards. A test
 * sets the rates first, because open() makes the screen ask for them and then moves the loop and
 * the clock until the labels are filled. After that the test reads the outlets, sends touches or
 * taps buttons.
 */
#include <gtest/gtest.h>
#include <unicode/timezone.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "app/charts/GraphFeedbackMail.hpp"
#include "app/charts/GraphVC.hpp"
#include "app/charts/tests/support/FeedbackRecorder.hpp"
#include "app/preferences/FixedThemeSettings.hpp"
#include "app/preferences/Log.hpp"
#include "packages/rates/KTCurrencyManager.hpp"
#include "packages/rates/tests/support/ForexTestSupport.hpp"
#include "platform/declarative/tests/support/Pixels.hpp"
#include "platform/foundation/Files.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/mail/MailTransport.hpp"
#include "platform/network/PathMonitor.hpp"
#include "platform/testing/Testing.hpp"
#include "platform/ui/AlertController.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/NavigationController.hpp"
#include "platform/ui/Pasteboard.hpp"
#include "platform/ui/Renderer.hpp"
#include "platform/ui/ViewController.hpp"
#include "platform/ui/Window.hpp"

namespace {

constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

// A rate service that answers the series it was given and records what it was asked.
class FakeForex : public KTForex {
  public:
    using KTForex::KTForex;
    // While this is empty a request is recorded but its completion is never called, so set it
    // before the screen opens.
    std::optional<KTForex::ChartResult> answer;
    // Left null, there is no current rate and the screen shows N/A for it.
    std::shared_ptr<const KTLatestExchangeData> latest;
    std::vector<std::string> requests;
    std::shared_ptr<const KTLatestExchangeData> latestExchangeData() const override { return latest; }
    void getChartData(std::string_view base, std::string_view output, int days, std::optional<int> months,
                      std::string_view prefix, ChartCompletion done) override {
        // One entry per request, as base>output days months prefix, with -1 for a missing month
        // count: USD>EUR 0 6 app means zero days, six months and the prefix app.
        requests.push_back(std::string(base) + ">" + std::string(output) + " " + std::to_string(days) + " " +
                           std::to_string(months.value_or(-1)) + " " + std::string(prefix));
        // Completes before returning, so the caller gets its answer in the middle of its own call.
        if (answer) done(*answer);
    }
};

struct FakeMail : mail::MailTransport {
    bool available = true;
    std::vector<mail::MailMessage> composed;
    bool canSendMail() const override { return available; }
    bool compose(const mail::MailMessage& m) override {
        composed.push_back(m);
        return true;
    }
};

KTCurrency currency(std::string code) {
    return KTCurrency{code, code, "", "", {}, std::nullopt};
}

// Day k of a series as the service stores it.
KTChartExchangeData series(const std::string& code, const std::vector<double>& values) {
    KTChartExchangeData d;
    d.base = "USD";
    for (std::size_t i = 0; i < values.size(); ++i) {
        // Pads to two digits so that the text order of the keys is also the order of the days.
        auto two = [](std::size_t n) { return (n < 10 ? "0" : "") + std::to_string(n); };
        // Months are cut to 28 days, which makes each generated date valid: index 3 is 2020-01-04
        // and index 28 is 2020-02-01. The scheme holds for up to 336 values, after which the month
        // would pass 12.
        d.rates[code]["2020-" + two(1 + i / 28) + "-" + two(1 + i % 28)] = values[i];
    }
    return d;
}

// The series of the days given, as the service stores it.
KTChartExchangeData seriesOn(const std::string& code,
                             const std::vector<std::pair<std::string, double>>& days) {
    KTChartExchangeData d;
    d.base = "USD";
    for (const auto& [day, value] : days)
        d.rates[code][day] = value;
    return d;
}

// Pins the time zone that dates are printed in while alive.
class PinnedTimeZone {
  public:
    // The old zone is copied in the initialiser, before the body replaces it. ICU takes ownership
    // of what adoptDefault is given, hence release() in the destructor; with get() the zone would
    // be deleted twice.
    explicit PinnedTimeZone(const char* id) : previous_(icu::TimeZone::createDefault()) {
        icu::TimeZone::adoptDefault(icu::TimeZone::createTimeZone(id));
    }
    ~PinnedTimeZone() { icu::TimeZone::adoptDefault(previous_.release()); }

  private:
    std::unique_ptr<icu::TimeZone> previous_;
};

// Empty text answers true as well, so a blank label can't pass. u_isUWhiteSpace is used because it
// accepts no-break spaces, and char32At gives a whole code point even when the index falls on half
// of a surrogate pair.
bool hasWhiteSpaceAtAnEnd(const std::string& text) {
    const auto u = icu::UnicodeString::fromUTF8(text);
    return u.isEmpty() || u_isUWhiteSpace(u.char32At(0)) || u_isUWhiteSpace(u.char32At(u.length() - 1));
}

// Members are built from top to bottom and the order matters: the session needs the transport, the
// services need the session, the fake needs the services, and previousForex has to be read before
// the constructor body installs the fake. Destruction runs the other way, so the overrides go
// before the objects they were given.
class GraphVCTest : public ::testing::Test {
  protected:
    varnel_testing::TempHome home;
    varnel_testing::VirtualTime time;
    varnel_testing::PinnedLocale locale{"en_US"};
    varnel_testing::ConsoleCapture console;
    std::shared_ptr<rates_testing::FakeTransport> transport =
        std::make_shared<rates_testing::FakeTransport>();
    std::shared_ptr<foundation::URLSession> session =
        std::make_shared<foundation::URLSession>(foundation::URLSessionConfiguration{}, transport);
    KTForexServices services{session, std::make_shared<network::ManualPathMonitor>(),
                             std::make_shared<const KTRateServiceSettings>(rates_testing::fakeSettings()),
                             KTForexServices::system().backupResource};
    std::shared_ptr<FakeForex> forex = std::make_shared<FakeForex>(services);
    std::shared_ptr<KTForex> previousForex = KTCurrencyManager::shared().forex();
    std::shared_ptr<FixedThemeSettings> theme = std::make_shared<FixedThemeSettings>();
    foundation::Shared<ThemeSettings>::Override themeScope{theme};
    std::shared_ptr<FakeMail> mailTransport = std::make_shared<FakeMail>();
    foundation::Shared<mail::MailTransport>::Override mailScope{mailTransport};
    charts_testing::RecordedFeedback feedback;
    std::vector<int>& played = feedback.played();
    std::shared_ptr<ui::Window> window;

    GraphVCTest() { KTCurrencyManager::shared().setForex(forex); }
    ~GraphVCTest() override {
        // The earlier service goes back first, then the session is left to go idle while its
        // transport and the other members still exist.
        KTCurrencyManager::shared().setForex(previousForex);
        session->waitUntilIdle(10);
    }

    std::shared_ptr<GraphVC> open(std::string from, std::string to) {
        auto screen = std::make_shared<GraphVC>();
        screen->setInputCurrencyObject(currency(from));
        screen->setOutputCurrencyObject(to.empty() ? std::nullopt : std::optional(currency(to)));
        // Each call replaces the window, so a test that still needs an earlier screen has to hold
        // its pointer.
        window = std::make_shared<ui::Window>(ui::Rect{{0, 0}, {320, 568}});
        window->setRootViewController(screen);
        window->makeKeyAndVisible();
        window->layoutIfNeeded();
        foundation::RunLoop::main().runUntilIdle();
        time.advance(0.5); // the labels fill in after the graph's spring
        window->layoutIfNeeded();
        return screen;
    }
    KTGraphView& graph(GraphVC& s) { return *s.outlets().graphView.lock(); }
    // A finger put down on the graph over point i, through the window; answers the read-out.
    std::string touchPoint(GraphVC& s, int i) {
        auto& g = graph(s);
        const double x = std::clamp(g.xPosition(i), 1.0, g.bounds().size.width - 1); // inside the view
        const auto at = g.convertPointTo({x, g.bounds().size.height / 2}, window.get());
        window->sendTouch(ui::TouchPhase::began, at);
        const auto label = s.outlets().graphTouchLabel.lock();
        // Copied before the finger is lifted, because the end of the touch clears the label.
        const std::string readout = label->attributedText() ? label->attributedText()->string() : "";
        window->sendTouch(ui::TouchPhase::ended, at);
        return readout;
    }
    std::string text(const std::weak_ptr<ui::Label>& l) { return l.lock()->text(); }
};

} // namespace

TEST_F(GraphVCTest, DrawsTheSeriesWithoutItsNewestPointAndWithoutEmptyValues) {
    // The newest value, 0.93, is dropped along with zero, minus zero, NaN and infinity, which
    // leaves three of the eight.
    forex->answer =
        KTForex::ChartResult::success(series("EUR", {0.9, 0, notANumber, 0.95, inf, -0.0, 0.92, 0.93}));
    auto s = open("USD", "EUR");
    ASSERT_EQ(forex->requests, std::vector<std::string>{"USD>EUR 0 6 app"});
    EXPECT_EQ(graph(*s).data(), (std::vector<double>{0.9, 0.95, 0.92}));
    EXPECT_EQ(s->chartData().size(), 3u);
    EXPECT_EQ(graph(*s).alpha(), 1);
    EXPECT_EQ(s->outlets().graphInfoView.lock()->alpha(), 1);
    EXPECT_EQ(s->outlets().graphStatusLabel.lock()->alpha(), 0);
    EXPECT_FALSE(s->outlets().activityIndicatorView.lock()->isAnimating());
}

TEST_F(GraphVCTest, FractionDigitsFollowTheHighestValue) {
    struct Case {
        std::vector<double> values;
        std::string high, low;
    };
    // The last value of each list is the newest and isn't plotted, so the highs are 0.0123 and 1.5
    // rather than 1 and 9. With the small high the low keeps its long fraction, 0.0100001, while
    // the high of 1.5 brings both figures to two digits, so 1.123456 reads 1.12.
    for (const auto& c : std::vector<Case>{{{0.0100001, 0.0123, 0.011, 1}, "0.0123", "0.0100001"},
                                           {{1.5, 1.25, 1.123456, 9}, "1.50", "1.12"}}) {
        forex->latest = std::make_shared<const KTLatestExchangeData>(
            KTLatestExchangeData{std::nullopt, "USD", {{"USD", 1}, {"EUR", 0.012345678}}, std::nullopt});
        forex->answer = KTForex::ChartResult::success(series("EUR", c.values));
        auto s = open("USD", "EUR");
        EXPECT_EQ(text(s->outlets().highNumberLabel), c.high);
        EXPECT_EQ(text(s->outlets().lowNumberLabel), c.low);
        // The current rate keeps the precision it had when the screen loaded.
        EXPECT_EQ(text(s->outlets().currentNumberLabel), "0.01");
    }
}

TEST_F(GraphVCTest, FailuresShowTheErrorOrNotSupportedForCrypto) {
    forex->answer = KTForex::ChartResult::failure(KTForexError::noInternet());
    auto fiat = open("USD", "EUR");
    EXPECT_EQ(text(fiat->outlets().graphStatusLabel), KTForexError::noInternet().localizedDescription());
    EXPECT_EQ(fiat->outlets().graphStatusLabel.lock()->alpha(), 1);
    EXPECT_EQ(graph(*fiat).alpha(), 0);
    // The same failure is still set, yet a crypto code on either side turns its text into Not
    // Supported.
    for (auto [from, to] : {std::pair{"BTC", "USD"}, std::pair{"EUR", "LTC"}}) {
        auto crypto = open(from, to);
        EXPECT_EQ(text(crypto->outlets().graphStatusLabel), "Not Supported");
        EXPECT_EQ(crypto->outlets().graphInfoView.lock()->alpha(), 0);
    }
    EXPECT_EQ(text(fiat->outlets().currentNumberLabel), "N/A");
}

// The figures keep their captions once the rates arrive, and a long error wraps onto lines of its
// own within the chart's width instead of one cut line.
TEST_F(GraphVCTest, FiguresKeepTheirCaptionsAndLongErrorsWrap) {
    forex->answer = KTForex::ChartResult::success(series("EUR", {1.2, 1.5, 1.1, 1.3}));
    auto s = open("USD", "EUR");
    const auto& o = s->outlets();
    for (auto [caption, number] : {std::pair{o.highTitleLabel, o.highNumberLabel},
                                   std::pair{o.currentTitleLabel, o.currentNumberLabel},
                                   std::pair{o.lowTitleLabel, o.lowNumberLabel}}) {
        auto c = caption.lock(), n = number.lock();
        EXPECT_GE(c->frame().height(), c->intrinsicContentSize().height) << c->text();
        EXPECT_GE(n->frame().height(), n->intrinsicContentSize().height) << n->text();
        EXPECT_LE(c->frame().maxY(), n->frame().minY()) << c->text();
    }

    forex->answer = KTForex::ChartResult::failure(KTForexError::serverError(
        "Couldn't connect to server (Failed to connect to rates.example.org port 443 after 12 ms)"));
    auto failed = open("USD", "EUR");
    auto status = failed->outlets().graphStatusLabel.lock();
    auto graphView = failed->outlets().graphView.lock();
    // The label's box in window coordinates. The window is rendered at scale 1, so the same
    // numbers serve as pixel positions below.
    ui::Rect box = status->convertRectTo(status->bounds(), nullptr);
    EXPECT_LE(box.width(), graphView->bounds().width());
    // The ink of the rendered text falls into separate bands of rows, one a line.
    auto image = ui::Renderer::render(*window, 1);
    // Background colour, taken four points above the label, where none of its own text is drawn.
    const auto paper = declarative_testing::pixel(image, box.minX() + 1, box.minY() - 4);
    int lines = 0;
    bool inked = false;
    for (double y = box.minY(); y < box.maxY(); ++y) {
        bool row = false;
        for (double x = box.minX(); x < box.maxX() && !row; ++x)
            row = !declarative_testing::near(declarative_testing::pixel(image, x, y), paper, 0.2);
        // Counts a line where an inked row follows a blank one: rows blank, ink, ink, blank, ink
        // make 2. A row is inked as soon as one pixel differs from the background by more than the
        // tolerance.
        lines += row && !inked;
        inked = row;
    }
    EXPECT_GE(lines, 2);
    // Wrapping alone isn't enough; the box also has to be tall enough for the text at that width,
    // or lines would be cut off.
    EXPECT_GE(box.height(), status->sizeThatFits({box.width(), 0}).height);
}

TEST_F(GraphVCTest, ReadoutColoursAndFeedbackAtTheExtremes) {
    // 1.4 is the newest and is left out, so index 1 is the high, index 2 the low and index 3 the
    // last plotted point.
    forex->answer = KTForex::ChartResult::success(series("EUR", {1.2, 1.5, 1.1, 1.3, 1.4}));
    auto s = open("USD", "EUR");
    auto& g = graph(*s);
    auto label = s->outlets().graphTouchLabel.lock();
    played.clear();
    // Calls the delegate method directly, so the graph view's touch handling takes no part.
    // value() throws if the read-out carries no colour.
    auto colourAt = [&](int index) {
        s->graphViewDidSelect(g, g.data()[static_cast<std::size_t>(index)], index, g.xPosition(index));
        return label->attributedText()->runs().front().attributes.foregroundColor.value();
    };
    EXPECT_EQ(colourAt(1), graphics::Color::hsb(0.4, 0.75, 0.72, 1));
    EXPECT_EQ(colourAt(2), graphics::Color::rgb(1, 0.22, 0.22, 1));
    EXPECT_EQ(played, (std::vector<int>{16, 16}));
    EXPECT_EQ(colourAt(3), s->outlets().inputCurrencyLabel.lock()->textColor());
    EXPECT_EQ(played.size(), 2u);
    EXPECT_EQ(label->attributedText()->string(), "1.30\n4 January 2020");

    // Near the edges the read-out stays 2 points inside.
    auto leading = s->outlets().graphTouchLabelLeadingConstraint.lock();
    // Point 0 stands at the left edge and point 3 at the right edge, so a label centred on either
    // would stick out. It is held inside instead, with its text aligned to that side.
    s->graphViewDidSelect(g, 1.2, 0, g.xPosition(0));
    EXPECT_EQ(leading->constant(), *s->labelLeadingMarginInitialConstant() + 2);
    EXPECT_EQ(label->textAlignment(), graphics::TextAlignment::left);
    s->graphViewDidSelect(g, 1.3, 3, g.xPosition(3));
    EXPECT_EQ(leading->constant(), g.bounds().size.width - label->bounds().size.width - 2);
    EXPECT_EQ(label->textAlignment(), graphics::TextAlignment::right);

    s->graphViewTouchesEnded(g);
    EXPECT_EQ(label->text(), "");
}

TEST_F(GraphVCTest, FeedbackMailCarriesTheFooterAndTheLog) {
    forex->answer = KTForex::ChartResult::success(series("EUR", {1, 2}));
    auto s = open("USD", "EUR");
    ASSERT_TRUE(foundation::files::writeAtomically(Log::fileURL(), "first line"));
    played.clear();
    s->feedbackBtnTapped();
    // The mail need not be composed by the time the tap returns, so the loop and then the clock
    // are moved before the record is examined.
    foundation::RunLoop::main().runUntilIdle();
    time.advance(1);
    ASSERT_EQ(mailTransport->composed.size(), 1u);
    const auto& m = mailTransport->composed[0];
    EXPECT_EQ(played, std::vector<int>{0});
    EXPECT_EQ(m.subject, "Varnel: Feedback");
    EXPECT_EQ(m.toRecipients, std::vector<std::string>{GraphFeedbackMail::supportAddress()});
    EXPECT_TRUE(m.bodyIsHTML);
    EXPECT_EQ(m.body.find("<br><br>-------------------------<br> App: Varnel v1.0(1) <br> Device: "), 0u);
    EXPECT_NE(m.body.find(" <br> OS: " + GraphFeedbackMail::operatingSystem() + " <br> Locale: en_US"),
              std::string::npos);
    EXPECT_EQ(GraphFeedbackMail::operatingSystem().find("iOS"), std::string::npos);
    ASSERT_EQ(m.attachments.size(), 1u);
    EXPECT_EQ(m.attachments[0], (mail::MailAttachment{"first line", "application/txt", "logFile.txt"}));

    // Without a readable log the mail still opens, without the attachment.
    std::filesystem::remove(Log::fileURL());
    s->feedbackBtnTapped();
    foundation::RunLoop::main().runUntilIdle();
    time.advance(1);
    ASSERT_EQ(mailTransport->composed.size(), 2u);
    EXPECT_TRUE(mailTransport->composed[1].attachments.empty());
}

TEST_F(GraphVCTest, WithoutMailTheAlertOffersTheAddressToCopy) {
    // Supplies the address that the alert shows and its action copies, and is in place before the
    // screen opens.
    varnel_testing::ScopedEnv address("VARNEL_SUPPORT_ADDRESS", "help@example.org");
    forex->answer = KTForex::ChartResult::success(series("EUR", {1, 2}));
    auto s = open("USD", "EUR");
    mailTransport->available = false;
    played.clear();
    s->feedbackBtnTapped();
    auto alert = std::dynamic_pointer_cast<ui::AlertController>(s->presentedViewController());
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(played, std::vector<int>{3});
    EXPECT_EQ(alert->title(), "Cannot Send Email");
    EXPECT_EQ(alert->message(), "Email Address to Contact\nhelp@example.org");
    ASSERT_EQ(alert->actions().size(), 2u);
    EXPECT_EQ(alert->actions()[0].title(), "Copy Email Address");
    // Action 0 is the copy action. Its result is checked after the loop and the clock have run,
    // and its feedback 14 joins the 3 played for the alert.
    alert->performAction(0);
    foundation::RunLoop::main().runUntilIdle();
    time.advance(1);
    EXPECT_EQ(ui::Pasteboard::general().string(), "help@example.org");
    EXPECT_EQ(played, (std::vector<int>{3, 14}));
    EXPECT_TRUE(mailTransport->composed.empty());
}

TEST_F(GraphVCTest, PresentedShowsCloseAndPushedShowsBack) {
    forex->answer = KTForex::ChartResult::success(series("EUR", {1, 2}));
    auto presented = open("USD", "EUR");
    EXPECT_FALSE(presented->topbarCloseBtn()->isHidden());
    EXPECT_TRUE(presented->topbarOtherBtn()->isHidden());
    EXPECT_EQ(presented->topbarTitleLabel()->text(), "History Chart");

    auto pushed = std::make_shared<GraphVC>();
    pushed->setInputCurrencyObject(currency("USD"));
    pushed->setOutputCurrencyObject(currency("EUR"));
    // A plain controller sits at the bottom of the stack, so the pushed screen has something to go
    // back to.
    auto nav = std::make_shared<ui::NavigationController>(std::make_shared<ui::ViewController>());
    window->setRootViewController(nav);
    nav->pushViewController(pushed, false);
    foundation::RunLoop::main().runUntilIdle();
    time.advance(1);
    EXPECT_TRUE(pushed->topbarCloseBtn()->isHidden());
    EXPECT_FALSE(pushed->topbarOtherBtn()->isHidden());
    pushed->topbarOtherBtn()->sendActions(ui::touchUpInside);
    time.advance(1);
    // Two controllers became one, so the button popped the screen. The clock moves beforehand so
    // that the transition can end.
    EXPECT_EQ(nav->viewControllers().size(), 1u);
}

// A rate's day is a calendar day: the read-out names the point's own day in every time zone.
TEST_F(GraphVCTest, ReadoutNamesThePointsDayInEveryTimeZone) {
    forex->answer = KTForex::ChartResult::success(
        seriesOn("EUR", {{"2025-07-30", 1.1}, {"2025-07-31", 1.2}, {"2025-08-01", 1.3}}));
    for (const char* zone : {"UTC", "America/Los_Angeles", "Asia/Tokyo"}) {
        // Pinned before the screen opens. A day read as midnight UTC and printed in Los Angeles
        // would show 30 July, and so would one read as midnight in Tokyo and printed in UTC, which
        // is why zones on both sides of UTC are tried.
        PinnedTimeZone pinned(zone);
        auto s = open("USD", "EUR");
        EXPECT_EQ(touchPoint(*s, 1), "1.20\n31 July 2025") << zone;
        EXPECT_EQ(s->outlets().graphTouchLabel.lock()->text(), "") << zone; // the finger lifted
    }
}

// Formatters put no-break spaces beside the empty currency symbol in many locales.
TEST_F(GraphVCTest, RateLabelsCarryNoWhiteSpaceAtTheirEnds) {
    forex->latest = std::make_shared<const KTLatestExchangeData>(
        KTLatestExchangeData{std::nullopt, "USD", {{"USD", 1}, {"EUR", 0.9}}, std::nullopt});
    forex->answer = KTForex::ChartResult::success(series("EUR", {0.91, 0.95, 0.93, 0.94}));
    for (const char* identifier : {"C.UTF-8", "de_DE", "fr_FR"}) {
        // Replaces the fixture's en_US for this round; a fresh screen is opened so that its labels
        // are formatted in the new locale.
        varnel_testing::PinnedLocale pinned(identifier);
        auto s = open("USD", "EUR");
        for (const auto& label :
             {s->outlets().currentNumberLabel, s->outlets().highNumberLabel, s->outlets().lowNumberLabel})
            EXPECT_FALSE(hasWhiteSpaceAtAnEnd(text(label))) << identifier << " [" << text(label) << "]";
        const auto readout = touchPoint(*s, 1);
        EXPECT_FALSE(hasWhiteSpaceAtAnEnd(readout.substr(0, readout.find('\n'))))
            << identifier << " [" << readout << "]";
    }
}

// A month without rates stays a month wide on the x-axis.
TEST_F(GraphVCTest, AGapInTheSeriesIsDrawnAsWideAsItsDays) {
    // 3 April is the newest and is dropped, which leaves days 0, 1, 31 and 32 counted from 1
    // March. The points then stand at 0, 1/32, 31/32 and the full width, where even spacing would
    // give thirds.
    forex->answer = KTForex::ChartResult::success(seriesOn("EUR", {{"2025-03-01", 1.1},
                                                                   {"2025-03-02", 1.2},
                                                                   {"2025-04-01", 1.3},
                                                                   {"2025-04-02", 1.25},
                                                                   {"2025-04-03", 1}}));
    auto s = open("USD", "EUR");
    auto& g = graph(*s);
    ASSERT_EQ(g.data().size(), 4u);
    const double width = g.xPosition(3) - g.xPosition(0);
    // Guards against a collapsed graph, where the positions below would agree trivially at 0.
    EXPECT_GT(width, 100);
    for (auto [i, day] : {std::pair{1, 1.0}, std::pair{2, 31.0}})
        EXPECT_NEAR(g.xPosition(i) - g.xPosition(0), width * day / 32, 1e-9) << i;
    // A finger in the gap, nearer its end, reads out the first day after it.
    const double inGap = g.xPosition(0) + width * 20 / 32;
    // The finger is at day 20, past day 16, the middle between day 1 and day 31, so 1 April is
    // nearer. It isn't lifted, which leaves the read-out in place for the check.
    window->sendTouch(ui::TouchPhase::began,
                      g.convertPointTo({inGap, g.bounds().size.height / 2}, window.get()));
    EXPECT_EQ(s->outlets().graphTouchLabel.lock()->attributedText()->string(), "1.30\n1 April 2025");
}
