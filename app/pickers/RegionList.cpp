/*
 * Turns a map of country codes and locale identifiers into the sorted, searchable rows of the
 * region picker. The one-argument loadRegionData supplies the package's data and the display
 * locale, and the other overload does the work: resolve each entry, drop incomplete and repeated
 * ones, sort, filter, then derive the section index from what is left. The environment variables
 * choose the language for the names. A separate helper asks ICU for a currency's symbol.
 */
#include "app/pickers/RegionList.hpp"

#include <algorithm>
#include <cstdlib>
#include <set>

#include <unicode/dcfmtsym.h>
#include <unicode/locid.h>

#include "app/pickers/TextMatching.hpp"
#include "packages/rates/KTCurrencyManager.hpp"

namespace {
// "de_DE.UTF-8" → "de-DE"; "C" and "POSIX" name no language.
std::optional<std::string> languageTag(std::string value) {
    // With neither character present the search gives npos, and substr then keeps the whole value.
    value = value.substr(0, value.find_first_of(".@"));
    if (value.empty() || value == "C" || value == "POSIX") return std::nullopt;
    std::replace(value.begin(), value.end(), '_', '-');
    return value;
}
} // namespace

std::optional<std::string> RegionList::firstPreferredLanguage() {
    if (const char* languages = std::getenv("LANGUAGE"); languages && *languages) {
        std::string list = languages;
        // Only the first entry counts: "de_DE:en" gives "de-DE", while "C:de" yields no tag here
        // and falls through to LANG without trying "de".
        if (auto tag = languageTag(list.substr(0, list.find(':')))) return tag;
    }
    if (const char* lang = std::getenv("LANG"); lang && *lang) return languageTag(lang);
    return std::nullopt;
}

foundation::Locale RegionList::displayLocale() {
    if (auto tag = firstPreferredLanguage()) {
        std::string identifier = *tag;
        // Undoes the dash that languageTag put in, so "de-DE" becomes the identifier "de_DE".
        std::replace(identifier.begin(), identifier.end(), '-', '_');
        return foundation::Locale(identifier);
    }
    return foundation::Locale::current();
}

void RegionList::loadRegionData(const std::string& searchString) {
    loadRegionData(searchString, KTCurrencyManager::getPreferredRegionData(), displayLocale());
}

void RegionList::loadRegionData(const std::string& searchString,
                                const std::map<std::string, std::string>& regionData,
                                const foundation::Locale& display) {
    std::vector<KTRegion> regions;
    std::set<std::string> seen;
    for (const auto& [country, identifier] : regionData) {
        const foundation::Locale locale(identifier);
        auto code = locale.regionCode();
        if (!code || code->empty()) continue;
        auto name = display.localizedStringForRegionCode(*code);
        if (!name || name->empty()) continue;
        auto currency = locale.currencyCode();
        if (!currency || currency->empty()) continue;
        // Checked last, so an entry dropped for lack of a name or currency does not block a later
        // one with the same region code. Among complete entries the first in the map's key order
        // wins.
        if (!seen.insert(*code).second) continue;
        std::string lower = *code;
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        regions.push_back(KTRegion{*code, *name, *currency, identifier, lower});
    }
    const auto byName = [](const KTRegion& a, const KTRegion& b) { return a.name < b.name; };
    // Stable, so regions with equal names stay in the key order of the data.
    std::stable_sort(regions.begin(), regions.end(), byName);
    // The filter must run before the index is built, because the index stores positions in the
    // narrowed list.
    if (!searchString.empty())
        std::erase_if(regions, [&](const KTRegion& r) { return !matchesSearch(r, searchString); });
    allRegionData_ = std::move(regions);
    indexTitles_.clear();
    for (std::size_t j = 0; j < allRegionData_.size(); ++j) {
        auto title = firstCharacter(allRegionData_[j].name);
        // Only the first row of each title is recorded: Albania, Algeria and Brazil give two
        // titles, at positions 0 and 2.
        if (std::find(indexTitles_.begin(), indexTitles_.end(), title) != indexTitles_.end()) continue;
        indexTitles_.push_back(title);
        collectionViewIndexData_[title] = static_cast<int>(j);
    }
}

bool RegionList::matchesSearch(const KTRegion& region, std::string_view text) {
    // An empty text is found at position 0 of the first field, so it matches every region.
    const auto needle = foldCase(text);
    for (const auto* field : {&region.code, &region.name, &region.currency})
        if (foldCase(*field).find(needle) != std::string::npos) return true;
    return false;
}

std::optional<std::string> localeCurrencySymbol(std::string_view currencyCode) {
    if (currencyCode.empty() || currencyCode.size() > 8) return std::nullopt;
    // The code is pasted into an ICU locale identifier such as "@currency=EUR", where punctuation
    // like ';' would start another keyword, so only letters and digits pass.
    for (char c : currencyCode)
        if (!std::isalnum(static_cast<unsigned char>(c))) return std::nullopt;
    const icu::Locale locale(("@currency=" + std::string(currencyCode)).c_str());
    UErrorCode status = U_ZERO_ERROR;
    icu::DecimalFormatSymbols symbols(locale, status);
    if (U_FAILURE(status)) return std::nullopt;
    std::string out;
    symbols.getSymbol(icu::DecimalFormatSymbols::kCurrencySymbol).toUTF8String(out);
    if (out.empty()) return std::nullopt;
    return out;
}
