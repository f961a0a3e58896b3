#pragma once
// The region picker's list: one region per region code of the preferred region data, named in the
// display language and sorted by name, narrowed by a search text, with the section index.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/pickers/KTRegion.hpp"
#include "platform/foundation/Locale.hpp"

class RegionList {
  public:
    // The locale regions are named in: the first preferred language ($LANGUAGE's first entry, else
    // $LANG's language), else the current locale.
    static foundation::Locale displayLocale();
    // The first preferred language as a tag ("de-DE"); none when no language is set.
    static std::optional<std::string> firstPreferredLanguage();

    // Rebuilds from the preferred region data of the rates package.
    void loadRegionData(const std::string& searchString);
    // Rebuilds from the given data (country code → locale identifier) and display locale.
    void loadRegionData(const std::string& searchString, const std::map<std::string, std::string>& regionData,
                        const foundation::Locale& display);

    const std::vector<KTRegion>& allRegionData() const { return allRegionData_; }
    const std::vector<std::string>& indexTitles() const { return indexTitles_; }
    // Title → item of section 0. Never emptied: current titles are written afresh on every build.
    const std::map<std::string, int>& collectionViewIndexData() const { return collectionViewIndexData_; }

    // The code, else the name, else the currency holds the text (Unicode case folding).
    static bool matchesSearch(const KTRegion& region, std::string_view text);

  private:
    std::vector<KTRegion> allRegionData_;
    std::vector<std::string> indexTitles_;
    std::map<std::string, int> collectionViewIndexData_;
};

// The symbol of a currency in a locale that names only that currency ("€" for "EUR"); none when
// ICU has no symbol for it.
std::optional<std::string> localeCurrencySymbol(std::string_view currencyCode);
