/*
 * Puts the app into a fixed, repeatable state for screenshots. The launch argument is matched
 * first, then apply checks the profile before its first write, stores the settings, derives the
 * quick actions and currencies from the locale, and redirects saved conversions to a demonstration
 * store. That store and its override are static, so they outlast the call and are reused if apply
 * runs again.
 */
#include "app/shell/ScreenshotState.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <system_error>

#include "app/bookmarks/QuondelDBManager.hpp"
#include "app/preferences/SettingsKeys.hpp"
#include "app/preferences/UserDefaultsManager.hpp"
#include "packages/rates/KTCurrencyManager.hpp"
#include "packages/rates/KTForex.hpp"
#include "packages/rates/KTLatestExchangeData.hpp"
#include "platform/foundation/Console.hpp"
#include "platform/foundation/Locale.hpp"
#include "platform/foundation/Shared.hpp"
#include "platform/ui/View.hpp"

namespace K = SettingsKey;

bool ScreenshotState::isRequested(const std::vector<std::string>& arguments) {
    return std::find(arguments.begin(), arguments.end(), launchArgument) != arguments.end();
}

bool ScreenshotState::isThrowAwayProfile() {
    const char* home = std::getenv("VARNEL_HOME");
    // An unset and an empty variable both count as no throw-away profile, so a normal launch is
    // refused.
    if (!home || !*home) return false;
    std::error_code error;
    // Resolving symbolic links and ".." on both sides makes the comparison see real locations; the
    // weak form also accepts a profile folder that does not exist yet.
    auto profile = std::filesystem::weakly_canonical(home, error);
    if (error) return false;
    auto temp = std::filesystem::weakly_canonical(std::filesystem::temp_directory_path(error), error);
    if (error) return false;
    // Paths are compared component by component, not as text: with /tmp as the temporary folder,
    // /tmp/shots passes, while /tmp2 and /tmp itself do not.
    auto [t, p] = std::mismatch(temp.begin(), temp.end(), profile.begin(), profile.end());
    // Inside the temporary folder, not the folder itself.
    return t == temp.end() && p != profile.end();
}

std::vector<std::string> ScreenshotState::quickActionOrder(const std::string& local,
                                                           const KTLatestExchangeData* rates) {
    // The three currencies always differ: USD gives EUR and CNY, EUR gives USD and CNY, and JPY
    // gives USD and EUR.
    const std::string other = local == "USD" ? "EUR" : "USD";
    const std::string third = (local == "EUR" || other == "EUR") ? "CNY" : "EUR";
    if (rates && !rates->rates.empty()) {
        if (auto rate = rates->getExchangeRate(other, local)) {
            char custom[64];
            // The custom rate is 80 percent of the cached one, with two decimals: a rate of 1.10
            // from EUR to USD gives "cr_EUR_USD_0.88".
            std::snprintf(custom, sizeof custom, "%.2f", *rate * 0.8);
            return {"cc_" + local + "_" + other,
                    "cr_" + other + "_" + local + "_" + custom,
                    "tf_1.5_ATM fee",
                    "cc_" + local + "_" + third,
                    "currency_rounding",
                    "share"};
        }
    }
    // Without cached rates, or without a rate for this pair, the list has no custom-rate action,
    // as there is nothing to derive it from.
    return {"cc_" + local + "_JPY", "cc_" + local + "_CAD", "tf_1.5_ATM fee", "currency_rounding", "share"};
}

bool ScreenshotState::apply() {
    // This has to stay ahead of the writes below, because they replace settings without keeping
    // the old values.
    if (!isThrowAwayProfile()) {
        foundation::console::print(std::string(launchArgument) +
                                   " is refused: it replaces the settings and saved conversions, so it "
                                   "needs a throw-away profile (VARNEL_HOME set to a temporary folder)");
        return false;
    }
    auto& settings = UserDefaultsManager::shared();
    auto& group = settings.appGroupDefaults();
    // A locale without a currency shows dollars.
    const std::string local = foundation::Locale::current().currencyCode().value_or("USD");
    UserDefaultsManager::setFavouriteCurrencies(KTCurrencyManager::defaultFavouriteCurrencyCodes());
    settings.setThemeModeSelected(0);
    settings.setIsInputAtBottom(false);
    group.setBool(true, K::isWelcomeScreenShowed);
    group.setBool(true, K::isStatusBarHidden);
    UserDefaultsManager::setIsShowModalFullscreen(false);
    UserDefaultsManager::setIs3DTouchHelpHidden(true);
    group.setBool(false, K::showTaxValue);
    group.setBool(false, K::showCustomRate);
    group.setBool(false, K::isTotalsByInput);
    UserDefaultsManager::setIsHidePrivateEnabled(true);
    // The shared pointer keeps the rates alive while quickActionOrder reads them through a plain
    // pointer; it may be null.
    auto rates = KTCurrencyManager::shared().forex()->latestExchangeData();
    settings.setStoredQuickActionOrder(quickActionOrder(local, rates.get()));
    // Input and output must differ: a dollar locale converts JPY to USD, and another one converts
    // USD to its own currency.
    UserDefaultsManager::setInputCurrencyCode(local == "USD" ? "JPY" : "USD");
    UserDefaultsManager::setOutputCurrencyCode(local);
    UserDefaultsManager::setBaseCurrencyCodeForForexBoard(local);
    // The demonstration records go to a store of their own for the rest of the process.
    static std::shared_ptr<QuondelDBManager> demoStore;
    // Installed for the life of the process, like the store it replaces.
    static std::unique_ptr<foundation::Shared<QuondelDBManager>::Override> demoStoreInstalled;
    // Opened and installed once. If opening fails, the override is not installed and no records
    // are seeded, yet apply still returns true and the next call tries again.
    if (!demoStore) {
        if (auto store = QuondelDBManager::openThrowAway()) {
            demoStore = store.value();
            demoStoreInstalled = std::make_unique<foundation::Shared<QuondelDBManager>::Override>(demoStore);
        }
    }
    if (demoStore) demoStore->seedDemoItems();
    ui::View::setAnimationsEnabled(false);
    return true;
}
