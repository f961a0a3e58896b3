/*
 * Works out a page's source currency and locale, keeps rates at hand and passes the page's content
 * to the currency detector. The constructor does the deciding in a fixed order: marker, source
 * currency, then the age of the rates, where a stale set starts a download without waiting.
 * convert and convertArray reuse these results, and both fail at once if the currency or its
 * locale is still open. Otherwise they call awaitRates, which blocks only while there are no rates
 * at all, and run the detector.
 */
#include "extensions/web-page/HTMLCurrencyConverter.hpp"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "extensions/web-page/SafariExtensionDefaultsManager.hpp"
#include "extensions/web-page/SiteKey.hpp"
#include "packages/rates/KTForex.hpp"
#include "platform/foundation/Date.hpp"
#include "platform/foundation/Files.hpp"
#include "platform/language/LanguageRecognizer.hpp"

namespace {

constexpr std::string_view kMarkerStart = "<!--Varnel: Converted To ";
constexpr std::string_view kMarkerEnd = " -->";

std::string lowercased(std::string text) {
    // The character goes through unsigned char because std::tolower is undefined for negative
    // values, which the bytes of non-ASCII text can be.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string trimmed(std::string_view text) {
    constexpr std::string_view space = " \t\n\r\v\f";
    const auto first = text.find_first_not_of(space);
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(space);
    return std::string(text.substr(first, last - first + 1));
}

// A locale with a currency, as the decision rules take it.
std::optional<std::pair<foundation::Locale, std::string>> localeWithCurrency(std::string_view identifier) {
    // "--" is the identifier of the "Auto" row in the region list, so it names no locale.
    if (identifier.empty() || identifier == "--") return std::nullopt;
    foundation::Locale locale(identifier);
    auto currency = locale.currencyCode();
    if (!currency) return std::nullopt;
    return std::make_pair(std::move(locale), std::move(*currency));
}

} // namespace

HTMLCurrencyConverter::HTMLCurrencyConverter(std::string_view hostname, std::string_view path,
                                             std::optional<std::string> websiteLang,
                                             std::string_view websiteDescription, std::string websiteBodyHTML,
                                             std::string toCurrencyCode)
    : currencyManager_(&KTCurrencyManager::shared()), websiteName_(siteKey(hostname, path)),
      websiteLang_(std::move(websiteLang)), websiteOriginalData_(std::move(websiteBodyHTML)),
      toCurrencyCode_(std::move(toCurrencyCode)) {
    websiteModifiedData_ = websiteOriginalData_;
    // Must run before decideSourceCurrency, which skips its guesses from the site and the language
    // when a marker has already given a code.
    checkMarker();
    decideSourceCurrency(websiteDescription);
    refreshRatesIfNeeded();
}

std::optional<std::string> HTMLCurrencyConverter::findConversionMarker(std::string_view markup) {
    // As "(?<=<!--Varnel: Converted To )(.*?)(?= -->)": the shortest text up to " -->" that
    // stays on its line; a start whose line ends first is skipped for the next one.
    std::size_t from = 0;
    while ((from = markup.find(kMarkerStart, from)) != std::string_view::npos) {
        const std::size_t textStart = from + kMarkerStart.size();
        const std::size_t end = markup.find(kMarkerEnd, textStart);
        const std::size_t lineEnd = markup.find_first_of("\n\r", textStart);
        // With "<!--Varnel: Converted To EUR -->" the end lies before any line break and "EUR" is
        // returned. If a line break comes first, the search resumes just after this start text, so
        // it moves forward each time and ends.
        if (end != std::string_view::npos && (lineEnd == std::string_view::npos || end <= lineEnd)) {
            return std::string(markup.substr(textStart, end - textStart));
        }
        from = textStart;
    }
    return std::nullopt;
}

void HTMLCurrencyConverter::checkMarker() {
    auto found = findConversionMarker(websiteOriginalData_);
    // A marker whose text is no supported currency is treated as if there were none: the markup
    // stays whole and the page counts as not converted.
    if (!found || !KTCurrencyManager::isSupportedCurrencyCode(trimmed(*found))) return;
    // Rebuilds the full marker so that each copy of it can be cut out: "a<!--Varnel: Converted To
    // EUR -->b" becomes "ab". The original markup is kept unchanged beside the result.
    const std::string marker = std::string(kMarkerStart) + *found + std::string(kMarkerEnd);
    std::string modified;
    modified.reserve(websiteOriginalData_.size());
    std::size_t at = 0;
    for (std::size_t next; (next = websiteOriginalData_.find(marker, at)) != std::string::npos;
         at = next + marker.size()) {
        modified.append(websiteOriginalData_, at, next - at);
    }
    modified.append(websiteOriginalData_, at);
    websiteModifiedData_ = std::move(modified);
    fromCurrencyCode_ = *found;
    websiteAlreadyConverted_ = true;
}

// Tries the sources from the most to the least specific. A usable region stored for the site wins,
// even over a marker's code. Without a stored region and a marker come the guesses from the site
// table and the page's language, and the input currency stored for the site is used when none of
// these has returned.
void HTMLCurrencyConverter::decideSourceCurrency(std::string_view websiteDescription) {
    const auto& defaults = SafariExtensionDefaultsManager::shared();
    const auto regions = defaults.websiteExtensionRegionIdentifier();
    const auto inputs = defaults.websiteExtensionInputCurrency();
    // These iterators point into the two local maps above, so the maps have to live as long as
    // they are used.
    const auto region = regions.find(websiteName_);
    const auto input = inputs.find(websiteName_);
    const bool hasRegion = region != regions.end();
    const bool hasInput = input != inputs.end();

    const auto autoLocale = [&](const std::string& code) {
        return KTCurrencyManager::getCurrencyAutoLocale(code, forcesEnglishNative(websiteDescription));
    };
    // Sets locale and code together or leaves both alone, and tells which, so the attempts below
    // can be chained until one succeeds.
    const auto take = [&](std::optional<std::pair<foundation::Locale, std::string>> found) {
        if (!found) return false;
        fromCurrencyLocale_ = std::move(found->first);
        fromCurrencyCode_ = std::move(found->second);
        return true;
    };

    if (hasRegion) {
        // A stored value without a currency, such as "--", falls through to the stored input
        // currency.
        if (take(localeWithCurrency(region->second))) return;
        if (hasInput) {
            fromCurrencyLocale_ = autoLocale(input->second);
            fromCurrencyCode_ = input->second;
        }
        return;
    }
    if (!fromCurrencyCode_) {
        if (auto listed = regionForWebsite(websiteName_);
            listed && take(localeWithCurrency(listed->identifier())))
            return;
        if (websiteLang_) {
            std::string tag = *websiteLang_;
            // Web pages write "de-DE" where locale identifiers have "de_DE".
            std::replace(tag.begin(), tag.end(), '-', '_');
            if (take(localeWithCurrency(tag))) return;
            if (tag.size() >= 2) {
                // Takes the last two letters as a region, so "de" gives "en_de" and matches
                // "en_DE" if the platform lists it. Both sides are lowercased because the page may
                // write its tag in any case.
                const std::string candidate = lowercased("en_" + tag.substr(tag.size() - 2));
                const auto& available = foundation::Locale::availableIdentifiers();
                const auto match =
                    std::find_if(available.begin(), available.end(),
                                 [&](const std::string& id) { return lowercased(id) == candidate; });
                if (match != available.end() && take(localeWithCurrency(*match))) return;
            }
            // Looks up the tag as the page gave it, not the copy with underscores: "ja" leads to
            // "en_JP".
            if (auto fixed = langRegionData_.find(*websiteLang_);
                fixed != langRegionData_.end() && take(localeWithCurrency(fixed->second)))
                return;
        }
    }
    // Also reached when a marker gave the code; a stored input currency then replaces that code
    // and supplies the locale.
    if (hasInput) {
        fromCurrencyLocale_ = autoLocale(input->second);
        fromCurrencyCode_ = input->second;
    }
}

bool HTMLCurrencyConverter::forcesEnglishNative(std::string_view websiteDescription) {
    const auto language = language::LanguageRecognizer::dominantLanguage(websiteDescription);
    return !language || *language == "en";
}

void HTMLCurrencyConverter::refreshRatesIfNeeded() {
    const std::shared_ptr<KTForex>& forex = currencyManager_->forex();
    if (!forex) return;
    const auto latest = forex->latestExchangeData();
    const double maximumAge = interval(SafariExtensionDefaultsManager::shared().updateFrequencySelected());
    const foundation::Date oldest = foundation::Date::now().addingTimeInterval(-maximumAge);
    // Rates without a download date count as stale, just like missing ones. With a frequency of
    // fifteen minutes at 12:00 the limit is 11:45: rates from 11:50 are kept, rates from 11:40
    // start a download.
    if (latest && latest->downloadedOn && *latest->downloadedOn > oldest) return;
    startedRateDownload_ = true;
    // The service keeps what it brings; only a conversion without any rates waits for it.
    auto answered = std::make_shared<std::promise<void>>();
    rateDownload_ = answered->get_future().share();
    forex->forceDownloadLatestExchangeData(
        [answered](const KTForex::LatestResult&) { answered->set_value(); });
}

void HTMLCurrencyConverter::awaitRates() {
    const std::shared_ptr<KTForex>& forex = currencyManager_->forex();
    // Rates of any age are enough to go on, so a page with stale rates does not wait for the
    // download.
    if (!forex || forex->latestExchangeData()) return;
    // The future is valid only if the constructor started a download, and waiting on an invalid
    // one is undefined. The outcome of the wait is ignored, since the next line checks for the
    // rates themselves.
    if (rateDownload_.valid()) rateDownload_.wait_for(std::chrono::duration<double>(kRateWaitSeconds));
    if (forex->latestExchangeData()) return;
    // No download answered with rates (no network, no access key): the rates the package ships.
    const auto resource =
        forex->services().backupResource ? forex->services().backupResource() : std::nullopt;
    const auto bytes = resource ? foundation::files::read(*resource)
                                : foundation::Result<std::string, std::error_code>::failure({});
    // A backup that is missing, unreadable or cannot be decoded is passed over silently, and the
    // conversion goes on without rates.
    if (!bytes) return;
    if (auto backup = KTLatestExchangeData::decode(bytes.value()))
        forex->setLatestExchangeData(backup.value());
}

void HTMLCurrencyConverter::convert(const std::optional<std::string>& hostName,
                                    const std::function<void(HTMLResult)>& completionHandler) {
    if (!fromCurrencyCode_ || !fromCurrencyLocale_) {
        completionHandler(HTMLResult::failure(KTCurrencyDetectorError::custom("Input Error")));
        return;
    }
    awaitRates();
    KTCurrencyDetector::convertCurrenciesInHTML(
        websiteModifiedData_, *fromCurrencyCode_, *fromCurrencyLocale_, toCurrencyCode_,
        foundation::Locale::current(), true, true, false, hostName, completionHandler);
}

void HTMLCurrencyConverter::convertArray(const std::vector<std::string>& websiteTextNodeArray,
                                         const std::optional<std::string>&,
                                         const std::function<void(ArrayResult)>& completionHandler) {
    if (!fromCurrencyCode_ || !fromCurrencyLocale_) {
        completionHandler(ArrayResult::failure(KTCurrencyDetectorError::custom("Input Error")));
        return;
    }
    // Comes after the check above, so a page without a source currency fails at once rather than
    // after a wait of up to 20 seconds.
    awaitRates();
    KTCurrencyDetector::convertCurrenciesInArray(
        websiteTextNodeArray, *fromCurrencyCode_, *fromCurrencyLocale_, toCurrencyCode_,
        foundation::Locale::current(), true, true, false, std::nullopt, completionHandler);
}

std::optional<foundation::Locale> HTMLCurrencyConverter::regionForWebsite(std::string_view siteName) {
    return regionForWebsite(siteName, foundation::Bundle::main());
}

std::optional<foundation::Locale> HTMLCurrencyConverter::regionForWebsite(std::string_view siteName,
                                                                          const foundation::Bundle& bundle) {
    const auto file = bundle.pathForResource("website_region", "json");
    if (!file) return std::nullopt;
    std::ifstream in(*file, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream contents;
    contents << in.rdbuf();
    // With exceptions turned off, a syntax error gives a discarded value, which the next line
    // turns into "no region".
    const nlohmann::json table = nlohmann::json::parse(contents.str(), nullptr, false);
    if (table.is_discarded() || !table.is_object()) return std::nullopt;
    for (const auto& [name, value] : table.items()) {
        // One value that is no string rejects the whole table, so the get at the end cannot meet
        // another type and throw.
        if (!value.is_string()) return std::nullopt;
    }
    std::string name(siteName);
    if (name.starts_with("www.")) name.erase(0, 4);
    std::vector<std::string> parts;
    std::stringstream split(name);
    for (std::string part; std::getline(split, part, '.');)
        parts.push_back(part);
    const std::string key = parts.size() >= 3 ? parts[parts.size() - 2] + "." + parts.back() : name;
    const auto entry = table.find(key);
    if (entry == table.end()) return std::nullopt;
    return foundation::Locale(entry->get<std::string>());
}
