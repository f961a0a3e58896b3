/*
 * Checks the sheets and outside links reached from the settings screen, on a phone and on a pad.
 * AppsOpener stands in for the shared URL opener: a test lists the app schemes that count as
 * installed, and every opened address is recorded instead of launched. From those records the
 * tests tell which target was preferred. The icon's rocking and the other-apps row are checked as
 * plain calculations, with time and width passed in.
 */
#include <memory>
#include <string>
#include <vector>

#include "app/interface-kit/HKAlertController.hpp"
#include "app/preferences/UserDefaultsManager.hpp"
#include "app/settings/OtherAppsView.hpp"
#include "app/settings/SettingsVC.hpp"
#include "app/settings/SocialLinks.hpp"
#include "app/settings/TwitterIconView.hpp"
#include "app/settings/tests/support/SettingsTestSupport.hpp"
#include "platform/device/DeviceProfile.hpp"
#include "platform/foundation/Shared.hpp"
#include "platform/store/URLOpener.hpp"
#include "platform/ui/NavigationController.hpp"

using settings_testing::SettingsTest;

namespace {

// Opens https links; answers for the network's apps as the test says.
class AppsOpener : public store::RecordingURLOpener {
  public:
    // A URL that starts with a listed scheme counts as openable. Everything else goes to the rule
    // of URLOpener itself, called by its qualified name so that no override in between can answer.
    bool canOpenURL(const std::string& url) const override {
        for (const auto& scheme : installed)
            if (url.starts_with(scheme)) return true;
        return store::URLOpener::canOpenURL(url);
    }
    // Records without asking canOpenURL, so choosing an address that can be opened is up to the
    // caller.
    bool openURL(const std::string& url) override {
        opened.push_back(url);
        return true;
    }
    std::vector<std::string> installed;
};

class SettingsSheetsTest : public SettingsTest {
  protected:
    std::shared_ptr<AppsOpener> opener = std::make_shared<AppsOpener>();
    foundation::Shared<store::URLOpener>::Override scopedOpener{opener};
    varnel_testing::ScopedEnv handle{"VARNEL_DESIGNER_HANDLE", "kt_design"};
    // Deliberately plain http, to show that such a prefix is replaced by the default one.
    varnel_testing::ScopedEnv badPrefix{"VARNEL_SOCIAL_PROFILE_PREFIX", "http://mobile.example.com/"};
    varnel_testing::ScopedEnv pindle{"VARNEL_PINDLE_PAGE", "https://apps.example.com/app/pindle"};

    // Lists the top group first and the bottom group second, skipping views that are not actions.
    // Visibility is ignored, so an action in a hidden container is still listed.
    std::vector<std::string> titles(const HKAlertController& sheet) {
        std::vector<std::string> out;
        for (const auto* group : {&sheet.alertTopActionStackView(), &sheet.alertBottomActionStackView()})
            for (const auto& v : (*group)->arrangedSubviews())
                if (auto action = std::dynamic_pointer_cast<HKAlertAction>(v))
                    out.push_back(action->title(ui::stateNormal).value_or(""));
        return out;
    }
};

} // namespace

TEST_F(SettingsSheetsTest, HelpMenuIsTheAppsBottomSheetOnAPhone) {
    auto vc = std::make_shared<SettingsVC>();
    auto nav = open(vc);
    vc->helpBtnTapped();
    settle();
    auto sheet = std::dynamic_pointer_cast<HKAlertController>(nav->presentedViewController());
    ASSERT_TRUE(sheet);
    // "Cancel" comes last because the bottom group is read after the top one.
    EXPECT_EQ(titles(*sheet), (std::vector<std::string>{"Help+Tips", "Contact", "Cancel"}));
    EXPECT_EQ(sheet->modalPresentationStyle(), ui::ModalPresentationStyle::custom);
}

TEST_F(SettingsSheetsTest, OnAPadTheContactSheetIsAPopoverWithoutCancel) {
    show({0, 0, 1024, 1366}, "iPad Pro (12.9-inch) (6th generation)");
    auto padVC = std::make_shared<SettingsVC>();
    open(padVC);
    feedback->kinds.clear();
    padVC->companyContactBtnTapped();
    settle();
    auto contact = std::dynamic_pointer_cast<HKAlertController>(presentedOver(*padVC));
    ASSERT_TRUE(contact);
    EXPECT_EQ(titles(*contact), (std::vector<std::string>{"Facebook", "Twitter", "Webpage", "Cancel"}));
    EXPECT_EQ(contact->modalPresentationStyle(), ui::ModalPresentationStyle::popover);
    // "Cancel" is still among the titles above; what removes it on a pad is its hidden container.
    EXPECT_TRUE(contact->alertBottomContainerView()->isHidden());
    EXPECT_EQ(feedback->kinds, std::vector<int>{8});
}

TEST_F(SettingsSheetsTest, SocialProfilesPreferTheAppsThenTheHttpsWebPage) {
    const auto links = SocialLinks::fromEnvironment();
    EXPECT_EQ(links.socialProfilePrefix, "https://mobile.twitter.com/") << "a plain-http prefix is refused";
    // A handle with a space cannot form a valid address, so there is nothing to open.
    EXPECT_TRUE(links.profileAddresses("kt design", false).empty());

    auto vc = std::make_shared<SettingsVC>();
    open(vc);
    vc->designerTwtrBtnTapped();
    // No app scheme is installed yet, so the web page is the only choice left.
    EXPECT_EQ(opener->opened.back(), "https://mobile.twitter.com/kt_design");
    EXPECT_EQ(feedback->kinds.back(), 17);

    // The settings screen asks the client app first, the icon view the network's own app first.
    opener->installed = {"twitter://", "tweetbot://"};
    // Both apps are installed now, so the address opened shows which one each caller asks first.
    vc->openSocialProfile("kt_design");
    EXPECT_EQ(opener->opened.back(), "tweetbot:///user_profile/kt_design");
    vc->twitterIconView()->tap();
    EXPECT_EQ(opener->opened.back(), "twitter://user?screen_name=kt_design");
}

TEST_F(SettingsSheetsTest, OtherAppsOpenTheirStorePagesAndTheSocialIconRocks) {
    const OtherAppsView apps(60, 2, 14);
    const double width = 320;
    // With a width of 320 the middle is 160: x 140 hits the first button, 180 the second, 160 the
    // gap, and 2 lies left of both.
    EXPECT_EQ(apps.buttonAt(width / 2 - 20, width), 0);
    EXPECT_EQ(apps.buttonAt(width / 2 + 20, width), 1);
    EXPECT_EQ(apps.buttonAt(width / 2, width), std::nullopt) << "the gap between";
    EXPECT_EQ(apps.buttonAt(2, width), std::nullopt);
    apps.tap(0);
    EXPECT_EQ(opener->opened.back(), "https://apps.example.com/app/pindle");
    EXPECT_EQ(feedback->kinds.back(), 0);

    TwitterIconView icon(false, 50);
    EXPECT_EQ(icon.lean(0), (std::pair<double, double>{5, 1})) << "leans on its bottom-trailing corner";
    // Starts the swing at time 10, so the times below count from there: at 11 it leans the other
    // way, at 12 it is back, and halfway at 10.5 the angle passes through 0.
    icon.appear(10);
    EXPECT_TRUE(icon.swing());
    EXPECT_EQ(icon.lean(11), (std::pair<double, double>{-5, 0})) << "a second later, the other way";
    EXPECT_EQ(icon.lean(12), (std::pair<double, double>{5, 1})) << "and back";
    EXPECT_EQ(icon.lean(10.5).first, 0);
}

TEST_F(SettingsSheetsTest, PencilRowShowsOnAPadOnceTheOptionWasChosen) {
    EXPECT_FALSE(SettingsVC::showsPencilRow()) << "a phone";
    // A pad alone is not enough; the row appears only once the stored option is set as well.
    device::setCurrent(*device::profileNamed("iPad Pro (12.9-inch) (6th generation)"));
    EXPECT_FALSE(SettingsVC::showsPencilRow());
    UserDefaultsManager::setIsApplePencilCustomised(true);
    EXPECT_TRUE(SettingsVC::showsPencilRow());
}
