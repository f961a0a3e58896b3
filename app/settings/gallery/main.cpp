// The settings screens under a host, each opened as a sheet over a plain screen:
//   varnel_settings_gallery --page settings --theme light --headless --device "iPhone SE (1st generation)"
//       --screenshot settings-light.png
// Pages: settings, settings-end (scrolled to its end), help, tips (the walkthrough), share (the share
// sheet), contact, more, icons,
// keypad, themes, updates, fonts, pencil, denominations, confetti; keypad-help, themes-help and updates-help
// show those screens' help pages. Settings live in a private temporary home. The confetti page fires
// the app icon and draws a frame 0.4 s later; help and contact open their sheets over the settings.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "app/interface-kit/HKModalPresentation.hpp"
#include "app/interface-kit/ViewControllerTheme.hpp"
#include "app/preferences/UserDefaultsManager.hpp"
#include "app/settings/AppIconVC.hpp"
#include "app/settings/KBReorderVC.hpp"
#include "app/settings/MoreOptionVC.hpp"
#include "app/settings/SettingsVC.hpp"
#include "app/settings/TableMode.hpp"
#include "app/settings/TableVC.hpp"
#include "app/settings/ThemesVC.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/media/VideoPlayer.hpp"
#include "platform/ui/GalleryArguments.hpp"
#include "platform/ui/Host.hpp"
#include "platform/ui/NavigationController.hpp"
#include "platform/ui/ViewController.hpp"

namespace {

// Runs a page's step, then lays the screen out: the host lays out only when it draws, and a
// walkthrough's pages (and their clips) start at their first layout.
void runAfter(const std::function<void(ui::ViewController&)>& after, ui::ViewController& screen) {
    after(screen);
    screen.view()->layoutIfNeeded();
}

class Presenter : public ui::ViewController, public ThemeRefreshing {
  public:
    Presenter(std::function<std::shared_ptr<ui::ViewController>()> make, bool push,
              std::function<void(ui::ViewController&)> after)
        : make_(std::move(make)), push_(push), after_(std::move(after)) {}
    void viewDidLoad() override { updateDefaultUI(); }
    void viewDidAppear(bool) override {
        if (opened_) return;
        opened_ = true;
        if (!push_) {
            auto screen = make_();
            HKModalPresentation::open(screen, *this);
            if (after_)
                foundation::RunLoop::main().postAfter(0.5,
                                                      [screen, after = after_] { runAfter(after, *screen); });
            return;
        }
        // Pushed inside the settings sheet, as the settings screen opens it.
        auto nav = HKModalPresentation::open(std::make_shared<SettingsVC>(), *this);
        if (!nav) return;
        auto screen = make_();
        nav->pushViewController(screen, false);
        if (after_)
            foundation::RunLoop::main().postAfter(0.5,
                                                  [screen, after = after_] { runAfter(after, *screen); });
    }
    void updateDefaultUI() override { defaultUpdateDefaultUI(*this); }

  private:
    std::function<std::shared_ptr<ui::ViewController>()> make_;
    bool push_;
    std::function<void(ui::ViewController&)> after_;
    bool opened_ = false;
};

std::shared_ptr<ui::ViewController> list(TableMode mode) {
    auto vc = std::make_shared<TableVC>();
    vc->setTableMode(mode);
    vc->loadTableData();
    return vc;
}

struct Page {
    std::function<std::shared_ptr<ui::ViewController>()> make;
    bool pushed;
    std::function<void(ui::ViewController&)> after = {};
};

void onSettings(ui::ViewController& screen, void (SettingsVC::*action)()) {
    if (auto* settings = dynamic_cast<SettingsVC*>(&screen)) (settings->*action)();
}

const std::map<std::string, Page>& pages() {
    static const std::map<std::string, Page> all{
        {"settings", {[] { return std::make_shared<SettingsVC>(); }, false}},
        {"confetti", {[] { return std::make_shared<SettingsVC>(); }, false}},
        {"help",
         {[] { return std::make_shared<SettingsVC>(); }, false,
          [](ui::ViewController& s) { onSettings(s, &SettingsVC::helpBtnTapped); }}},
        {"tips",
         {[] { return std::make_shared<SettingsVC>(); }, false,
          [](ui::ViewController& s) { onSettings(s, &SettingsVC::showHelpTips); }}},
        {"share",
         {[] { return std::make_shared<SettingsVC>(); }, false,
          [](ui::ViewController& s) {
              if (auto* settings = dynamic_cast<SettingsVC*>(&s)) settings->shareApp();
          }}},
        {"contact",
         {[] { return std::make_shared<SettingsVC>(); }, false,
          [](ui::ViewController& s) { onSettings(s, &SettingsVC::companyContactBtnTapped); }}},
        {"settings-end",
         {[] { return std::make_shared<SettingsVC>(); }, false,
          [](ui::ViewController& s) {
              if (auto* settings = dynamic_cast<SettingsVC*>(&s))
                  if (auto scroll = settings->scrollView()) {
                      scroll->setContentOffset(
                          {0, std::max(0.0, scroll->contentSize().height + 60 - scroll->bounds().height())});
                  }
          }}},
        {"more", {[] { return std::make_shared<MoreOptionVC>(); }, true}},
        {"icons", {[] { return std::make_shared<AppIconVC>(); }, true}},
        {"keypad", {[] { return std::make_shared<KBReorderVC>(); }, true}},
        {"keypad-help",
         {[] { return std::make_shared<KBReorderVC>(); }, true,
          [](ui::ViewController& s) { dynamic_cast<KBReorderVC&>(s).helpBtnTapped(); }}},
        {"themes", {[] { return std::make_shared<ThemesVC>(); }, true}},
        {"themes-help",
         {[] { return std::make_shared<ThemesVC>(); }, true,
          [](ui::ViewController& s) { dynamic_cast<ThemesVC&>(s).helpBtnTapped(); }}},
        {"updates", {[] { return list(TableMode::updateFreq); }, true}},
        {"updates-help",
         {[] { return list(TableMode::updateFreq); }, true,
          [](ui::ViewController& s) { dynamic_cast<TableVC&>(s).helpBtnTapped(); }}},
        {"fonts", {[] { return list(TableMode::fontMode); }, true}},
        {"pencil", {[] { return list(TableMode::applePencilOption); }, false}},
        {"denominations", {[] { return list(TableMode::denomination); }, true}},
    };
    return all;
}

} // namespace

int main(int argc, char** argv) {
    const auto args = ui::GalleryArguments::parse(argc, argv, "settings");
    const std::string& page = args.page;
    auto found = pages().find(page);
    if (found == pages().end()) {
        std::cerr << "unknown page " << page
                  << "; pages: settings settings-end help tips share contact more icons keypad keypad-help "
                     "confetti "
                     "themes themes-help updates updates-help fonts pencil denominations\n";
        return 64;
    }
    if (!ui::GalleryArguments::useThrowAwayHome("varnel-settings")) return 1;
    UserDefaultsManager::shared().setThemeModeSelected(args.light() ? 1 : 0);
    UserDefaultsManager::setUpdateFrequencySelected(UpdateFrequency::everyDay);
    // The icon fires by itself on the confetti page only.
    UserDefaultsManager::setIs3DTouchHelpHidden(page != "confetti");
    // Clips decode at once, so a screenshot shows a frame.
    media::VideoPlayer::defaultOptions().realTime = false;
    const auto chosen = found->second;
    return ui::runHost(static_cast<int>(args.host.size()), args.host.data(), [chosen] {
        return std::make_shared<Presenter>(chosen.make, chosen.pushed, chosen.after);
    });
}
