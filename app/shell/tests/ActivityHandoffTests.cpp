// Hand-off between two instances in one process: this test's app (the home screen, its delegate and
// its registry) and another instance standing beside it (a registry and an activity center of its
// own), sharing a temporary hand-off folder; the request to continue arrives over the instance
// channel as `varnel --continue-activity` sends it.
#include "app/converter/KTConverterView.hpp"
#include "app/pickers/tests/support/PickersTestSupport.hpp"
#include "app/shell/ActivityHandoff.hpp"
#include "app/shell/InstanceChannel.hpp"
#include "app/shell/tests/support/ShellTestSupport.hpp"
#include "packages/rates/KTForexBundle.hpp"
#include "platform/ui/Host.hpp"

using shell_testing::ShellTest;

namespace {

class HandoffTest : public ShellTest {
  protected:
    varnel_testing::TempDir runtime;
    std::shared_ptr<ui::UserActivityCenter> center = std::make_shared<ui::UserActivityCenter>();
    foundation::Shared<ui::UserActivityCenter>::Override scopedCenter{center};
    // Rates, so that the converter converts (and offers what it shows).
    std::shared_ptr<pickers_testing::FakeForex> forex = [] {
        auto fake = std::make_shared<pickers_testing::FakeForex>();
        fake->setLatestExchangeData(pickers_testing::rates({{"EUR", 0.9}, {"GBP", 0.8}, {"JPY", 150}}, 60));
        return fake;
    }();
    foundation::Shared<KTForex>::Override scopedForex{forex};
    // The process's catalog keeps the rate service it met first (an earlier test's): this test's
    // catalog holds the fake one, whatever ran before.
    foundation::Shared<KTCurrencyManager>::Override scopedCatalog{
        std::make_shared<KTCurrencyManager>(KTForexBundle::bundle(), forex)};

    std::unique_ptr<connectivity::HandoffRegistry> registry() {
        return connectivity::HandoffRegistry::open(runtime.path() / "handoff");
    }
};

ui::UserActivity converterActivity(std::map<std::string, std::string> info) {
    return {KTConverterView::activityType, "a conversion", std::move(info), std::nullopt, true};
}

} // namespace

TEST_F(HandoffTest, AnotherInstanceContinuesTheConversionThisOneOffers) {
    ActivityHandoff here(registry());
    ui::UserActivityCenter otherCenter;
    ActivityHandoff other(registry(), otherCenter);
    show();

    // Typing makes the converter's activity current: the other instance reads it.
    for (const auto& key : ui::parseKeys("12+3")) {
        window->sendKey(key);
        settle();
    }
    auto offered = other.registry().latestOffer();
    ASSERT_TRUE(offered);
    EXPECT_EQ(offered->activity.activityType, KTConverterView::activityType);
    EXPECT_EQ(offered->activity.userInfo,
              (std::map<std::string, std::string>{
                  {"inputCurrency", "USD"}, {"inputNumber", "12+3"}, {"outputCurrency", "EUR"}}));
    EXPECT_EQ(offered->activity.title, center->current()->title);

    // The other instance offers its own conversion; `--continue-activity` reaches this one over
    // its channel and continues it through the delegate and the converter.
    otherCenter.becomeCurrent(
        this, converterActivity(
                  {{"inputCurrency", "GBP"}, {"inputNumber", "1234567.89"}, {"outputCurrency", "JPY"}}));
    const auto socket = runtime.path() / "instance.sock";
    int continued = 0;
    auto channel = InstanceChannel::listen(socket, [&](const InstanceMessage& m) {
        if (m.kind == InstanceMessage::Kind::continueActivity && here.continueLatest(*application))
            ++continued;
    });
    ASSERT_TRUE(channel);
    ASSERT_TRUE(InstanceChannel::send({InstanceMessage::Kind::continueActivity, {}}, socket));
    foundation::RunLoop::main().runUntil([&] { return continued == 1; }, 5);
    ASSERT_EQ(continued, 1);
    settle();
    auto& model = *homeVC->converterVC()->model();
    EXPECT_EQ(model.currentInputCurrencyCode(), "GBP");
    EXPECT_EQ(UserDefaultsManager::outputCurrencyCode(), "JPY");
    EXPECT_EQ(model.inputNumberString(), "1234567.89");

    // What this instance now shows is what it offers in turn.
    offered = other.registry().latestOffer();
    ASSERT_TRUE(offered);
    EXPECT_EQ(offered->activity.userInfo.at("inputCurrency"), "GBP");
    EXPECT_EQ(offered->activity.userInfo.at("inputNumber"), "1234567.89");

    // All clear resigns the activity: nothing is offered any more.
    homeVC->converterVC()->setInputNumberString("0");
    settle();
    EXPECT_FALSE(center->current());
    EXPECT_FALSE(other.registry().latestOffer());
}

TEST_F(HandoffTest, RefusesActivitiesTheConverterDoesNotOwn) {
    ActivityHandoff here(registry());
    ui::UserActivityCenter otherCenter;
    ActivityHandoff other(registry(), otherCenter);
    show();
    EXPECT_FALSE(here.continueLatest(*application)); // nothing offered

    auto foreign =
        converterActivity({{"inputCurrency", "GBP"}, {"inputNumber", "5"}, {"outputCurrency", "JPY"}});
    foreign.activityType = "com.example.other";
    otherCenter.becomeCurrent(this, foreign);
    EXPECT_FALSE(here.continueLatest(*application));
    // Kept to this device: not offered at all.
    auto local =
        converterActivity({{"inputCurrency", "GBP"}, {"inputNumber", "5"}, {"outputCurrency", "JPY"}});
    local.isEligibleForHandoff = false;
    otherCenter.becomeCurrent(this, local);
    EXPECT_FALSE(here.continueLatest(*application));
    // A code from outside the catalog changes nothing.
    otherCenter.becomeCurrent(
        this,
        converterActivity({{"inputCurrency", "../../etc"}, {"inputNumber", "5"}, {"outputCurrency", "JPY"}}));
    here.continueLatest(*application);
    settle();
    EXPECT_EQ(UserDefaultsManager::inputCurrencyCode(), "USD");
    EXPECT_EQ(UserDefaultsManager::outputCurrencyCode(), "EUR");
}
