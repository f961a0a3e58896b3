// The widget preview screen under a host, presented from a plain screen, with made-up chart series
// (no network):
//   varnel_widget_preview_screen --theme light --headless --device "iPhone SE (1st generation)"
//       --wait 1 --screenshot preview-light.png
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/preferences/UserDefaultsManager.hpp"
#include "app/widget-shared/WidgetPreviewController.hpp"
#include "packages/rates/KTChartExchangeData.hpp"
#include "packages/rates/KTCurrencyManager.hpp"
#include "packages/rates/KTForex.hpp"
#include "packages/rates/KTLatestExchangeData.hpp"
#include "platform/foundation/Date.hpp"
#include "platform/network/PathMonitor.hpp"
#include "platform/ui/GalleryArguments.hpp"
#include "platform/ui/Host.hpp"
#include "platform/ui/ViewController.hpp"

namespace {

// A wandering series for any pair, and a few latest rates for the board; never downloads.
class MadeUpRates : public KTForex {
  public:
    explicit MadeUpRates(KTForexServices services) : KTForex(std::move(services)) {}
    // Builds a fresh snapshot on each call, with amounts per one USD, so a rate between two others
    // is their quotient: EUR to JPY is 151 / 0.94, about 160.6.
    std::shared_ptr<const KTLatestExchangeData> latestExchangeData() const override {
        return std::make_shared<const KTLatestExchangeData>(KTLatestExchangeData{
            std::nullopt,
            "USD",
            {{"USD", 1}, {"EUR", 0.94}, {"CHF", 0.88}, {"AUD", 1.52}, {"HKD", 7.8}, {"JPY", 151}},
            std::nullopt});
    }
    // Calls the completion before returning, always with success. The source currency is ignored,
    // so the series depends on the target code, the number of days and today's date.
    void getChartData(std::string_view, std::string_view output, int days, std::optional<int>,
                      std::string_view, ChartCompletion done) override {
        KTChartExchangeData data;
        double rate = output == "JPY" ? 150 : output == "USD" ? 1.08 : 1.0;
        // The seed comes from the code's length and first letter, so a code keeps its walk between
        // calls: JPY gives 3 * 31 + 74 = 167. The code must not be empty.
        unsigned seed = static_cast<unsigned>(output.size() * 31 + static_cast<unsigned char>(output[0]));
        // Whole days since 1970 in UTC, matching the UTC conversion used for the date keys.
        double today = std::floor(foundation::Date::now().timeIntervalSince1970() / 86400);
        // Both ends are included: 30 days give 31 points, the oldest first and today last.
        for (int day = days; day >= 0; --day) {
            seed = seed * 1103515245u + 12345u;
            rate *= 1 + ((((seed >> 16) % 1000) / 1000.0 - 0.5) * 0.01 + 0.002 * std::sin(day / 20.0));
            std::time_t t = static_cast<std::time_t>((today - day) * 86400);
            char text[16];
            // The text takes ten characters and a terminator, within the 16 reserved.
            std::strftime(text, sizeof text, "%Y-%m-%d", std::gmtime(&t));
            data.rates[std::string(output)][text] = rate;
        }
        done(ChartResult::success(std::move(data)));
    }
};

class Presenter : public ui::ViewController {
  public:
    // The appearance can come again, for instance when the preview closes, and the flag keeps it
    // from being presented twice.
    void viewDidAppear(bool) override {
        if (opened_) return;
        opened_ = true;
        present(std::make_shared<WidgetPreviewController>(), false);
    }

  private:
    bool opened_ = false;
};

} // namespace

int main(int argc, char** argv) {
    if (ui::GalleryArguments::printHelp(
            argc, argv,
            "Usage: varnel_widget_preview_screen [--theme dark|light] [host options]\n"
            "The widget preview screen presented from a plain screen, with made-up chart series (no\n"
            "network). One page.\n"))
        return 0;
    std::string theme = "dark";
    std::vector<const char*> rest{argv[0]};
    // Takes the theme out and hands every other argument to the host. A theme option without a
    // value stays in the list.
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--theme" && i + 1 < argc)
            theme = argv[++i];
        else
            rest.push_back(argv[i]);
    }
    // A home chosen by the caller is kept; otherwise a temporary one is made, before the settings
    // and the currency manager are first used.
    if (!std::getenv("VARNEL_HOME")) {
        std::string home = (std::filesystem::temp_directory_path() / "varnel-preview-XXXXXX").string();
        // Replaces the X letters inside the string itself, so afterwards it holds the real folder
        // name.
        if (!mkdtemp(home.data())) return 1;
        setenv("VARNEL_HOME", home.c_str(), 1);
    }
    UserDefaultsManager::shared().setThemeModeSelected(theme == "light" ? 1 : 0);
    auto offline = std::make_shared<network::ManualPathMonitor>(network::PathStatus::unsatisfied);
    const auto& system = KTForexServices::system();
    // Has to be in place before the host creates the screen, so that its charts ask the made-up
    // source.
    KTCurrencyManager::shared().setForex(std::make_shared<MadeUpRates>(
        KTForexServices{system.session, offline, system.settings, system.backupResource}));
    return ui::runHost(static_cast<int>(rest.size()), rest.data(),
                       [] { return std::make_shared<Presenter>(); });
}
