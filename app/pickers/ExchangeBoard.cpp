/*
 * Supplies the rows of a table that prices favourite currencies in one base currency. reload()
 * reads the base and favourites from the settings, and valueText() prices one code against that
 * base. Rates are looked up on each call, so new ones count without a reload, but the base code is
 * empty until reload() has run once.
 */
#include "app/pickers/ExchangeBoard.hpp"

#include <algorithm>
#include <charconv>

#include "app/interface-kit/TimeAgo.hpp"
#include "app/preferences/FormatterManager.hpp"
#include "app/preferences/SettingsKeys.hpp"
#include "app/preferences/UserDefaultsManager.hpp"
#include "packages/rates/KTCurrencyManager.hpp"
#include "packages/rates/KTForex.hpp"

ExchangeBoard::ExchangeBoard(const KTCurrencyManager& catalog, std::shared_ptr<KTForex> forex)
    : catalog_(catalog), forex_(std::move(forex)) {}

std::string ExchangeBoard::storedBaseCurrency() {
    if (auto stored = UserDefaultsManager::shared().appGroupDefaults().stringForKey(
            SettingsKey::baseCurrencyCodeForForexBoard))
        return *stored;
    // Needs a default list with at least one code, as at(0) throws on an empty one.
    return KTCurrencyManager::defaultFavouriteCurrencyCodes().at(0);
}

void ExchangeBoard::reload() {
    selectedBaseCurrency_ = storedBaseCurrency();
    selectedDenomination_ = "1";
    baseCurrencyObject_ = catalog_.getCurrencyObject(selectedBaseCurrency_);
    tableDataArray_ = UserDefaultsManager::favouriteCurrencies();
    // The base priced in itself would be 1: with base USD, favourites EUR, USD, GBP leave EUR and
    // GBP.
    std::erase(tableDataArray_, selectedBaseCurrency_);
}

std::string ExchangeBoard::valueText(const std::string& code) const {
    const auto latest = forex_ ? forex_->latestExchangeData() : nullptr;
    if (!latest) return "N/A";
    const auto rate = latest->getExchangeRate(code, selectedBaseCurrency_);
    if (!rate) return "N/A";
    double amount = 1;
    const auto& d = selectedDenomination_;
    // Text that does not start with a number counts as one unit. With "1" and a rate of 1.25 the
    // price is 1.25.
    if (std::from_chars(d.data(), d.data() + d.size(), amount).ec != std::errc()) amount = 1;
    return FormatterManager::formattedAmount(amount * *rate, selectedBaseCurrency_, true, false,
                                             KTCurrencyDecimal::auto_, false, true)
        .value_or(std::string());
}

std::string ExchangeBoard::ageText() const {
    const auto latest = forex_ ? forex_->latestExchangeData() : nullptr;
    if (!latest || !latest->downloadedOn) return {};
    return timeAgoSinceNow(*latest->downloadedOn);
}
