#pragma once
// The currency picker's lists without views: favourites and all currencies, or the one list of
// search results, the section index with the first position of each title, and the favourites
// toggle. The screen asks it for sections, rows and headers.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "packages/rates/KTCurrency.hpp"

class KTCurrencyManager;

// A row of the picker's list: its section and item.
struct CurrencyListPosition {
    int section = 0;
    int item = 0;
    bool operator==(const CurrencyListPosition&) const = default;
};

class CurrencyList {
  public:
    // "♥": the index title of the favourites.
    static constexpr std::string_view favouritesTitle = "\u2665";

    // Over a catalog that outlives the list (the shared one in the app).
    explicit CurrencyList(const KTCurrencyManager& catalog);

    const std::string& searchString() const { return searchString_; }
    void setSearchString(std::string text) { searchString_ = std::move(text); }
    bool isSearching() const { return !searchString_.empty(); }

    // Rebuilds the lists from the catalog and the favourites setting; without a search also the
    // index titles and their positions (positions of titles no longer shown stay, unused).
    void loadCurrencyData();

    const std::vector<KTCurrency>& favCurrencyData() const { return favCurrencyData_; }
    const std::vector<KTCurrency>& allCurrencyData() const { return allCurrencyData_; }
    const std::vector<KTCurrency>& searchCurrencyData() const { return searchCurrencyData_; }
    const std::vector<std::string>& indexTitles() const { return indexTitles_; }
    const std::map<std::string, CurrencyListPosition>& collectionViewIndexData() const {
        return collectionViewIndexData_;
    }

    // 2 sections without a search, 1 with it.
    int numberOfSections() const { return isSearching() ? 1 : 2; }
    // The list a section shows (an empty one for any other section).
    const std::vector<KTCurrency>& currencies(int section) const;
    // The currency at a position; none outside the lists.
    const KTCurrency* currencyAt(CurrencyListPosition position) const;
    // "Favorites", "All" or "Result", localised; empty for any other section.
    std::string headerTitle(int section) const;
    // True for the favourites section (its cells are the large ones).
    bool isFavouritesSection(int section) const { return !isSearching() && section == 0; }

    // The code, else the name, else a country name (current language, then English) holds the text,
    // compared with Unicode case folding.
    bool matchesSearch(const KTCurrency& currency, std::string_view text) const;

    // Adds the code in front of the favourites, or removes every occurrence of it; keeps at most 9
    // and saves. Answers whether the code is now a favourite. The caller reloads.
    static bool toggleFavourite(const std::string& code);
    static bool isFavourite(const std::string& code);

  private:
    struct Haystack {
        std::string code, name;
        std::vector<std::string> countries;
    };
    const std::vector<Haystack>& haystacks() const;

    const KTCurrencyManager& catalog_;
    std::string searchString_;
    std::vector<KTCurrency> favCurrencyData_;
    std::vector<KTCurrency> allCurrencyData_;
    std::vector<KTCurrency> searchCurrencyData_;
    std::vector<std::string> indexTitles_;
    std::map<std::string, CurrencyListPosition> collectionViewIndexData_;
    // Case-folded texts of the catalog per currency, made once per display language.
    mutable std::vector<Haystack> haystacks_;
    mutable std::string haystackLocale_;
};
