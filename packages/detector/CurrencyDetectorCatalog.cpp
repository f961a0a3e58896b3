/*
 * Answers the detector's questions about currencies by forwarding them to the currency manager,
 * its rate service and the environment. Details are kept in a map guarded by a mutex, as callers
 * may be on several threads; the other answers are fetched anew on each call.
 */
#include "packages/detector/CurrencyDetectorCatalog.hpp"

#include <cstdlib>

#include "packages/rates/KTCurrencyManager.hpp"
#include "packages/rates/KTForex.hpp"

std::optional<KTCurrencyDetail> CurrencyDetectorCatalog::currencyDetail(std::string_view code) const {
    {
        // The lock is released before the detail is loaded, so a slow load does not hold up other
        // threads. Two threads may then load the same code; emplace keeps the first entry, and
        // both callers get a copy of their own.
        std::lock_guard guard(mutex_);
        auto found = details_.find(code);
        if (found != details_.end()) return found->second;
    }
    auto detail = KTCurrencyManager::getCurrencyDetail(code);
    // Only catalog currencies are kept, so codes from outside input cannot grow the map.
    if (detail) {
        std::lock_guard guard(mutex_);
        details_.emplace(std::string(code), *detail);
    }
    return detail;
}

std::string CurrencyDetectorCatalog::currencySymbol(std::string_view code) const {
    return KTCurrencyManager::shared().getCurrencyObject(code).symbol;
}

foundation::Locale CurrencyDetectorCatalog::autoLocale(std::string_view code) const {
    return KTCurrencyManager::getCurrencyAutoLocale(code, true);
}

std::optional<double> CurrencyDetectorCatalog::exchangeRate(std::string_view from,
                                                            std::string_view to) const {
    const auto& forex = KTCurrencyManager::shared().forex();
    if (!forex) return std::nullopt;
    // A download may replace the rates on another thread: read them once.
    if (auto data = forex->latestExchangeData()) return data->getExchangeRate(from, to);
    return std::nullopt;
}

bool CurrencyDetectorCatalog::isSupportedCurrencyCode(std::string_view code) const {
    if (code.size() != 3) return false;
    // The shape is tested before the manager is asked, so "usd" and "EURO" are turned down here.
    for (char c : code) {
        if (c < 'A' || c > 'Z') return false;
    }
    return KTCurrencyManager::isSupportedCurrencyCode(code);
}

std::string CurrencyDetectorCatalog::shopHost() const {
    const char* host = std::getenv("VARNEL_SHOP_HOST");
    // An unset variable gives null, from which a std::string must not be built.
    return host ? host : "";
}
