// The quick-action list and its editors under a host, the list opened as a sheet over a plain
// screen and an editor pushed onto it:
//   varnel_quick_actions_gallery --page list --theme light --headless
//       --device "iPhone SE (1st generation)" --screenshot list-light.png
// Pages: list, options (the plus button held), pressed (a tile just pressed), rounding, fee,
// fee-new, pair, rate; options and pressed act 1.8 s after opening (take them with --wait 2).
// Settings live in a private temporary home.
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
#include "app/quick-actions/QAEditCurrencyRounding.hpp"
#include "app/quick-actions/QAEditCustomConversion.hpp"
#include "app/quick-actions/QAEditCustomFee.hpp"
#include "app/quick-actions/QAEditCustomRate.hpp"
#include "app/quick-actions/QuickActionVC.hpp"
#include "packages/rates/KTCurrencyManager.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/ui/GalleryArguments.hpp"
#include "platform/ui/Host.hpp"
#include "platform/ui/LongPressGestureRecognizer.hpp"
#include "platform/ui/NavigationController.hpp"
#include "platform/ui/ViewController.hpp"
#include "platform/ui/Window.hpp"

namespace {

using Maker = std::function<std::shared_ptr<ui::ViewController>()>;
// What the page does to the open list once it has settled.
using ListAction = std::function<void(QuickActionVC&)>;

// The plain screen behind the sheet. On its first appearance it opens the list, pushes the page's
// editor if there is one, and schedules the page's action if there is one.
class Presenter : public ui::ViewController, public ThemeRefreshing {
  public:
    Presenter(Maker editor, ListAction action) : editor_(std::move(editor)), action_(std::move(action)) {}
    void viewDidLoad() override { updateDefaultUI(); }
    void viewDidAppear(bool) override {
        // A view can appear more than once, for instance when the sheet over it closes. The flag
        // keeps a second list from opening then.
        if (opened_) return;
        opened_ = true;
        auto list = std::make_shared<QuickActionVC>();
        auto nav = HKModalPresentation::open(list, *this);
        // Pushed without animation, so the editor is in place at once. The maker runs here and not
        // when the page is chosen, so the editor is created under the running host.
        if (editor_) nav->pushViewController(editor_(), false);
        // The delay gives the sheet time to settle. The closure holds the list strongly and its
        // own copy of the action, so neither depends on this presenter when the timer fires.
        if (action_) foundation::RunLoop::main().postAfter(1.8, [list, action = action_] { action(*list); });
    }
    void updateDefaultUI() override { defaultUpdateDefaultUI(*this); }

  private:
    Maker editor_;
    ListAction action_;
    bool opened_ = false;
};

// Actions by page name. A key here works only if pages() has it too, because main looks the name
// up there first and rejects unknown ones.
const std::map<std::string, ListAction>& listActions() {
    static const std::map<std::string, ListAction> all{
        {"options", [](QuickActionVC& list) { list.showActionSheet(list.topbarOtherBtn()); }},
        {"pressed",
         [](QuickActionVC& list) {
             auto grid = list.collectionView();
             auto* window = grid ? grid->window() : nullptr;
             // Without a window the grid isn't on screen and there is nothing to send a touch to.
             if (!window) return;
             // The picture of the press itself: no drag starts while the finger stays down.
             for (const auto& r : grid->gestureRecognizers())
                 if (dynamic_cast<ui::LongPressGestureRecognizer*>(r.get())) r->setEnabled(false);
             const auto frame = grid->frameForItem({0, 1});
             // The touch begins and is never ended, which keeps the tile in its pressed look for
             // the screenshot. The point is the tile's centre, converted from the grid's
             // coordinates to the window's.
             window->sendTouch(ui::TouchPhase::began,
                               grid->convertPointTo({frame.midX(), frame.midY()}, nullptr));
         }},
    };
    return all;
}

KTCurrency currency(const std::string& code) {
    return KTCurrencyManager::shared().getCurrencyObject(code);
}

// Editor makers by page name. A null maker means the list alone is shown; options and pressed are
// such pages and get their difference from listActions().
const std::map<std::string, Maker>& pages() {
    static const std::map<std::string, Maker> all{
        {"list", nullptr},
        {"options", nullptr},
        {"pressed", nullptr},
        {"rounding", [] { return std::make_shared<QAEditCurrencyRounding>(); }},
        {"fee",
         [] {
             auto e = std::make_shared<QAEditCustomFee>();
             e->setCurrentMode(CFMode::edit);
             // This code equals one of the entries main stores, so saving from this page replaces
             // that tile. The fee and title set below are the parts of the same text.
             e->setStringCodeToSave("tf_1.5_ATM fee");
             e->setExchangeFeeString("1.5");
             e->setExchangeTitleString("ATM fee");
             return e;
         }},
        {"fee-new",
         [] {
             auto e = std::make_shared<QAEditCustomFee>();
             e->setCurrentMode(CFMode::add);
             e->setExchangeFeeString(std::string());
             e->setExchangeTitleString(std::string());
             return e;
         }},
        {"pair",
         [] {
             auto e = std::make_shared<QAEditCustomConversion>();
             e->setCurrentMode(CCMode::edit);
             e->setStringCodeToSave("cc_GBP_EUR");
             e->setInputCurrencyObject(currency("GBP"));
             e->setOutputCurrencyObject(currency("EUR"));
             return e;
         }},
        {"rate",
         [] {
             auto e = std::make_shared<QAEditCustomRate>();
             e->setCurrentMode(CRMode::edit);
             // Also one of the stored entries; the two currencies and the rate below repeat its
             // parts.
             e->setStringCodeToSave("cr_EUR_USD_1.1");
             e->setInputCurrencyObject(currency("EUR"));
             e->setOutputCurrencyObject(currency("USD"));
             e->setExchangeRate(1.1);
             return e;
         }},
    };
    return all;
}

} // namespace

// The order matters: the page is checked first, then the temporary home is set up, then the
// settings are filled, and only then does the host start and build the screens that read them.
int main(int argc, char** argv) {
    if (ui::GalleryArguments::printHelp(
            argc, argv,
            "Usage: varnel_quick_actions_gallery [--page NAME] [--theme dark|light] [host options]\n"
            "The quick-action list as a sheet over a plain screen and its editors pushed onto it; options\n"
            "and pressed act 1.8 s after opening (take them with --wait 2). Settings live in a private\n"
            "temporary home.\n",
            ui::GalleryArguments::namesOf(pages()), "list"))
        return 0;
    const auto args = ui::GalleryArguments::parse(argc, argv, "list");
    const std::string& page = args.page;
    auto found = pages().find(page);
    if (found == pages().end()) {
        // The names are typed out here, while the help text takes them from pages(), so a new page
        // has to be added to this message as well.
        std::cerr << "unknown page " << page
                  << "; pages: list options pressed rounding fee fee-new pair rate\n";
        // 64 is the conventional exit status for a command-line usage error.
        return 64;
    }
    // Has to come before the first use of UserDefaultsManager; otherwise the values below could
    // land in the user's real settings. If the home can't be set up, the program stops.
    if (!ui::GalleryArguments::useThrowAwayHome("varnel-quick-actions")) return 1;
    auto& settings = UserDefaultsManager::shared();
    settings.setThemeModeSelected(args.light() ? 1 : 0);
    UserDefaultsManager::setInputCurrencyCode("EUR");
    UserDefaultsManager::setOutputCurrencyCode("USD");
    // A mix of kinds, so the list shows different tiles: camera, two pairs, a rate, a fee,
    // rounding and share.
    settings.setStoredQuickActionOrder({"cam", "cc_USD_GBP", "cc_EUR_GBP", "cr_EUR_USD_1.1", "tf_1.5_ATM fee",
                                        "currency_rounding", "share"});
    const Maker make = found->second;
    const auto action = listActions().find(page);
    // Most pages have no action. They get an empty function, which Presenter tests before it sets
    // the timer.
    const ListAction act = action == listActions().end() ? ListAction{} : action->second;
    return ui::runHost(static_cast<int>(args.host.size()), args.host.data(),
                       [make, act] { return std::make_shared<Presenter>(make, act); });
}
