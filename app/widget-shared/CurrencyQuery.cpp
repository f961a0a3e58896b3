/*
 * Offers three lookups over the catalog's supported currencies, each turning its hits into
 * entities with CurrencyEntity::fromCurrency. The outer loop sets the order of the result:
 * entities walks the identifiers, the other two walk the catalog. Nothing is cached, so
 * suggestedEntities reads the stored favourites on each call.
 */
#include "app/widget-shared/CurrencyQuery.hpp"

#include <unicode/unistr.h>

#include <algorithm>

#include "app/preferences/UserDefaultsManager.hpp"
#include "packages/rates/KTCurrencyManager.hpp"
#include "platform/foundation/Defaults.hpp"
#include "platform/foundation/Locale.hpp"

namespace {

icu::UnicodeString folded(const std::string& text) {
    icu::UnicodeString s = icu::UnicodeString::fromUTF8(text);
    // Case folding is meant for comparison and can change the length: "ß" becomes "ss", so
    // "STRASSE" matches "Straße".
    s.foldCase();
    return s;
}

} // namespace

const KTCurrencyManager& CurrencyQuery::catalog() const {
    // The pointer is not owned, so a catalog passed to the constructor must outlive the query.
    return catalog_ ? *catalog_ : KTCurrencyManager::shared();
}

std::vector<CurrencyEntity> CurrencyQuery::entities(const std::vector<std::string>& identifiers) const {
    std::vector<CurrencyEntity> out;
    const auto& all = catalog().allSupportedCurrencyObjects();
    for (const auto& id : identifiers) {
        auto it = std::find_if(all.begin(), all.end(), [&](const KTCurrency& c) { return c.code == id; });
        // An identifier without a match is skipped, so the result can be shorter than the input
        // and positions need not correspond.
        if (it != all.end()) out.push_back(CurrencyEntity::fromCurrency(*it));
    }
    return out;
}

std::vector<CurrencyEntity> CurrencyQuery::entitiesMatching(const std::string& text) const {
    // The search text is folded once, and names and codes are folded the same way below. ICU's
    // indexOf returns -1 for an empty needle, so an empty text matches nothing.
    icu::UnicodeString needle = folded(text);
    std::vector<CurrencyEntity> out;
    for (const auto& c : catalog().allSupportedCurrencyObjects())
        if (folded(c.name).indexOf(needle) >= 0 || folded(c.code).indexOf(needle) >= 0)
            out.push_back(CurrencyEntity::fromCurrency(c));
    return out;
}

std::vector<CurrencyEntity> CurrencyQuery::suggestedEntities() const {
    const foundation::Defaults& suite = UserDefaultsManager::shared().appGroupDefaults();
    std::vector<std::string> favourites;
    if (auto stored = suite.stringArrayForKey("favouriteCurrencies")) {
        favourites = *stored;
        // An empty list stands for the locale's currency; a locale without one suggests nothing.
        if (favourites.empty())
            if (auto local = foundation::Locale::current().currencyCode()) favourites.push_back(*local);
    } else {
        favourites = KTCurrencyManager::defaultFavouriteCurrencyCodes();
    }
    std::vector<CurrencyEntity> out;
    // Walking the catalog and not the favourites drops codes the catalog lacks, and a code stored
    // twice does not add a second entity.
    for (const auto& c : catalog().allSupportedCurrencyObjects())
        if (std::find(favourites.begin(), favourites.end(), c.code) != favourites.end())
            out.push_back(CurrencyEntity::fromCurrency(c));
    return out;
}
