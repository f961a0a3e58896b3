// The settings screens under a host, each opened as a sheet over a plain screen:
//   varnel_settings_gallery --page settings --theme light --headless --device "iPhone SE (1st generation)"
//       --screenshot settings-light.png
// Pages: settings, pressed (a row held), settings-end (scrolled to its end), help, tips (the walkthrough),
// share (the share sheet), contact, more, more-end (its end: the sync switch and folder, a folder chosen),
// sync-folder-ask (the question when sync is turned on without a folder), icons, keypad, themes, updates,
// fonts, pencil, denominations, confetti; keypad-help, themes-help and updates-help show those screens'
// help pages. Settings live in a private temporary home. The confetti page fires the app icon and draws a
// frame 0.4 s later; help and contact open their sheets over the settings.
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
#include "platform/foundation/Files.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/foundation/SyncFolderChoice.hpp"
#include "platform/media/VideoPlayer.hpp"
#include "platform/ui/Control.hpp"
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

// The more-options screen at its end, where the sync switch and folder are.
void scrollToEnd(ui::ViewController& screen) {
    if (auto* more = dynamic_cast<MoreOptionVC*>(&screen))
        if (auto scroll = more->scrollView()) {
            more->view()->layoutIfNeeded();
            scroll->setContentOffset(
                {0, std::max(0.0, scroll->contentSize().height - scroll->bounds().height())});
        }
}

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
        {"pressed",
         {[] { return std::make_shared<SettingsVC>(); }, false,
          [](ui::ViewController& s) {
              // The "More Options" row as a finger holds it.
              std::function<void(ui::View&)> press = [&](ui::View& v) {
                  if (v.accessibilityIdentifier() == "MoreOptionsRow")
                      if (auto* row = dynamic_cast<ui::Control*>(&v)) row->setHighlighted(true);
                  for (const auto& sub : v.subviews())
                      press(*sub);
              };
              press(*s.view());
          }}},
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
        {"more-end", {[] { return std::make_shared<MoreOptionVC>(); }, true, scrollToEnd}},
        {"sync-folder-ask",
         {[] { return std::make_shared<MoreOptionVC>(); }, true,
          [](ui::ViewController& s) {
              scrollToEnd(s);
              if (auto* more = dynamic_cast<MoreOptionVC*>(&s))
                  more->syncFolderRow()->askForFolder([](bool) {});
          }}},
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
    if (ui::GalleryArguments::printHelp(
            argc, argv,
            "Usage: varnel_settings_gallery [--page NAME] [--theme dark|light] [host options]\n"
            "The settings screens, each opened as a sheet over a plain screen (the pushed ones\n"
            "inside the settings sheet), with settings in a private temporary home. Pages that\n"
            "act on the screen (pressed, settings-end, help, tips, share, contact, *-help) do so\n"
            "0.5 s after it opens: put --wait 1 before --screenshot or --dump.\n",
            ui::GalleryArguments::namesOf(pages()), "settings"))
        return 0;
    const auto args = ui::GalleryArguments::parse(argc, argv, "settings");
    const std::string& page = args.page;
    auto found = pages().find(page);
    if (found == pages().end()) {
        std::cerr << "unknown page " << page << "; see varnel_settings_gallery --help\n";
        return 64;
    }
    if (!ui::GalleryArguments::useThrowAwayHome("varnel-settings")) return 1;
    if (page == "more-end") {
        // A folder in the user's home, as most are: the throw-away home stands for it.
        ::setenv("HOME", foundation::paths::dataHome().c_str(), 1);
        (void)foundation::paths::chooseSyncFolder("~/Sync/Varnel");
    }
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
