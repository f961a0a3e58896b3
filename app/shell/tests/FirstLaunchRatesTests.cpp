// A first launch with a real rate service and no cached rates: the bundled backup rates serve as
// soon as a download fails, offline too, and the converter shows the amount from then on without a
// key press (a zero input included), as the board shows its rates.
#include <memory>
#include <optional>
#include <string>

#include "app/pickers/ExchangeBoardVC.hpp"
#include "app/shell/tests/support/ConverterJourney.hpp"
#include "packages/rates/tests/support/ForexFakeTransport.hpp"
#include "packages/rates/tests/support/ForexTestSupport.hpp"
#include "platform/foundation/URLSession.hpp"
#include "platform/network/PathMonitor.hpp"
#include "platform/ui/NavigationController.hpp"

using shell_testing::ConverterJourneyTest;
using shell_testing::visible;

namespace {

// The journeys' app with a real rate service in place of their fake one.
class FirstLaunchTest : public ConverterJourneyTest {
  protected:
    std::shared_ptr<rates_testing::FakeTransport> transport =
        std::make_shared<rates_testing::FakeTransport>();
    std::shared_ptr<foundation::URLSession> session =
        std::make_shared<foundation::URLSession>(foundation::URLSessionConfiguration{}, transport);
    std::shared_ptr<network::ManualPathMonitor> monitor = std::make_shared<network::ManualPathMonitor>();
    std::shared_ptr<KTForex> service;
    std::optional<foundation::Shared<KTForex>::Override> scopedService;
    std::optional<shell_testing::CatalogForex> catalogService;

    ~FirstLaunchTest() override { session->waitUntilIdle(10); }

    // The service a launch makes: no cache yet, the package's own backup, every download failing
    // (held until `arrive` when asked).
    void launch(bool online, bool held = false) {
        monitor->setStatus(online ? network::PathStatus::satisfied : network::PathStatus::unsatisfied);
        transport->reply("/fetch-all", rates_testing::FakeTransport::transportError("unreachable"));
        if (held) transport->hold();
        service = KTForex::init({session, monitor,
                                 std::make_shared<const KTRateServiceSettings>(rates_testing::fakeSettings()),
                                 KTForexServices::system().backupResource});
        scopedService.emplace(service);
        catalogService.emplace(service);
        show("iPhone 14");
    }
    // The held downloads fail now.
    void arrive() {
        transport->release();
        ASSERT_TRUE(session->waitUntilIdle(10));
        settle();
    }

    std::optional<double> shown() { return panel().outputLabel()->resultAsDouble(); }
    double bundledRate(const std::string& code) {
        const auto bundled = KTLatestExchangeData::decode(
            foundation::files::read(*KTForexServices::system().backupResource()).value());
        return bundled.value().getExchangeRate("USD", code).value();
    }
};

} // namespace

// Offline, with no cache: the bundled rates convert the zero input in the first frame, the next
// key converts with them, and the board prices the favourites with them and tells their age.
TEST_F(FirstLaunchTest, OfflineTheBundledRatesConvertFromTheFirstFrame) {
    launch(false);
    ASSERT_TRUE(service->latestExchangeData());
    ASSERT_TRUE(shown());
    EXPECT_EQ(*shown(), 0);
    EXPECT_NE(output().find("0.00"), std::string::npos) << output();

    type("8");
    ASSERT_TRUE(shown());
    EXPECT_DOUBLE_EQ(*shown(), 8 * bundledRate("EUR"));

    auto& key = *keypad().a_functionBtn();
    auto exchange = itemWithHint(key, "Open Exchange");
    ASSERT_TRUE(exchange);
    chooseFromPopup(key, *exchange);
    auto nav = std::dynamic_pointer_cast<ui::NavigationController>(homeVC->presentedViewController());
    ASSERT_TRUE(nav);
    auto board = std::dynamic_pointer_cast<ExchangeBoardVC>(nav->topViewController());
    ASSERT_TRUE(board);
    EXPECT_FALSE(visible(*window, "N/A"));
    EXPECT_NE(board->dateLabel()->text().find("ago"), std::string::npos) << board->dateLabel()->text();
}

// Online, the first download failing after the first frame: the amount appears when the backup
// takes over, without a key press.
TEST_F(FirstLaunchTest, TheAmountAppearsWhenTheBackupTakesOverWithoutAKey) {
    launch(true, true);
    EXPECT_FALSE(service->latestExchangeData());
    EXPECT_FALSE(shown());
    EXPECT_EQ(output(), "");
    arrive();
    ASSERT_TRUE(service->latestExchangeData());
    ASSERT_TRUE(shown());
    EXPECT_EQ(*shown(), 0);
    EXPECT_NE(output().find("0.00"), std::string::npos) << output();
}
