/*
 * Turns one JSON message into changes to the stored settings, a description of a site, or a
 * converted page. beginRequest checks the host and command, then either handles the command itself
 * or passes it to siteInformation or convertCurrency; the settings commands end without a reply.
 * Settings are stored under a site key made from host and path, and a site's own entry wins over
 * the all-sites default or what the converter detects. The popup's manualConvert and the page's
 * later convertCurrency meet through a stored flag, which a conversion clears once it is allowed
 * to run.
 */
#include "extensions/web-page/SafariWebExtensionHandler.hpp"

#include <algorithm>

#include "extensions/web-page/HTMLCurrencyConverter.hpp"
#include "extensions/web-page/SafariExtensionDefaultsManager.hpp"
#include "extensions/web-page/SiteKey.hpp"
#include "packages/rates/KTCurrencyManager.hpp"
#include "platform/foundation/Locale.hpp"
#include "platform/foundation/StringFormat.hpp"
#include "platform/foundation/StringTable.hpp"

namespace {

using nlohmann::json;

// Points into the message instead of copying, so the result is good only while the message lives
// unchanged. A missing key and a value that is not a string both give null, which lets callers
// test once for either.
const std::string* text(const json& message, const char* key) {
    const auto found = message.find(key);
    return found != message.end() && found->is_string() ? found->get_ptr<const std::string*>() : nullptr;
}

// Accepts a real JSON Boolean only: the text "true" or the number 1 gives none, the same as a
// missing key.
std::optional<bool> boolean(const json& message, const char* key) {
    const auto found = message.find(key);
    if (found == message.end() || !found->is_boolean()) return std::nullopt;
    return found->get<bool>();
}

// Passes on a value of whatever type, for fields that the reply merely echoes.
json valueOrNull(const json& message, const char* key) {
    const auto found = message.find(key);
    return found != message.end() ? *found : json(nullptr);
}

bool isCatalogCode(const std::string& code) {
    return KTCurrencyManager::isSupportedCurrencyCode(code);
}

// "--" needs its own test because it stands for no region and is a valid choice for a site.
bool isRegionIdentifier(const std::string& identifier) {
    return identifier == "--" || foundation::Locale::isAvailableIdentifier(identifier);
}

std::string capitalizedText(std::string_view key) {
    return foundation::localizedCapitalized(foundation::T(key));
}

json regionRowsJSON(const std::vector<RegionRow>& rows) {
    json list = json::array();
    for (const RegionRow& row : rows)
        list.push_back(json::array({row[0], row[1], row[2], row[3]}));
    return list;
}

// The site of a settings command, when the path is there and the key is not too long.
std::optional<std::string> siteOf(const json& message, const std::string& host) {
    const std::string* path = text(message, "path");
    if (path == nullptr || path->size() > SafariWebExtensionHandler::kMaximumPathLength) return std::nullopt;
    std::string site = siteKey(host, *path);
    if (site.size() > kMaximumSiteKeyLength) return std::nullopt;
    return site;
}

} // namespace

// The checks on object, host and command come before any store is touched. An unknown command
// falls through to the end and gets no reply, just like a settings command that was carried out,
// so the sender can't tell the two apart from the answer.
std::optional<json> SafariWebExtensionHandler::beginRequest(const json& message) const {
    if (!message.is_object()) return std::nullopt;
    const std::string* host = text(message, "item");
    if (host == nullptr || host->empty() || host->size() > kMaximumHostLength) return std::nullopt;
    const std::string* command = text(message, "message");
    if (command == nullptr) return std::nullopt;
    auto& defaults = SafariExtensionDefaultsManager::shared();

    if (*command == "bgFetchWebsiteInfo") {
        // The path is optional for this command, so only its length is checked; the settings
        // commands go through siteOf, which requires it.
        if (const std::string* path = text(message, "path"); path && path->size() > kMaximumPathLength)
            return std::nullopt;
        return siteInformation(message, *host);
    }
    if (*command == "changeConvertFromCurrency") {
        const std::string* code = text(message, "convertFrom");
        const auto site = siteOf(message, *host);
        if (code == nullptr || !site || !isCatalogCode(*code)) return std::nullopt;
        saveInputCurrency(*site, *code);
        // A currency picked by hand no longer follows from a region, so the site's region goes
        // back to "--". This also moves the Auto row to the front of the recent regions.
        saveRegion(*site, "--");
        return std::nullopt;
    }
    if (*command == "changeConvertToCurrency") {
        const std::string* code = text(message, "convertTo");
        const auto site = siteOf(message, *host);
        if (code == nullptr || !site || !isCatalogCode(*code)) return std::nullopt;
        // The recent list is shared by source and target currencies, so a code chosen for either
        // side moves to its front.
        defaults.addRecentCurrency(*code);
        defaults.setSiteOutputCurrency(*site, *code);
        return std::nullopt;
    }
    if (*command == "changeWebRegion") {
        const std::string* identifier = text(message, "selectedLocaleIdentifier");
        const auto site = siteOf(message, *host);
        if (identifier == nullptr || !site || !isRegionIdentifier(*identifier)) return std::nullopt;
        saveRegion(*site, *identifier);
        // Choosing "--" leaves the site's stored input currency as it is. A real region brings its
        // currency along: ja_JP gives JPY, stored as the input currency if the catalog has it. If
        // the catalog lacks the currency, the region is saved and the input currency stays
        // unchanged.
        if (*identifier != "--") {
            if (auto currency = foundation::Locale(*identifier).currencyCode();
                currency && isCatalogCode(*currency))
                saveInputCurrency(*site, *currency);
        }
        return std::nullopt;
    }
    if (*command == "manualConvert") {
        // Permission for a conversion that arrives in a later message; it stays set until
        // convertCurrency gets past its checks.
        defaults.setManualConvertTempValue(true);
        return std::nullopt;
    }
    if (*command == "revertConversion") {
        // Stores an explicit false rather than removing the entry, so the site stays unconverted
        // even while the all-sites default is on.
        if (const auto site = siteOf(message, *host)) defaults.setSiteAutoConvert(*site, false);
        return std::nullopt;
    }
    if (*command == "changeAutoConvert") {
        const auto value = boolean(message, "autoConvert");
        const auto site = siteOf(message, *host);
        if (value && site) defaults.setSiteAutoConvert(*site, *value);
        return std::nullopt;
    }
    // Needs no path, as it concerns no single site. Sites with an entry of their own keep
    // following that entry.
    if (*command == "changeAutoConvertAll") {
        if (const auto value = boolean(message, "autoConvertAll"))
            defaults.setDefaultWebAutoConvertValue(*value);
        return std::nullopt;
    }
    if (*command == "convertCurrency") return convertCurrency(message, *host);
    return std::nullopt;
}

// Gathers what the popup shows and changes no setting. For region, source and target currency and
// automatic conversion alike, the site's stored entry is looked up first and a detected value or a
// general default fills the gap.
json SafariWebExtensionHandler::siteInformation(const json& message, const std::string& host) const {
    const auto& defaults = SafariExtensionDefaultsManager::shared();
    const std::string* path = text(message, "path");
    const std::string* lang = text(message, "lang");
    const std::string* desc = text(message, "desc");
    const std::string* body = text(message, "body");
    std::vector<std::string> allCurrency = KTCurrencyManager::supportedCurrencyCodes();
    std::sort(allCurrency.begin(), allCurrency.end());

    // Used here for what it detects: the site name, the source locale and currency, and whether
    // the page was converted already. No conversion is run.
    const HTMLCurrencyConverter converter(
        host, path ? *path : std::string(), lang ? std::optional<std::string>(*lang) : std::nullopt,
        desc ? *desc : std::string(), body ? *body : std::string("Empty"), "");
    // The lookups below use this name, so they find an entry only if it equals the key under which
    // siteOf let the settings commands store it.
    const std::string& site = converter.websiteName();

    std::optional<std::string> region;
    const auto regions = defaults.websiteExtensionRegionIdentifier();
    // A stored "--" counts as an answer too: it keeps the detected locale from being used, and the
    // selection below ends as "--".
    if (auto stored = regions.find(site); stored != regions.end())
        region = stored->second;
    else if (converter.fromCurrencyLocale())
        region = converter.fromCurrencyLocale()->identifier();
    if (region) {
        // Rewrites the short Chinese identifier to the form with a script, since the row search
        // below needs an exact match. "zh_CN" becomes "zh_Hans_CN", which is 10 characters long,
        // so the search resumes just behind the inserted text.
        for (std::size_t at = 0; (at = region->find("zh_CN", at)) != std::string::npos; at += 10)
            region->replace(at, 5, "zh_Hans_CN");
    }
    const std::vector<RegionRow> allRegions = regionList(KTCurrencyManager::getPreferredRegionData());
    std::string selected = "--";
    // The selection must be one of the rows sent as allRegion; an identifier that is valid but has
    // no row is shown as "--".
    if (region && foundation::Locale::isAvailableIdentifier(*region) &&
        std::any_of(allRegions.begin(), allRegions.end(),
                    [&](const RegionRow& row) { return row[kRegionRowIdentifier] == *region; }))
        selected = *region;

    std::vector<std::string> favourites = defaults.recentCurrencies();
    std::string from = "--";
    const auto inputs = defaults.websiteExtensionInputCurrency();
    if (auto stored = inputs.find(site); stored != inputs.end())
        from = stored->second;
    else if (converter.fromCurrencyCode())
        from = *converter.fromCurrencyCode();
    // Puts the placeholder in the list, so that the value sent as convertFrom can be found among
    // the choices when no source currency is known.
    if (from == "--") favourites.insert(favourites.begin(), "--");

    const auto outputs = defaults.websiteExtensionOutputCurrency();
    const auto output = outputs.find(site);
    const std::string to = output != outputs.end() ? output->second : defaults.outputCurrencyCode();
    const auto autoConverts = defaults.websiteExtensionAutoConvert();
    const auto autoConvert = autoConverts.find(site);

    json reply = json::object();
    reply["extensionMessage"] = "bgFetchWebsiteInfo";
    reply["image"] = valueOrNull(message, "image");
    reply["hostname"] = host;
    reply["websitename"] = site;
    reply["path"] = path ? json(*path) : json(nullptr);
    reply["url"] = valueOrNull(message, "url");
    reply["lang"] = valueOrNull(message, "lang");
    reply["selectedLocaleIdentifier"] = selected;
    reply["convertFrom"] = from;
    reply["convertTo"] = to;
    // The value in force for this site, next to the plain default in the following field. A site
    // that stored false while the default is true gets autoConvert false and autoConvertAllurl
    // true.
    reply["autoConvert"] =
        autoConvert != autoConverts.end() ? autoConvert->second : defaults.defaultWebAutoConvertValue();
    reply["autoConvertAllurl"] = defaults.defaultWebAutoConvertValue();
    reply["recentRegions"] = regionRowsJSON(defaults.recentRegions());
    reply["allRegion"] = regionRowsJSON(allRegions);
    reply["favCurrency"] = favourites;
    reply["allCurrency"] = allCurrency;
    reply["isAlreadyConverted"] = converter.websiteAlreadyConverted();
    reply["loading_locale"] = capitalizedText("Loading ...");
    reply["region_locale"] = capitalizedText("Website Country / Currency");
    reply["convert_from_locale"] = capitalizedText("Convert From");
    reply["convert_to_locale"] = capitalizedText("Convert To");
    reply["auto_current_locale"] = capitalizedText("Auto Convert");
    reply["auto_all_locale"] = capitalizedText("Auto Convert for All Websites");
    reply["problem_loacle"] = capitalizedText("Report a Problem");
    reply["convert_locale"] = capitalizedText("Convert");
    reply["revert_locale"] = capitalizedText("Revert");
    reply["already_locale"] = capitalizedText("Already Converted");
    // Not passed through capitalizedText, so the text keeps the letter case of the string table.
    reply["privacy_locale"] = foundation::T("Privacy Text");
    reply["unspecified_locale"] = capitalizedText("Unspecified");
    reply["auto_locale"] = capitalizedText("Auto");
    reply["try_locale"] = capitalizedText("Try");
    return reply;
}

// Runs in three stages: read the message, decide whether converting is allowed and useful, then
// convert as markup or as text nodes. A refusal at the first two stages leaves the stores as they
// were.
std::optional<json> SafariWebExtensionHandler::convertCurrency(const json& message,
                                                               const std::string& host) const {
    auto& defaults = SafariExtensionDefaultsManager::shared();
    const std::string* body = text(message, "body");
    const auto site = siteOf(message, host);
    // The body is required in both modes, because the converter is built from it even when only
    // text nodes are converted.
    if (body == nullptr || !site) return std::nullopt;
    const std::string* desc = text(message, "desc");
    const std::string* lang = text(message, "lang");
    // Text nodes unless the page asks for markup with a real Boolean: written back with
    // textContent, converted text can never become markup in the page.
    const bool heavyMode = boolean(message, "heavyMode").value_or(false);
    const bool repeatMode = boolean(message, "repeatMode").value_or(false);
    std::vector<std::string> nodes;
    if (!heavyMode) {
        if (const auto found = message.find("arrayData"); found != message.end() && found->is_array()) {
            nodes.reserve(found->size());
            for (const json& node : *found)
                nodes.push_back(node.is_string() ? node.get<std::string>() : std::string());
        }
    }

    const auto outputs = defaults.websiteExtensionOutputCurrency();
    const auto output = outputs.find(*site);
    const std::string to = output != outputs.end() ? output->second : defaults.outputCurrencyCode();
    // The path can be dereferenced without a test: siteOf gave a site, which it does only when the
    // path is present and is a string.
    HTMLCurrencyConverter converter(host, *text(message, "path"),
                                    lang ? std::optional<std::string>(*lang) : std::nullopt,
                                    desc ? *desc : std::string(), *body, to);
    const auto autoConverts = defaults.websiteExtensionAutoConvert();
    const auto stored = autoConverts.find(converter.websiteName());
    const bool automatic =
        stored != autoConverts.end() ? stored->second : defaults.defaultWebAutoConvertValue();

    // Any one of three is enough: the one-shot permission, a repeat request from the page, or
    // automatic conversion for the site.
    const bool allowed = defaults.manualConvertTempValue() || repeatMode || automatic;
    if (!allowed || !converter.fromCurrencyCode() || *converter.fromCurrencyCode() == to) return std::nullopt;
    // Cleared after the checks, so a request refused above leaves the permission for the next one.
    // Cleared before converting, so a conversion that fails has still used it up.
    defaults.setManualConvertTempValue(false);

    // The callbacks fill this by reference and it is returned right after, so convert and
    // convertArray must call back before they return; a later call would write to a local that is
    // gone.
    std::optional<json> reply;
    // The modes differ on failure: markup mode answers with the unchanged body, text mode gives no
    // reply. In both, a detected locale is saved as the site's region only after success,
    // replacing the region stored before.
    if (heavyMode) {
        converter.convert(converter.websiteName(), [&](HTMLCurrencyConverter::HTMLResult result) {
            reply = json::object();
            if (result.isSuccess()) {
                (*reply)["body"] = result.value();
                if (converter.fromCurrencyLocale())
                    saveRegion(converter.websiteName(), converter.fromCurrencyLocale()->identifier());
            } else {
                (*reply)["body"] = *body;
            }
        });
    } else {
        converter.convertArray(
            nodes, converter.websiteName(), [&](HTMLCurrencyConverter::ArrayResult result) {
                if (!result.isSuccess()) return;
                reply = json::object();
                (*reply)["convertedArrayData"] = result.value();
                (*reply)["toCurrencyCode"] = converter.toCurrencyCode();
                if (converter.fromCurrencyLocale())
                    saveRegion(converter.websiteName(), converter.fromCurrencyLocale()->identifier());
            });
    }
    return reply;
}

// Checks nothing itself: the code has to be in the catalog already, as both callers make sure.
void SafariWebExtensionHandler::saveInputCurrency(const std::string& site, const std::string& code) const {
    auto& defaults = SafariExtensionDefaultsManager::shared();
    defaults.addRecentCurrency(code);
    defaults.setSiteInputCurrency(site, code);
}

// Stores the identifier for the site even when no region row has it; in that case just the recent
// list stays unchanged.
void SafariWebExtensionHandler::saveRegion(const std::string& site, const std::string& identifier) const {
    SafariExtensionDefaultsManager::shared().setSiteRegionIdentifier(site, identifier);
    addRecentRegion(identifier);
}

// Looks up the full row because the recent list stores name and currency along with the
// identifier. The table gives one row per region, so if the US row was made from en_US, es_US
// finds none and nothing is added.
void SafariWebExtensionHandler::addRecentRegion(const std::string& identifier) const {
    const std::vector<RegionRow> rows = regionList(KTCurrencyManager::getPreferredRegionData());
    const auto row = std::find_if(rows.begin(), rows.end(),
                                  [&](const RegionRow& r) { return r[kRegionRowIdentifier] == identifier; });
    if (row != rows.end()) SafariExtensionDefaultsManager::shared().addRecentRegion(*row);
}
