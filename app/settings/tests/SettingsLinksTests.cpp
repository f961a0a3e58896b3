/*
 * Checks what leaves the app from the settings screen: support mail, store links and shared texts.
 * The fixture replaces the app version, the mail transport and the URL opener with scoped
 * overrides and supplies the store settings through environment variables, so nothing real is
 * contacted and every expected string is fixed. Tests tap a button and then read the presented
 * controller, the recorded mails or the recorded URLs.
 */
#include <memory>
#include <optional>
#include <string>

#include "app/charts/GraphFeedbackMail.hpp"
#include "app/preferences/Device.hpp"
#include "app/settings/HKShareActivityItemSource.hpp"
#include "app/settings/SettingsVC.hpp"
#include "app/settings/StoreLinks.hpp"
#include "app/settings/tests/support/SettingsTestSupport.hpp"
#include "platform/foundation/Shared.hpp"
#include "platform/foundation/StringTable.hpp"
#include "platform/mail/MailComposeViewController.hpp"
#include "platform/mail/MailMessage.hpp"
#include "platform/mail/MailTransport.hpp"
#include "platform/store/AppVersion.hpp"
#include "platform/store/URLOpener.hpp"
#include "platform/ui/ActivityViewController.hpp"
#include "platform/ui/AlertController.hpp"
#include "platform/ui/NavigationController.hpp"
#include "platform/ui/Pasteboard.hpp"

using settings_testing::SettingsTest;

namespace {

// Keeps a copy of every message and reports success. Setting can to false sends the screen down
// its path without mail.
class ScriptedMail : public mail::MailTransport {
  public:
    bool canSendMail() const override { return can; }
    bool compose(const mail::MailMessage& message) override {
        sent.push_back(message);
        return true;
    }
    bool can = true;
    std::vector<mail::MailMessage> sent;
};

// Each fake is declared just before its override, so it exists when the override installs it and
// is still alive when the override is undone.
class SettingsLinksTest : public SettingsTest {
  protected:
    // The build number comes first and the version second, which the mail footer prints as
    // "v3.1(42)".
    std::shared_ptr<store::AppVersion> version = std::make_shared<store::AppVersion>("42", "3.1");
    foundation::Shared<store::AppVersion>::Override scopedVersion{version};
    std::shared_ptr<ScriptedMail> transport = std::make_shared<ScriptedMail>();
    foundation::Shared<mail::MailTransport>::Override scopedMail{transport};
    std::shared_ptr<store::RecordingURLOpener> opener = std::make_shared<store::RecordingURLOpener>();
    foundation::Shared<store::URLOpener>::Override scopedOpener{opener};
    varnel_testing::ScopedEnv host{"VARNEL_STORE_HOST", "apps.example.com"};
    varnel_testing::ScopedEnv id{"VARNEL_STORE_ID", "123456"};
    // Contains characters with a meaning in a query string, so a link built without encoding would
    // split it into another parameter.
    varnel_testing::ScopedEnv affiliate{"VARNEL_STORE_AFFILIATE", "aff&x=1"};
    varnel_testing::ScopedEnv share{"VARNEL_SHARE_CAMPAIGN", "share"};
    varnel_testing::ScopedEnv gift{"VARNEL_GIFT_CAMPAIGN", "gift"};

    // What the settings sheet presents over itself.
    std::shared_ptr<ui::ViewController> shown(ui::NavigationController& nav) {
        // A sheet may be presented by the navigation controller or by its top screen, so both are
        // tried in that order. Null means that neither presents anything.
        if (auto p = nav.presentedViewController()) return p;
        return nav.topViewController()->presentedViewController();
    }
};

} // namespace

TEST_F(SettingsLinksTest, MailsCarryTheirSubjectsAndTheExactFooter) {
    auto vc = std::make_shared<SettingsVC>();
    auto nav = open(vc);
    // Drops any feedback from opening the screen, so the check below sees composeMail alone.
    feedback->kinds.clear();
    vc->composeMail();
    auto composer = std::dynamic_pointer_cast<mail::MailComposeViewController>(shown(*nav));
    ASSERT_TRUE(composer);
    EXPECT_EQ(composer->message().subject, "Varnel: Help");
    EXPECT_EQ(composer->message().toRecipients,
              std::vector<std::string>{GraphFeedbackMail::supportAddress()});
    EXPECT_TRUE(composer->message().bodyIsHTML);
    // Compared character by character, including the spaces around each break. Device and system
    // are read at run time, so the text holds on any machine.
    EXPECT_EQ(composer->message().body,
              "<br><br>-------------------------<br> App: Varnel v3.1(42) <br> Device: " +
                  Device::current().description() + " <br> OS: " + GraphFeedbackMail::operatingSystem() +
                  " <br> Locale: en_US");
    EXPECT_EQ(feedback->kinds, std::vector<int>{0});
    EXPECT_EQ(SettingsVC::feedbackMailSubject(), "Varnel: Feedback");
    // On screen, the composer hands the message to the desktop's mail client.
    settle();
    // Exactly one mail: presenting the composer must not send it twice.
    ASSERT_EQ(transport->sent.size(), 1u);
    EXPECT_EQ(transport->sent[0].subject, "Varnel: Help");
}

TEST_F(SettingsLinksTest, WithoutMailTheAlertOffersTheAddressAndErrorFeedbackKeepsItsOrder) {
    // Has to be set before composeMail, which chooses between composer and alert.
    transport->can = false;
    auto vc = std::make_shared<SettingsVC>();
    auto nav = open(vc);
    feedback->kinds.clear();
    vc->composeMail();
    auto alert = std::dynamic_pointer_cast<ui::AlertController>(shown(*nav));
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), "Cannot Send Email");
    EXPECT_EQ(alert->message(), "Email Address to Contact\n" + GraphFeedbackMail::supportAddress());
    ASSERT_EQ(alert->actions().size(), 2u);
    // Finds the copy action by elimination, so the test does not depend on which side "Cancel" is
    // placed.
    const auto copy = alert->actions()[0].title() == "Cancel" ? 1u : 0u;
    EXPECT_EQ(alert->actions()[copy].title(), "Copy Email Address");
    alert->performAction(copy);
    settle();
    EXPECT_EQ(ui::Pasteboard::general().string(), GraphFeedbackMail::supportAddress());
    // The order counts as well: 3 is recorded before 14.
    EXPECT_EQ(feedback->kinds, (std::vector<int>{3, 14}));
    EXPECT_TRUE(transport->sent.empty());
}

TEST_F(SettingsLinksTest, StoreLinksKeepTheirQueryOrderAndEncodeEveryPart) {
    const auto links = StoreLinks::fromEnvironment();
    // The parameters must come as mt, at, ct. The affiliate value "aff&x=1" turns into
    // aff%26x%3D1, its & becoming %26 and its = becoming %3D.
    EXPECT_EQ(links.shareURL(), "https://apps.example.com/us/app/id123456?mt=8&at=aff%26x%3D1&ct=share");
    EXPECT_EQ(links.reviewURL(), "https://apps.example.com/app/id123456?action=write-review");
    EXPECT_EQ(links.giftURL(), "itms-apps://apps.example.com/us/app/id123456?mt=8&at=aff%26x%3D1&ct=gift");

    auto vc = std::make_shared<SettingsVC>();
    open(vc);
    vc->likeBtnTapped();
    vc->giftBtnTapped();
    // giftURL uses the itms-apps scheme, yet the gift button opens the same address as https,
    // because the opener refuses the other scheme.
    EXPECT_EQ(opener->opened, (std::vector<std::string>{
                                  links.reviewURL(),
                                  "https://apps.example.com/us/app/id123456?mt=8&at=aff%26x%3D1&ct=gift"}));
    // Only https links open.
    EXPECT_FALSE(opener->canOpenURL("itms-apps://apps.example.com/"));
    // The https scheme alone is not enough: a space in the host makes the address unusable.
    EXPECT_FALSE(opener->canOpenURL("https://a b"));
    EXPECT_FALSE(opener->canOpenURL("http://example.com/"));
}

TEST_F(SettingsLinksTest, SharingGivesEachDestinationItsText) {
    const HKShareActivityItemSource source;
    EXPECT_EQ(source.placeholderItem(), foundation::T("Facebook Share") + "\n");
    // An absent or unknown destination falls back to the Facebook text, which is also the
    // placeholder; only Twitter and mail get their own.
    EXPECT_EQ(source.itemForActivityType(std::nullopt), foundation::T("Facebook Share") + "\n");
    EXPECT_EQ(source.itemForActivityType(HKShareActivityItemSource::postToTwitter),
              foundation::T("Twitter Share") + "\n");
    EXPECT_EQ(source.itemForActivityType(HKShareActivityItemSource::mail),
              foundation::T("Email Share") + "\n");
    EXPECT_EQ(source.itemForActivityType("com.example.other"), foundation::T("Facebook Share") + "\n");
    EXPECT_EQ(source.subjectForActivityType(HKShareActivityItemSource::mail),
              "Varnel: a currency converter for your desktop");

    auto vc = std::make_shared<SettingsVC>();
    open(vc);
    feedback->kinds.clear();
    auto sheet = vc->shareApp();
    // The text comes first and the link second; the checks below rely on that order.
    ASSERT_EQ(sheet->activityItems().size(), 2u);
    EXPECT_EQ(sheet->activityItems()[0].text, foundation::T("Facebook Share") + "\n");
    EXPECT_EQ(sheet->activityItems()[1].url, StoreLinks::fromEnvironment().shareURL());
    // One share records kind 0 twice.
    EXPECT_EQ(feedback->kinds, (std::vector<int>{0, 0}));
}
