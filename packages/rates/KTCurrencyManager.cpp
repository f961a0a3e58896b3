/*
 * Loads the currency list from a bundle, filters and sorts it, and answers lookups by code through
 * an index of positions in that list. The index has to be rebuilt whenever the list is replaced.
 * Beside the instance, static functions read the detail and region resources and join them by
 * region code to find locales for a currency. Malformed data leads to an empty result or a
 * fallback, but a missing region map, or a missing detail file for a supported code, ends the
 * process. The code lists decide which records and file names are accepted at all.
 */
#include "packages/rates/KTCurrencyManager.hpp"

#include <algorithm>
#include <memory>
#include <mutex>
#include <unordered_set>

#include <nlohmann/json.hpp>

#include "packages/rates/KTForex.hpp"
#include "platform/foundation/Console.hpp"
#include "platform/foundation/Fatal.hpp"
#include "platform/foundation/Files.hpp"

namespace {

// Exact, case-sensitive linear search, meant for short lists; isSupportedCurrencyCode uses a hash
// set for the long one.
bool contains(const std::vector<std::string>& list, std::string_view code) {
    return std::find(list.begin(), list.end(), code) != list.end();
}

// The region map's bytes; a package without it is broken.
std::string readRegionDataBytes(const foundation::Bundle& bundle) {
    constexpr const char* kMissing = "Failed to load preferred_region_data from bundle.";
    const auto path = bundle.pathForResource("preferred_region_data", "json");
    if (!path) {
        // This call must not return, because the path is dereferenced right after it.
        foundation::fatalError(kMissing);
    }
    auto bytes = foundation::files::read(*path);
    if (!bytes) {
        foundation::fatalError(kMissing);
    }
    return std::move(bytes.value());
}

// The region map as region code → locale identifier; every value must be a text.
foundation::Result<std::map<std::string, std::string>, DecodingError>
decodeRegionData(const std::string& bytes) {
    using R = foundation::Result<std::map<std::string, std::string>, DecodingError>;
    // The last argument turns exceptions off, so bad input comes back as a discarded value that
    // the next test catches.
    const auto json = nlohmann::json::parse(bytes, nullptr, false);
    if (json.is_discarded()) {
        return R::failure(DecodingError{"The data is not valid JSON"});
    }
    if (!json.is_object()) {
        return R::failure(DecodingError{"Expected a dictionary of strings"});
    }
    std::map<std::string, std::string> map;
    for (const auto& [region, identifier] : json.items()) {
        if (!identifier.is_string()) {
            // One wrong value rejects the whole map, including the entries already collected:
            // {"US":"en_US","GB":5} fails with a message that names GB.
            return R::failure(DecodingError{"Expected a string for key \"" + region + "\""});
        }
        map.emplace(region, identifier.get<std::string>());
    }
    return R::success(std::move(map));
}

// Changes ASCII letters alone and does not depend on the process locale: "gb" becomes "GB", and
// digits as in "419" stay as they are.
std::string upperCasedRegion(std::string text) {
    for (auto& c : text) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return text;
}

// A code quoted for a console line, without anything that could break the line.
std::string printable(std::string_view code) {
    std::string text;
    // Reads at most 32 bytes. Control characters, line breaks and bytes outside ASCII become
    // question marks, so a two-byte letter shows as two of them. The test holds whether char is
    // signed or not, since high bytes fail one bound or the other.
    for (char c : code.substr(0, 32)) {
        text += (c >= 0x20 && c < 0x7f) ? c : '?';
    }
    return text;
}

} // namespace

// ----- Instance

namespace {

// The package's resources do not change while a process runs: its currency list is read once.
const std::vector<KTCurrency>& packageCurrencies() {
    // Initialisation of a local static is thread-safe, so concurrent first calls still load once.
    // The vector is deliberately not freed, which keeps the reference usable while other statics
    // are being destroyed at exit.
    static const auto* currencies =
        new std::vector<KTCurrency>(KTCurrencyManager::loadCurrencyData(KTForexBundle::bundle()));
    return *currencies;
}

} // namespace

// Copies the process-wide list into the instance, so replacing the list of one catalog leaves the
// others alone. The index is built in the body, once the list is in place.
KTCurrencyManager::KTCurrencyManager()
    : forex_(KTForex::sharedInstance()), bundle_(KTForexBundle::bundle()), packageBundle_(true),
      allSupportedCurrencyObjects_(packageCurrencies()) {
    reindex();
}

KTCurrencyManager::KTCurrencyManager(const foundation::Bundle& bundle) : KTCurrencyManager(bundle, nullptr) {}

// packageBundle_ stays false here, even if the package's own bundle is passed, so
// getSupportedCurrencyObjects reads the resource afresh at each call.
KTCurrencyManager::KTCurrencyManager(const foundation::Bundle& bundle, std::shared_ptr<KTForex> forex)
    : forex_(std::move(forex)), bundle_(bundle) {
    allSupportedCurrencyObjects_ = loadCurrencyData(bundle_);
    reindex();
}

// Must run after every replacement of the list, or the stored positions could name the wrong
// record or lie past the end. emplace ignores a key that is already present, so with the same code
// at positions 4 and 5 the lookup gives 4.
void KTCurrencyManager::reindex() {
    codeIndex_.clear();
    codeIndex_.reserve(allSupportedCurrencyObjects_.size());
    for (std::size_t i = 0; i < allSupportedCurrencyObjects_.size(); ++i)
        codeIndex_.emplace(allSupportedCurrencyObjects_[i].code, i);
}

// Neither branch looks at the instance's own list, so records put in with
// setAllSupportedCurrencyObjects do not show up in this result.
std::vector<KTCurrency> KTCurrencyManager::getSupportedCurrencyObjects() const {
    return packageBundle_ ? packageCurrencies() : loadCurrencyData(bundle_);
}

// "NAN" passes hasCurrencyCodeForm, being three capitals, but not isSupportedCurrencyCode, so the
// latter tells the placeholder from a catalog record.
KTCurrency KTCurrencyManager::placeholderCurrency() {
    KTCurrency currency;
    currency.code = "NAN";
    currency.name = "Not Available";
    return currency;
}

KTCurrency KTCurrencyManager::getCurrencyObject(std::string_view code) const {
    // The map is keyed by std::string without heterogeneous lookup, hence the temporary string.
    // Case counts: "usd" finds nothing and yields the placeholder.
    if (auto it = codeIndex_.find(std::string(code)); it != codeIndex_.end())
        return allSupportedCurrencyObjects_[it->second];
    return placeholderCurrency();
}

// Result i belongs to codes[i], duplicates included: with USD loaded, {"USD","XXX","USD"} gives
// USD, NAN, USD. Each lookup goes through the virtual getCurrencyObject, so an override there
// takes effect here too.
std::vector<KTCurrency> KTCurrencyManager::getCurrencyObjects(const std::vector<std::string>& codes) const {
    std::vector<KTCurrency> currencies;
    currencies.reserve(codes.size());
    for (const auto& code : codes) {
        currencies.push_back(getCurrencyObject(code));
    }
    return currencies;
}

// ----- Resources

std::vector<KTCurrency> KTCurrencyManager::loadCurrencyData(const foundation::Bundle& bundle) {
    const auto path = bundle.pathForResource("currency_data", "json");
    if (!path) {
        return {};
    }
    const auto bytes = foundation::files::read(*path);
    if (!bytes) {
        foundation::console::print("Error parsing currency_data.json");
        return {};
    }
    const auto json = nlohmann::json::parse(bytes.value(), nullptr, false);
    // Invalid JSON and a bare number, text, boolean or null are reported on the console. A
    // top-level array passes this test and is turned away silently by the next one.
    if (json.is_discarded() || json.is_primitive()) {
        foundation::console::print("Error parsing currency_data.json");
        return {};
    }
    if (!json.is_object()) {
        return {};
    }
    // Every top-level value has to be an array, not just "data": {"version":1,"data":[]} is
    // refused as a whole.
    for (const auto& [key, value] : json.items()) {
        if (!value.is_array()) {
            return {};
        }
    }
    const auto data = json.find("data");
    if (data == json.end()) {
        return {};
    }
    std::vector<KTCurrency> currencies;
    // From here on a bad entry costs only itself, unlike the checks above, which empty the whole
    // list.
    for (const auto& element : *data) {
        // Unlike the record's own form, the list requires a flag name.
        if (!element.is_object() || !element.contains("code") || !element.contains("name") ||
            !element.contains("symbol") || !element.contains("flagImageName") ||
            !element.contains("sfSymbolName") || !element.contains("countryCodes")) {
            continue;
        }
        // contains is also true for a key whose value is null, so the type needs its own test.
        if (!element.at("flagImageName").is_string()) {
            continue;
        }
        auto currency = KTCurrency::fromJSON(element);
        if (!currency) {
            continue;
        }
        // A reference into the record, so it must not be used after the record is moved into the
        // list below.
        const auto& code = currency.value().code;
        if (!isSupportedCurrencyCode(code) && !contains(supportedDigitalCurrencyCodes(), code)) {
            continue;
        }
        currencies.push_back(std::move(currency.value()));
    }
    // Stability keeps records that compare equal in file order, and since reindex keeps the first
    // position, the earlier entry in the file is the one found.
    std::stable_sort(currencies.begin(), currencies.end());
    return currencies;
}

std::optional<KTCurrencyDetail> KTCurrencyManager::loadCurrencyDetail(std::string_view fileName,
                                                                      const foundation::Bundle& bundle) {
    // Only catalog codes name a detail file; anything else never becomes part of a path.
    if (!isSupportedCurrencyCode(fileName)) {
        foundation::console::print("No currency detail for \"" + printable(fileName) + "\"");
        return std::nullopt;
    }
    const std::string name(fileName);
    const auto path = bundle.pathForResource(name, "json");
    if (!path) {
        foundation::fatalError("Failed to load " + name + " from bundle.");
    }
    const auto bytes = foundation::files::read(*path);
    if (!bytes) {
        foundation::fatalError("Failed to load " + name + " from bundle.");
    }
    // A file that is present but does not decode is survivable: it gives two console lines and no
    // detail, whereas an absent or unreadable one has already stopped the process above.
    auto detail = KTCurrencyDetail::decode(bytes.value());
    if (!detail) {
        foundation::console::print("Error parsing " + name + ".json");
        foundation::console::print(detail.error().description);
        return std::nullopt;
    }
    return std::move(detail.value());
}

std::optional<KTCurrencyDetail> KTCurrencyManager::getCurrencyDetail(std::string_view code) {
    return getCurrencyDetail(code, KTForexBundle::bundle());
}

std::optional<KTCurrencyDetail> KTCurrencyManager::getCurrencyDetail(std::string_view code,
                                                                     const foundation::Bundle& bundle) {
    return loadCurrencyDetail(code, bundle);
}

std::map<std::string, std::string> KTCurrencyManager::getPreferredRegionData() {
    return getPreferredRegionData(KTForexBundle::bundle());
}

std::map<std::string, std::string>
KTCurrencyManager::getPreferredRegionData(const foundation::Bundle& bundle) {
    // Only a decoding failure gets as far as the empty map; a missing or unreadable resource ends
    // the process inside readRegionDataBytes.
    auto map = decodeRegionData(readRegionDataBytes(bundle));
    if (!map) {
        foundation::console::print("Error parsing preferred_region_data.json");
        foundation::console::print(map.error().description);
        return {};
    }
    return std::move(map.value());
}

std::map<std::string, std::string>
KTCurrencyManager::getRegionDataForCurrency(std::string_view currencyCode) {
    return getRegionDataForCurrency(currencyCode, KTForexBundle::bundle());
}

// Works from the locales rather than from the currency's detail: an entry stays if its locale
// reports the wanted currency. If de_DE reports EUR, DE is kept for "EUR". The code is not checked
// against the supported list, so an unknown one simply gives an empty map.
std::map<std::string, std::string>
KTCurrencyManager::getRegionDataForCurrency(std::string_view currencyCode, const foundation::Bundle& bundle) {
    std::map<std::string, std::string> result;
    for (const auto& [region, identifier] : getPreferredRegionData(bundle)) {
        const auto currency = foundation::Locale(identifier).currencyCode();
        if (currency && *currency == currencyCode) {
            result.emplace(region, identifier);
        }
    }
    return result;
}

std::vector<foundation::Locale>
KTCurrencyManager::getCurrencyPreferredLocales(std::string_view currencyCode) {
    return getCurrencyPreferredLocales(currencyCode, KTForexBundle::bundle());
}

std::vector<foundation::Locale>
KTCurrencyManager::getCurrencyPreferredLocales(std::string_view currencyCode,
                                               const foundation::Bundle& bundle) {
    // Loaded before the region map, so a code without a detail returns early and does not need
    // that resource.
    const auto detail = loadCurrencyDetail(currencyCode, bundle);
    if (!detail) {
        return {};
    }
    const std::string bytes = readRegionDataBytes(bundle);
    std::vector<foundation::Locale> locales;
    // Locales come out in the order of the detail's countries. A country that is absent from the
    // map, or whose locale is not available on this system, is left out, and a map that does not
    // decode leaves the result empty.
    for (const auto& region : detail->countries) {
        const auto map = decodeRegionData(bytes);
        if (!map) {
            continue;
        }
        const auto it = map.value().find(region);
        if (it != map.value().end() && foundation::Locale::isAvailableIdentifier(it->second)) {
            locales.emplace_back(it->second);
        }
    }
    return locales;
}

foundation::Locale KTCurrencyManager::getCurrencyAutoLocale(std::string_view currencyCode,
                                                            bool forceEnglishNative) {
    return getCurrencyAutoLocale(currencyCode, forceEnglishNative, KTForexBundle::bundle());
}

foundation::Locale KTCurrencyManager::getCurrencyAutoLocale(std::string_view currencyCode,
                                                            bool forceEnglishNative,
                                                            const foundation::Bundle& bundle) {
    // Read before the detail, so a bundle without the region map stops the process here even for
    // an unknown currency code.
    const std::string bytes = readRegionDataBytes(bundle);
    foundation::Locale fallback = foundation::Locale::current();
    const auto detail = loadCurrencyDetail(currencyCode, bundle);
    if (!detail) {
        return fallback;
    }
    const auto decoded = decodeRegionData(bytes);
    if (!decoded) {
        return fallback;
    }
    const auto& map = decoded.value();
    const auto& countries = detail->countries;
    if (countries.empty()) {
        return fallback;
    }
    // A sole country's own locale wins even over forceEnglishNative: with countries {"JP"} and JP
    // mapped to an available ja_JP, the result is ja_JP in both modes. If that locale is
    // unavailable, the steps below decide.
    if (countries.size() == 1) {
        const auto it = map.find(countries.front());
        if (it != map.end() && foundation::Locale::isAvailableIdentifier(it->second)) {
            return foundation::Locale(it->second);
        }
    }
    if (forceEnglishNative) {
        // The identifier is built from the first country and returned without asking whether it is
        // available: "ie" gives en_IE.
        return foundation::Locale("en_" + upperCasedRegion(countries.front()));
    }
    // The first country with a usable locale decides, and for each one English is tried before the
    // mapped locale. With {"DE","AT"}, an available en_DE ends the search; otherwise DE's mapped
    // locale is tried, then en_AT. Only the English name is upper-cased; the map is searched with
    // the region as stored.
    for (const auto& region : countries) {
        const std::string english = "en_" + upperCasedRegion(region);
        if (foundation::Locale::isAvailableIdentifier(english)) {
            return foundation::Locale(english);
        }
        const auto it = map.find(region);
        if (it != map.end() && foundation::Locale::isAvailableIdentifier(it->second)) {
            return foundation::Locale(it->second);
        }
    }
    return fallback;
}

// ----- Code lists

const std::vector<std::string>& KTCurrencyManager::supportedCurrencyCodes() {
    // A code added here is accepted by both the list filter and the detail loader, so it also
    // needs its own detail file. The order is free, since lookups go through a set.
    static const std::vector<std::string> codes = {
        "AED", "AFN", "ALL", "AMD", "ANG", "AOA", "ARS", "AUD", "AWG", "AZN", "BAM", "BBD", "BDT", "BGN",
        "BHD", "BIF", "BMD", "BND", "BOB", "BRL", "BSD", "BTN", "BWP", "BZD", "CAD", "CDF", "CHF", "CLF",
        "CLP", "CNY", "COP", "CUP", "CVE", "CZK", "DJF", "DKK", "DOP", "DZD", "EGP", "ERN", "ETB", "EUR",
        "FJD", "GBP", "GEL", "GHS", "GIP", "GMD", "GNF", "GTQ", "GYD", "HKD", "HNL", "HRK", "HTG", "HUF",
        "IDR", "ILS", "INR", "IQD", "IRR", "ISK", "JMD", "JOD", "JPY", "KES", "KGS", "KHR", "KMF", "KPW",
        "KRW", "KWD", "KYD", "KZT", "LAK", "LBP", "LKR", "LRD", "LSL", "LYD", "MAD", "MDL", "MGA", "MKD",
        "MMK", "MOP", "MUR", "MVR", "MWK", "MXN", "MYR", "MZN", "NAD", "NGN", "NOK", "NPR", "NZD", "OMR",
        "PAB", "PEN", "PGK", "PHP", "PKR", "PLN", "PYG", "QAR", "RON", "RSD", "RUB", "RWF", "SAR", "SCR",
        "SDG", "SEK", "SGD", "SLL", "SOS", "SRD", "SZL", "THB", "TJS", "TMT", "TND", "TOP", "TRY", "TTD",
        "TWD", "TZS", "UAH", "UGX", "USD", "UYU", "UZS", "VND", "XAF", "XCD", "XOF", "XPF", "YER", "ZAR",
        "ZMW", "CNH", "MRU", "MNT", "WST", "VUV", "FKP", "XDR", "SHP", "SYP", "BTC", "ETH", "LTC"};
    return codes;
}

const std::vector<std::string>& KTCurrencyManager::supportedDigitalCurrencyCodes() {
    static const std::vector<std::string> codes = {"BTC", "ETH", "LTC"};
    return codes;
}

const std::vector<std::string>& KTCurrencyManager::majorCurrencyCodes() {
    // The order matters: it is the starting order of the default favourites.
    static const std::vector<std::string> codes = {"USD", "GBP", "EUR", "AUD", "JPY",
                                                   "BTC", "CNY", "CAD", "HKD"};
    return codes;
}

namespace {

// The mutex guards both members. current points to a list owned by made, and null means that the
// next call must compute one.
struct FavouriteLists {
    std::mutex mutex;
    const std::vector<std::string>* current = nullptr;
    // Every list ever made stays alive, so references handed out before a reset stay valid.
    std::vector<std::unique_ptr<const std::vector<std::string>>> made;
};

FavouriteLists& favouriteLists() {
    static FavouriteLists* lists = new FavouriteLists();
    return *lists;
}

} // namespace

const std::vector<std::string>& KTCurrencyManager::defaultFavouriteCurrencyCodes() {
    auto& lists = favouriteLists();
    std::lock_guard lock(lists.mutex);
    if (!lists.current) {
        // A copy, because the insertion below must not alter the shared static list.
        auto codes = majorCurrencyCodes();
        const auto localCurrency = foundation::Locale::current().currencyCode();
        if (localCurrency && !contains(codes, *localCurrency)) {
            // A locale that uses SEK gives SEK, USD, GBP and so on, ten codes in all; one that
            // uses USD leaves the nine as they are.
            codes.insert(codes.begin(), *localCurrency);
        }
        // Each list sits behind its own pointer, so growth of the outer vector moves the pointers
        // and not the lists that callers refer to.
        lists.made.push_back(std::make_unique<const std::vector<std::string>>(std::move(codes)));
        lists.current = lists.made.back().get();
    }
    return *lists.current;
}

void KTCurrencyManager::resetDefaultFavouriteCurrencyCodesForTesting() {
    auto& lists = favouriteLists();
    std::lock_guard lock(lists.mutex);
    lists.current = nullptr;
}

bool KTCurrencyManager::isSupportedCurrencyCode(std::string_view code) {
    // The set holds views into the strings of supportedCurrencyCodes, so that vector must outlive
    // it. It does, because it is constructed first and therefore destroyed last.
    static const std::unordered_set<std::string_view> codes(supportedCurrencyCodes().begin(),
                                                            supportedCurrencyCodes().end());
    return codes.contains(code);
}

// Checks shape, not membership: "XXX" passes although the catalog lacks it, and "usd" does not.
// The digital list matters for a code of some other shape.
bool KTCurrencyManager::hasCurrencyCodeForm(std::string_view code) {
    if (code.size() == 3 &&
        std::all_of(code.begin(), code.end(), [](char c) { return c >= 'A' && c <= 'Z'; }))
        return true;
    return contains(supportedDigitalCurrencyCodes(), code);
}
