// The converter screen under a host, with a fixed set of rates (no network):
//   varnel_converter_screen --theme light --headless --device "iPhone SE (1st generation)"
//       --keys "12+3" --wait 1 --screenshot converter-light.png
// Settings live in a private temporary home unless VARNEL_HOME is set.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/converter/ConverterVC.hpp"
#include "app/preferences/UpdateFrequency.hpp"
#include "app/preferences/UserDefaultsManager.hpp"
#include "packages/rates/KTCurrencyManager.hpp"
#include "packages/rates/KTForex.hpp"
#include "platform/foundation/Date.hpp"
#include "platform/ui/GalleryArguments.hpp"
#include "platform/ui/Host.hpp"

// Options are read first, then the home directory and the settings are put in place, and the
// screen is created last, so that it starts from these values.
int main(int argc, char** argv) {
    if (ui::GalleryArguments::printHelp(
            argc, argv,
            "Usage: varnel_converter_screen [--theme dark|light] [--input TEXT] [host options]\n"
            "The converter screen with a fixed set of rates (no network), its input TEXT (1234.5 by\n"
            "default); settings live in a private temporary home unless VARNEL_HOME is set. One page.\n"))
        return 0;
    std::string theme = "dark", input = "1234.5";
    std::vector<const char*> rest{argv[0]};
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // The two options used here are taken out together with their values. Everything else goes
        // on to the host in its original order, including a trailing --theme or --input that has
        // no value.
        if ((a == "--theme" || a == "--input") && i + 1 < argc)
            (a == "--theme" ? theme : input) = argv[++i];
        else
            rest.push_back(argv[i]);
    }
    // The home has to be set before the first use of the settings below, or they would be read
    // from and written to the user's own.
    if (!std::getenv("VARNEL_HOME")) {
        std::string home = (std::filesystem::temp_directory_path() / "varnel-converter-XXXXXX").string();
        // mkdtemp replaces the XXXXXX in the string's own buffer, so home then holds the real
        // path.
        if (!mkdtemp(home.data())) return 1;
        setenv("VARNEL_HOME", home.c_str(), 1);
    }
    // Any theme other than "light" gives dark.
    UserDefaultsManager::shared().setThemeModeSelected(theme == "light" ? 1 : 0);
    // With manually, RateRefresher runs no timer and regards rates as fresh for a year, so the
    // minute-old set below is not downloaded again.
    UserDefaultsManager::setUpdateFrequencySelected(UpdateFrequency::manually);
    UserDefaultsManager::setInputCurrencyCode("USD");
    UserDefaultsManager::setOutputCurrencyCode("EUR");
    UserDefaultsManager::shared().appGroupDefaults().setString(input, "startingInputValue");
    KTLatestExchangeData rates;
    rates.base = "USD";
    // Units per one USD: the default input of 1234.5 comes to 1135.74 EUR before rounding.
    rates.rates = {{"USD", 1}, {"EUR", 0.92}, {"GBP", 0.79}, {"JPY", 151.2}};
    rates.downloadedOn = foundation::Date::now().addingTimeInterval(-60);
    KTCurrencyManager::shared().forex()->setLatestExchangeData(rates);
    return ui::runHost(static_cast<int>(rest.size()), rest.data(),
                       [] { return std::make_shared<ConverterVC>(); });
}
