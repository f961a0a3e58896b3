/*
 * Checks the icon screen and the service that stores the choice and rewrites the desktop entry.
 * The fixture puts a service rooted in a temporary directory in place of the shared one, so the
 * screen under test works on files there. A choice takes effect later on the run loop, so each
 * test drains the loop before it reads the result.
 */
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "app/preferences/ThemeManager.hpp"
#include "app/settings/AlternateIconService.hpp"
#include "app/settings/AppIconVC.hpp"
#include "app/settings/tests/support/SettingsTestSupport.hpp"
#include "platform/foundation/Files.hpp"
#include "platform/foundation/Shared.hpp"

using settings_testing::SettingsTest;

namespace {

// Member order matters: the entry path and the service are built from the directory, and the
// override from the service. Destruction runs in reverse, so the override ends while the service
// and directory still exist.
class AppIconTest : public SettingsTest {
  protected:
    varnel_testing::TempDir dir;
    std::filesystem::path entry = dir.path() / "varnel.desktop";
    std::shared_ptr<AlternateIconService> service =
        std::make_shared<AlternateIconService>(AlternateIconService::Locations{entry, dir.path() / "icons"});
    foundation::Shared<AlternateIconService>::Override scopedService{service};

    // Collects the tags of all marked buttons, so comparing with a one-element list also proves
    // that no other button is marked.
    std::vector<int> marked(const AppIconVC& vc) {
        std::vector<int> out;
        for (const auto& b : vc.allIconBtns())
            if (b->iconSelected()) out.push_back(b->tag());
        return out;
    }
};

} // namespace

TEST_F(AppIconTest, MarksTheIconInUseAndSwitchesOnATap) {
    auto vc = std::make_shared<AppIconVC>();
    open(vc);
    ASSERT_EQ(vc->allIconBtns().size(), 16u);
    EXPECT_EQ(marked(*vc), std::vector<int>{0}) << "the primary icon";
    EXPECT_TRUE(vc->allIconBtns()[12]->isWhite());
    EXPECT_EQ(vc->allIconBtns()[0]->borderLayer()->lineWidth(), 6);
    EXPECT_EQ(vc->allIconBtns()[0]->borderLayer()->strokeColor(), ThemeManager::tintColor());

    // Tags count from 0 and icon names from 1, so button 5 stands for app_icon_6.
    vc->appIconBtnTapped(*vc->allIconBtns()[5]);
    EXPECT_EQ(feedback->kinds.back(), 16);
    drain();
    EXPECT_EQ(service->alternateIconName(), "app_icon_6");
    EXPECT_EQ(marked(*vc), std::vector<int>{5}) << "re-marked on the next turn of the loop";
    EXPECT_EQ(vc->allIconBtns()[0]->borderLayer()->lineWidth(), 1);

    // The first icon is the primary one: choosing it removes the alternate icon.
    vc->appIconBtnTapped(*vc->allIconBtns()[0]);
    drain();
    EXPECT_EQ(service->alternateIconName(), std::nullopt);
    EXPECT_EQ(marked(*vc), std::vector<int>{0});
}

TEST_F(AppIconTest, OnlyAlternateNamesAreTakenAndAStrangeStoredNameMeansThePrimaryIcon) {
    std::optional<std::string> error;
    service->setAlternateIconName(std::string("app_icon_1"), [&](auto e) { error = e; });
    drain();
    EXPECT_TRUE(error) << "the primary icon is not an alternate icon";
    service->setAlternateIconName(std::string("../../evil"), [&](auto e) { error = e; });
    drain();
    EXPECT_TRUE(error);
    EXPECT_EQ(service->alternateIconName(), std::nullopt);

    // Writes the setting directly, past the setter's check, so the getter has to reject the
    // unknown name by itself.
    settings->standardDefaults().setString("app_icon_99", "alternateIconName");
    EXPECT_EQ(service->alternateIconName(), std::nullopt);
    auto vc = std::make_shared<AppIconVC>();
    open(vc);
    EXPECT_EQ(marked(*vc), std::vector<int>{0});
}

TEST_F(AppIconTest, TheDesktopEntryPointsAtTheChosenIcon) {
    // Just the Icon line of the main group changes; the one under the action group stays.
    EXPECT_EQ(AlternateIconService::withIcon(
                  "[Desktop Entry]\nName=Varnel\nIcon=old\n[Action new]\nIcon=keep\n", "/i/a.png"),
              "[Desktop Entry]\nName=Varnel\nIcon=/i/a.png\n[Action new]\nIcon=keep\n");
    // With no Icon line present, one is added.
    EXPECT_EQ(AlternateIconService::withIcon("[Desktop Entry]\nName=Varnel\n", "/i/a.png"),
              "[Desktop Entry]\nName=Varnel\nIcon=/i/a.png\n");

    { std::ofstream(entry) << "[Desktop Entry]\nType=Application\nName=Varnel\nIcon=varnel\n"; }
    // Starts filled, so finding it empty afterwards proves that the callback ran and reported no
    // error.
    std::optional<std::string> error{"not called"};
    service->setAlternateIconName(std::string("app_icon_3"), [&](auto e) { error = e; });
    drain();
    EXPECT_EQ(error, std::nullopt);
    const auto icon = dir.path() / "icons" / "app_icon_3.png";
    EXPECT_TRUE(std::filesystem::file_size(icon) > 0);
    // The entry now names the icon by its full path, and its other lines keep their text and
    // order.
    EXPECT_EQ(foundation::files::read(entry).value(),
              "[Desktop Entry]\nType=Application\nName=Varnel\nIcon=" + icon.string() + "\n");
}
