/*
 * Fills the picker's lists from the catalog and the stored favourites, and answers sections, rows
 * and headers from them. Whether a search is on is read from the search text at each call, while
 * the lists change only in loadCurrencyData, so that has to run after a change of the text or the
 * favourites before rows are read. The case-folded texts it searches are cached between loads.
 */
#include "app/pickers/CurrencyList.hpp"

#include "app/pickers/TextMatching.hpp"

#include <algorithm>

#include "app/preferences/UserDefaultsManager.hpp"
#include "packages/rates/KTCurrencyManager.hpp"
#include "platform/foundation/Locale.hpp"
#include "platform/foundation/StringTable.hpp"

CurrencyList::CurrencyList(const KTCurrencyManager& catalog) : catalog_(catalog) {}

// Rebuilt when the locale identifier or the catalog's size differs from the last build. Entry i
// belongs to currency i of the catalog, an order loadCurrencyData relies on.
const std::vector<CurrencyList::Haystack>& CurrencyList::haystacks() const {
    const auto locale = foundation::Locale::current().identifier();
    const auto& all = catalog_.allSupportedCurrencyObjects();
    if (haystackLocale_ != locale || haystacks_.size() != all.size()) {
        haystacks_.clear();
        haystacks_.reserve(all.size());
        for (const auto& currency : all) {
            Haystack h{foldCase(currency.code), foldCase(currency.name), {}};
            for (const auto& country : currency.countryList())
                h.countries.push_back(foldCase(country));
            haystacks_.push_back(std::move(h));
        }
        haystackLocale_ = locale;
    }
    return haystacks_;
}

bool CurrencyList::matchesSearch(const KTCurrency& currency, std::string_view text) const {
    const auto needle = foldCase(text);
    if (foldCase(currency.code).find(needle) != std::string::npos) return true;
    if (foldCase(currency.name).find(needle) != std::string::npos) return true;
    for (const auto& country : currency.countryList())
        if (foldCase(country).find(needle) != std::string::npos) return true;
    return false;
}

void CurrencyList::loadCurrencyData() {
    const auto& all = catalog_.allSupportedCurrencyObjects();
    if (isSearching()) {
        favCurrencyData_.clear();
        allCurrencyData_.clear();
        searchCurrencyData_.clear();
        const auto needle = foldCase(searchString_);
        const auto& hay = haystacks();
        for (std::size_t i = 0; i < all.size(); ++i) {
            const auto& h = hay[i];
            const auto holds = [&](const std::string& s) { return s.find(needle) != std::string::npos; };
            if (holds(h.code) || holds(h.name) || std::any_of(h.countries.begin(), h.countries.end(), holds))
                searchCurrencyData_.push_back(all[i]);
        }
        // A search leaves the index titles and their positions as the last load without a search
        // made them.
        return;
    }
    favCurrencyData_ = catalog_.getCurrencyObjects(UserDefaultsManager::favouriteCurrencies());
    allCurrencyData_ = all;
    searchCurrencyData_.clear();
    indexTitles_.assign(1, std::string(favouritesTitle));
    collectionViewIndexData_[std::string(favouritesTitle)] = {0, 0};
    for (std::size_t i = 0; i < allCurrencyData_.size(); ++i) {
        // Only the first currency of each initial is recorded: the codes AED, AFN, BAM in this
        // order give A at {1, 0} and B at {1, 2}.
        auto title = firstCharacter(allCurrencyData_[i].code);
        if (title.empty() || std::find(indexTitles_.begin(), indexTitles_.end(), title) != indexTitles_.end())
            continue;
        indexTitles_.push_back(title);
        collectionViewIndexData_[title] = {1, static_cast<int>(i)};
    }
}

const std::vector<KTCurrency>& CurrencyList::currencies(int section) const {
    static const std::vector<KTCurrency> none;
    if (isSearching()) return section == 0 ? searchCurrencyData_ : none;
    if (section == 0) return favCurrencyData_;
    if (section == 1) return allCurrencyData_;
    return none;
}

const KTCurrency* CurrencyList::currencyAt(CurrencyListPosition position) const {
    const auto& list = currencies(position.section);
    // The sign is tested before the cast, which would turn -1 into a huge index. The pointer
    // returned leads into the list itself, so it must not be kept across the next
    // loadCurrencyData.
    if (position.item < 0 || static_cast<std::size_t>(position.item) >= list.size()) return nullptr;
    return &list[static_cast<std::size_t>(position.item)];
}

std::string CurrencyList::headerTitle(int section) const {
    if (isSearching()) return section == 0 ? foundation::T("Result") : std::string();
    if (section == 0) return foundation::T("Favorites");
    if (section == 1) return foundation::T("All");
    return {};
}

bool CurrencyList::isFavourite(const std::string& code) {
    const auto favourites = UserDefaultsManager::favouriteCurrencies();
    return std::find(favourites.begin(), favourites.end(), code) != favourites.end();
}

bool CurrencyList::toggleFavourite(const std::string& code) {
    auto favourites = UserDefaultsManager::favouriteCurrencies();
    if (std::find(favourites.begin(), favourites.end(), code) != favourites.end())
        std::erase(favourites, code);
    else
        favourites.insert(favourites.begin(), code);
    // With 9 stored, a new code in front makes 10 and the last one drops out; the code just added
    // is never the one cut.
    if (favourites.size() >= 10) favourites.resize(9);
    UserDefaultsManager::setFavouriteCurrencies(favourites);
    // Read back from the settings, so the answer reflects what was stored.
    return isFavourite(code);
}
