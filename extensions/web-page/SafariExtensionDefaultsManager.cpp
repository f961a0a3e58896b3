/*
 * Reads and writes the extension's settings in two preference stores: apart from the update
 * frequency, reads go to the app-group suite, and the standard store receives copies. Readers
 * check the stored type and fall back step by step instead of failing, so a caller gets a usable
 * value from a fresh or damaged store. Per-site writes run through setSiteEntry, which moves the
 * site up in an order list, rewrites one dictionary and then clears the sites that fell off the
 * end. The dictionaries and the all-sites switch are written with stampedWrite, while the recent
 * lists, the order list and the one-shot flag go to the suite alone.
 */
#include "extensions/web-page/SafariExtensionDefaultsManager.hpp"

#include <algorithm>

#include "packages/rates/KTCurrencyManager.hpp"
#include "platform/foundation/Date.hpp"
#include "platform/foundation/Files.hpp"
#include "platform/foundation/Locale.hpp"

namespace {

using foundation::PropertyDictionary;
using foundation::PropertyList;
using foundation::PropertyValue;

constexpr std::string_view kUpdateFrequency = "updateFrequencySelected";
constexpr std::string_view kOutputCurrency = "outputCurrencyCode";
constexpr std::string_view kFavourites = "favouriteCurrencies";
constexpr std::string_view kRecentCurrencies = "recentCurrencies";
constexpr std::string_view kRecentRegions = "recentRegions";
constexpr std::string_view kAutoConvertAll = "defaultWebAutoConvertValue";
constexpr std::string_view kManualConvert = "manualConvertTempValue";
constexpr std::string_view kRegions = "websiteExtensionRegionIdentifier";
constexpr std::string_view kInputs = "websiteExtensionInputCurrency";
constexpr std::string_view kOutputs = "websiteExtensionOutputCurrency";
constexpr std::string_view kAutoConvert = "websiteExtensionAutoConvert";
// Holds a date, not a setting: stampedWrite puts the current time here, in the standard store,
// after copying a value.
constexpr std::string_view kSyncStamp = "useDefaultsSyncKey";
// The per-site dictionaries' sites, the one used last first (this program's bookkeeping only).
constexpr std::string_view kSiteOrder = "websiteExtensionSiteOrder";

// Stands in for a list that is stored but empty, so the result follows the current locale at the
// time of the read.
std::vector<std::string> localeCurrencyList() {
    if (auto code = foundation::Locale::current().currencyCode()) return {*code};
    // A locale without a currency: the defaults rather than an empty list.
    return KTCurrencyManager::defaultFavouriteCurrencyCodes();
}

// A non-empty list of texts as stored; an empty list gives the locale's currency; else none.
std::optional<std::vector<std::string>> storedCodeList(const foundation::Defaults& store,
                                                       std::string_view key) {
    auto value = store.objectForKey(key);
    if (!value || !value->isList()) return std::nullopt;
    auto strings = value->stringList();
    // A list that can't be read as texts counts as not stored, so the caller's own fallback
    // applies; an empty list does not reach that fallback.
    if (!strings) return std::nullopt;
    if (strings->empty()) return localeCurrencyList();
    return strings;
}

} // namespace

SafariExtensionDefaultsManager::SafariExtensionDefaultsManager(std::shared_ptr<foundation::Defaults> group,
                                                               std::shared_ptr<foundation::Defaults> standard)
    : group_(std::move(group)), standard_(std::move(standard)) {}

std::shared_ptr<SafariExtensionDefaultsManager> SafariExtensionDefaultsManager::makeShared() {
    return std::make_shared<SafariExtensionDefaultsManager>(
        foundation::Defaults::openSuite(foundation::kAppGroupIdentifier), foundation::Defaults::standard());
}

// A value in the standard store hides the suite's even when it is not text or names no known
// frequency: the result is then the default, with no second look at the suite.
ExtensionUpdateFrequency SafariExtensionDefaultsManager::updateFrequencySelected() const {
    auto value = standard_->objectForKey(kUpdateFrequency);
    if (!value) value = group_->objectForKey(kUpdateFrequency);
    if (value && value->string()) {
        if (auto frequency = extensionUpdateFrequencyFromRawValue(*value->string())) return *frequency;
    }
    return kDefaultExtensionUpdateFrequency;
}

// Does not consult the locale, unlike the list readers below. front() needs the default favourites
// to hold at least one code.
std::string SafariExtensionDefaultsManager::outputCurrencyCode() const {
    auto value = group_->objectForKey(kOutputCurrency);
    if (value && value->string()) return *value->string();
    return KTCurrencyManager::defaultFavouriteCurrencyCodes().front();
}

std::vector<std::string> SafariExtensionDefaultsManager::favouriteCurrencies() const {
    if (auto list = storedCodeList(*group_, kFavourites)) return *list;
    return KTCurrencyManager::defaultFavouriteCurrencyCodes();
}

// Falls through three levels: stored recents, stored favourites, default favourites. An empty
// stored list at either of the first two ends the search with localeCurrencyList.
std::vector<std::string> SafariExtensionDefaultsManager::recentCurrencies() const {
    if (auto list = storedCodeList(*group_, kRecentCurrencies)) return *list;
    return favouriteCurrencies();
}

std::vector<RegionRow> SafariExtensionDefaultsManager::recentRegions() const {
    auto value = group_->objectForKey(kRecentRegions);
    if (!value || !value->list()) return {};
    std::vector<RegionRow> rows;
    for (const PropertyValue& element : *value->list()) {
        // One damaged row discards the whole list. A row must be a list of exactly four texts,
        // because RegionRow is read by position and indexes 0 to 3 are used right after this
        // check.
        auto texts = element.stringList();
        if (!element.isList() || !texts || texts->size() != 4) return {};
        rows.push_back({(*texts)[0], (*texts)[1], (*texts)[2], (*texts)[3]});
    }
    return rows;
}

bool SafariExtensionDefaultsManager::defaultWebAutoConvertValue() const {
    return group_->boolForKey(kAutoConvertAll);
}

void SafariExtensionDefaultsManager::setDefaultWebAutoConvertValue(bool value) {
    stampedWrite(PropertyValue(value), kAutoConvertAll);
}

bool SafariExtensionDefaultsManager::manualConvertTempValue() const {
    return group_->boolForKey(kManualConvert);
}

void SafariExtensionDefaultsManager::setManualConvertTempValue(bool value) {
    group_->setBool(value, kManualConvert);
}

std::map<std::string, std::string>
SafariExtensionDefaultsManager::stringDictionary(std::string_view key) const {
    auto dictionary = group_->dictionaryForKey(key);
    if (!dictionary) return {};
    std::map<std::string, std::string> result;
    for (const auto& [site, value] : *dictionary) {
        if (!value.string()) return {};
        result.emplace(site, *value.string());
    }
    return result;
}

// Replaces the whole dictionary under the key, so entries missing from the map are gone
// afterwards. To change one site, start from the full current map, as setSiteEntry does.
void SafariExtensionDefaultsManager::setStringDictionary(const std::map<std::string, std::string>& value,
                                                         std::string_view key) {
    PropertyDictionary dictionary;
    for (const auto& [site, text] : value)
        dictionary.emplace(site, PropertyValue(text));
    stampedWrite(PropertyValue(std::move(dictionary)), key);
}

std::map<std::string, std::string> SafariExtensionDefaultsManager::websiteExtensionRegionIdentifier() const {
    return stringDictionary(kRegions);
}
std::map<std::string, std::string> SafariExtensionDefaultsManager::websiteExtensionInputCurrency() const {
    return stringDictionary(kInputs);
}
std::map<std::string, std::string> SafariExtensionDefaultsManager::websiteExtensionOutputCurrency() const {
    return stringDictionary(kOutputs);
}

// Kept apart from stringDictionary because the values are Booleans. The isBool test has to come
// before std::get, which throws when the variant holds another type.
std::map<std::string, bool> SafariExtensionDefaultsManager::websiteExtensionAutoConvert() const {
    auto dictionary = group_->dictionaryForKey(kAutoConvert);
    if (!dictionary) return {};
    std::map<std::string, bool> result;
    for (const auto& [site, value] : *dictionary) {
        if (!value.isBool()) return {};
        result.emplace(site, std::get<bool>(value.storage));
    }
    return result;
}

void SafariExtensionDefaultsManager::setWebsiteExtensionRegionIdentifier(
    const std::map<std::string, std::string>& value) {
    setStringDictionary(value, kRegions);
}
void SafariExtensionDefaultsManager::setWebsiteExtensionInputCurrency(
    const std::map<std::string, std::string>& value) {
    setStringDictionary(value, kInputs);
}
void SafariExtensionDefaultsManager::setWebsiteExtensionOutputCurrency(
    const std::map<std::string, std::string>& value) {
    setStringDictionary(value, kOutputs);
}
void SafariExtensionDefaultsManager::setWebsiteExtensionAutoConvert(
    const std::map<std::string, bool>& value) {
    PropertyDictionary dictionary;
    for (const auto& [site, flag] : value)
        dictionary.emplace(site, PropertyValue(flag));
    stampedWrite(PropertyValue(std::move(dictionary)), kAutoConvert);
}

// Changes one site by reading a whole dictionary, setting the entry and writing it all back; the
// member pointers choose which of the four dictionaries. forgetSites has to come after the write:
// the map was read while the dropped sites were still in it, so writing it later would bring them
// back.
template <class Map, class Value>
void SafariExtensionDefaultsManager::setSiteEntry(const std::string& site, Map (Self::*read)() const,
                                                  void (Self::*write)(const Map&), const Value& value) {
    auto dropped = touchSite(site);
    Map all = (this->*read)();
    // Adds a new site or overwrites a known one; emplace would keep the old value.
    all[site] = value;
    (this->*write)(all);
    forgetSites(dropped);
}

void SafariExtensionDefaultsManager::setSiteRegionIdentifier(const std::string& site,
                                                             const std::string& identifier) {
    setSiteEntry(site, &Self::websiteExtensionRegionIdentifier, &Self::setWebsiteExtensionRegionIdentifier,
                 identifier);
}

void SafariExtensionDefaultsManager::setSiteInputCurrency(const std::string& site, const std::string& code) {
    setSiteEntry(site, &Self::websiteExtensionInputCurrency, &Self::setWebsiteExtensionInputCurrency, code);
}

void SafariExtensionDefaultsManager::setSiteOutputCurrency(const std::string& site, const std::string& code) {
    setSiteEntry(site, &Self::websiteExtensionOutputCurrency, &Self::setWebsiteExtensionOutputCurrency, code);
}

void SafariExtensionDefaultsManager::setSiteAutoConvert(const std::string& site, bool value) {
    setSiteEntry(site, &Self::websiteExtensionAutoConvert, &Self::setWebsiteExtensionAutoConvert, value);
}

// Erasing before inserting keeps a site from being listed twice. With 300 sites listed, touching a
// new one makes 301: the last goes to dropped and the list is cut back to 300. Touching one of the
// 300 again drops nothing. The touched site is at the front, so it is not among those dropped.
std::vector<std::string> SafariExtensionDefaultsManager::touchSite(const std::string& site) {
    std::vector<std::string> order =
        group_->stringArrayForKey(kSiteOrder).value_or(std::vector<std::string>{});
    std::erase(order, site);
    order.insert(order.begin(), site);
    std::vector<std::string> dropped;
    if (order.size() > kMaximumSites) {
        // Copied out before the resize, which destroys these elements.
        dropped.assign(order.begin() + kMaximumSites, order.end());
        order.resize(kMaximumSites);
    }
    group_->setStringArray(order, kSiteOrder);
    return dropped;
}

// Clears all four dictionaries, whichever one was being written, since a site that has left the
// order list would not be dropped by a later touchSite. Each dictionary is rewritten and stamped
// even if it had no such entry; the early return spares ordinary writes that cost.
void SafariExtensionDefaultsManager::forgetSites(const std::vector<std::string>& sites) {
    if (sites.empty()) return;
    auto regions = websiteExtensionRegionIdentifier();
    auto inputs = websiteExtensionInputCurrency();
    auto outputs = websiteExtensionOutputCurrency();
    auto autoConvert = websiteExtensionAutoConvert();
    for (const std::string& site : sites) {
        regions.erase(site);
        inputs.erase(site);
        outputs.erase(site);
        autoConvert.erase(site);
    }
    setWebsiteExtensionRegionIdentifier(regions);
    setWebsiteExtensionInputCurrency(inputs);
    setWebsiteExtensionOutputCurrency(outputs);
    setWebsiteExtensionAutoConvert(autoConvert);
}

// Starts from recentCurrencies with its fallbacks, so the first call also stores the favourites
// behind the new code: with favourites USD, EUR and no recents, adding JPY stores JPY, USD, EUR.
// Adding EUR next gives EUR, JPY, USD. A tenth code pushes out the last.
void SafariExtensionDefaultsManager::addRecentCurrency(const std::string& code) {
    std::vector<std::string> list = recentCurrencies();
    std::erase(list, code);
    list.insert(list.begin(), code);
    if (list.size() > kMaximumRecentCurrencies) list.resize(kMaximumRecentCurrencies);
    group_->setStringArray(list, kRecentCurrencies);
}

// Rows are matched by locale identifier alone, so adding a known region replaces its old row and
// takes over the new row's name and currency. An eighth identifier pushes out the last row.
void SafariExtensionDefaultsManager::addRecentRegion(const RegionRow& row) {
    std::vector<RegionRow> rows = recentRegions();
    std::erase_if(rows,
                  [&](const RegionRow& r) { return r[kRegionRowIdentifier] == row[kRegionRowIdentifier]; });
    rows.insert(rows.begin(), row);
    if (rows.size() > kMaximumRecentRegions) rows.resize(kMaximumRecentRegions);
    PropertyList list;
    for (const RegionRow& r : rows)
        list.emplace_back(std::vector<std::string>(r.begin(), r.end()));
    group_->set(PropertyValue(std::move(list)), kRecentRegions);
}

// The suite comes first, as the getters for these keys read from it. The stamp comes last, so its
// date is not earlier than the copy it marks. All keys share one stamp: it tells when something
// was copied, not what.
void SafariExtensionDefaultsManager::stampedWrite(const PropertyValue& value, std::string_view key) {
    group_->set(value, key);
    standard_->set(value, key);
    standard_->set(PropertyValue(foundation::Date::now()), kSyncStamp);
}
