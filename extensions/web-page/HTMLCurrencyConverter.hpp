#pragma once
// One web page during one request of the browser extension: decides on creation which currency
// the page is priced in and in which locale its amounts are written, notices the conversion marker
// of a page converted before, and starts a download of the latest rates when the cached ones are
// stale. Its conversions hand the markup, or the page's text nodes, to the currency detector.
// Stale rates convert at once; with none at all (a fresh profile) a conversion first waits for
// that download, at most kRateWaitSeconds, and converts with the bundled backup rates when it
// brought none.
//
// Used on one thread; both conversions complete before they return. The rate download runs on the
// URL session's worker and touches nothing of the converter.
#include <functional>
#include <future>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "packages/detector/KTCurrencyDetector.hpp"
#include "packages/rates/KTCurrencyManager.hpp"
#include "platform/foundation/Bundle.hpp"
#include "platform/foundation/Locale.hpp"

class SafariExtensionDefaultsManager;

class HTMLCurrencyConverter {
  public:
    using HTMLResult = KTCurrencyDetector::HTMLResult;
    using ArrayResult = KTCurrencyDetector::ArrayResult;

    // Reads the per-site settings of SafariExtensionDefaultsManager::shared().
    HTMLCurrencyConverter(std::string_view hostname, std::string_view path,
                          std::optional<std::string> websiteLang, std::string_view websiteDescription,
                          std::string websiteBodyHTML, std::string toCurrencyCode);

    KTCurrencyManager& currencyManager() const { return *currencyManager_; }
    const std::string& websiteName() const { return websiteName_; }
    const std::optional<std::string>& websiteLang() const { return websiteLang_; }
    const std::string& websiteOriginalData() const { return websiteOriginalData_; }
    const std::string& websiteModifiedData() const { return websiteModifiedData_; }
    bool websiteAlreadyConverted() const { return websiteAlreadyConverted_; }
    const std::optional<foundation::Locale>& fromCurrencyLocale() const { return fromCurrencyLocale_; }
    const std::optional<std::string>& fromCurrencyCode() const { return fromCurrencyCode_; }
    const std::string& toCurrencyCode() const { return toCurrencyCode_; }
    // Whether creating the converter started a download of the latest rates.
    bool startedRateDownload() const { return startedRateDownload_; }
    // The longest a conversion waits for rates on a profile that has none.
    static constexpr double kRateWaitSeconds = 20;

    // Without a source currency or locale: custom("Input Error"). Markup is written escaped by the
    // detector; the result carries the conversion marker.
    void convert(const std::optional<std::string>& hostName,
                 const std::function<void(HTMLResult)>& completionHandler);
    void convertArray(const std::vector<std::string>& websiteTextNodeArray,
                      const std::optional<std::string>& hostName,
                      const std::function<void(ArrayResult)>& completionHandler);

    // The locale that website_region.json (main bundle, or the given one) names for the site.
    static std::optional<foundation::Locale> regionForWebsite(std::string_view siteName);
    static std::optional<foundation::Locale> regionForWebsite(std::string_view siteName,
                                                              const foundation::Bundle& bundle);

    // Whether the automatic locale of a stored currency forces English: the description's
    // dominant language is English or cannot be told.
    static bool forcesEnglishNative(std::string_view websiteDescription);

    // The code between the marker's text and " -->" on one line, the first such in the markup.
    static std::optional<std::string> findConversionMarker(std::string_view markup);

  private:
    void checkMarker();
    void decideSourceCurrency(std::string_view websiteDescription);
    void refreshRatesIfNeeded();
    // Rates in memory to convert with: those there, else the download's, else the backup's.
    void awaitRates();

    KTCurrencyManager* currencyManager_;
    std::string websiteName_;
    std::optional<std::string> websiteLang_;
    std::string websiteOriginalData_;
    std::string websiteModifiedData_;
    bool websiteAlreadyConverted_ = false;
    std::optional<foundation::Locale> fromCurrencyLocale_;
    std::optional<std::string> fromCurrencyCode_;
    std::string toCurrencyCode_;
    bool startedRateDownload_ = false;
    // Ready once the download started on creation has answered.
    std::shared_future<void> rateDownload_;
    const std::map<std::string, std::string> langRegionData_{{"ja", "en_JP"}};
};
