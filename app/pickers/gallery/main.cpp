// The pickers' screens under a host, each opened as a sheet over a plain screen:
//   varnel_pickers_gallery --page board --theme light --headless --device "iPhone SE (1st generation)"
//       --screenshot board-light.png
// Pages: currencies, regions, board, denominations. Settings live in a private temporary home; the rates
// are a fixed set downloaded a minute before.
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "app/interface-kit/HKModalPresentation.hpp"
#include "app/interface-kit/ViewControllerTheme.hpp"
#include "app/pickers/CurrencyVC.hpp"
#include "app/pickers/DenominationVC.hpp"
#include "app/pickers/ExchangeBoardVC.hpp"
#include "app/pickers/RegionVC.hpp"
#include "app/preferences/UserDefaultsManager.hpp"
#include "packages/rates/KTCurrencyManager.hpp"
#include "packages/rates/KTForex.hpp"
#include "platform/ui/GalleryArguments.hpp"
#include "platform/ui/Host.hpp"
#include "platform/ui/ViewController.hpp"

namespace {

// Calls the page's factory on its first appearance and presents the result over itself.
class Presenter : public ui::ViewController, public ThemeRefreshing {
  public:
    explicit Presenter(std::function<std::shared_ptr<ui::ViewController>()> make) : make_(std::move(make)) {}
    void viewDidLoad() override { updateDefaultUI(); }
    void viewDidAppear(bool) override {
        // Closing the sheet can make this screen appear again; without the flag the page would
        // then reopen at once.
        if (!opened_) HKModalPresentation::open(make_(), *this);
        opened_ = true;
    }
    void updateDefaultUI() override { defaultUpdateDefaultUI(*this); }

  private:
    // A factory rather than a finished screen, so the page is built only when it is about to be
    // shown.
    std::function<std::shared_ptr<ui::ViewController>()> make_;
    bool opened_ = false;
};

// The map holds factories, so reading the page names for the help text creates no screen.
const std::map<std::string, std::function<std::shared_ptr<ui::ViewController>()>>& pages() {
    static const std::map<std::string, std::function<std::shared_ptr<ui::ViewController>()>> all{
        {"currencies",
         [] {
             auto picker = std::make_shared<CurrencyVC>();
             picker->setSelectionMode(SelectionMode::outputCurrency);
             picker->setSelectedCurrencyCode("EUR");
             picker->setInputCurrencyCode("USD");
             picker->setInputNumberString("100");
             return picker;
         }},
        {"board", [] { return std::make_shared<ExchangeBoardVC>(); }},
        {"denominations", [] { return std::make_shared<DenominationVC>(); }},
        {"regions",
         [] {
             auto picker = std::make_shared<RegionVC>();
             picker->setSelectedRegionCode("AT");
             return picker;
         }},
    };
    return all;
}

} // namespace

int main(int argc, char** argv) {
    // Help is answered before any home directory or setting is touched.
    if (ui::GalleryArguments::printHelp(
            argc, argv,
            "Usage: varnel_pickers_gallery [--page NAME] [--theme dark|light] [host options]\n"
            "The pickers' screens, each as a sheet over a plain screen, with a fixed set of\n"
            "rates and settings in a private temporary home.\n",
            ui::GalleryArguments::namesOf(pages()), "board"))
        return 0;
    const auto args = ui::GalleryArguments::parse(argc, argv, "board");
    const std::string& page = args.page;
    auto found = pages().find(page);
    if (found == pages().end()) {
        std::cerr << "unknown page " << page << "; pages: currencies regions board denominations\n";
        // 64 is the conventional exit code for a wrong command line (EX_USAGE).
        return 64;
    }
    // Has to come before the first settings call, or the values below would land in the user's own
    // settings.
    if (!ui::GalleryArguments::useThrowAwayHome("varnel-pickers")) return 1;
    UserDefaultsManager::shared().setThemeModeSelected(args.light() ? 1 : 0);
    // With this frequency rates a minute old count as fresh, so the screens show the fixed set
    // instead of asking for a download.
    UserDefaultsManager::setUpdateFrequencySelected(UpdateFrequency::manually);
    UserDefaultsManager::setInputCurrencyCode("EUR");
    UserDefaultsManager::setOutputCurrencyCode("USD");
    UserDefaultsManager::setFavouriteCurrencies({"USD", "EUR", "GBP", "JPY", "CHF", "CAD", "AUD"});
    // The board leaves out its base, so the seven favourites give six rows, each with a rate
    // below.
    UserDefaultsManager::setBaseCurrencyCodeForForexBoard("EUR");
    KTLatestExchangeData rates;
    // The rates are units per US dollar: 0.92 for EUR makes one euro about 1.087 dollars.
    rates.base = "USD";
    rates.rates = {{"USD", 1},    {"EUR", 0.92}, {"GBP", 0.79}, {"JPY", 151.2},
                   {"CHF", 0.88}, {"CAD", 1.36}, {"AUD", 1.52}};
    // The negative interval puts the download in the past, which gives the board an age to show.
    rates.downloadedOn = foundation::Date::now().addingTimeInterval(-60);
    // Stored before the host runs, so the rates are there when the first page is built.
    KTCurrencyManager::shared().forex()->setLatestExchangeData(rates);
    const auto make = found->second;
    return ui::runHost(static_cast<int>(args.host.size()), args.host.data(),
                       [make] { return std::make_shared<Presenter>(make); });
}
