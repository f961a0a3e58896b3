#pragma once
// The extension's settings: per-site regions, currencies and automatic conversion, the default for
// all sites, the one-shot permission to convert and the recent lists. Everything lives in the
// app-group suite (read afresh at every access); stamped writes are copied to this program's
// standard store with the date in useDefaultsSyncKey. Safe from any thread (the stores are).
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "extensions/web-page/ExtensionUpdateFrequency.hpp"
#include "extensions/web-page/RegionRow.hpp"
#include "platform/foundation/Defaults.hpp"
#include "platform/foundation/Shared.hpp"

class SafariExtensionDefaultsManager {
  public:
    // The per-site dictionaries keep this many sites; the site used longest ago goes first.
    static constexpr std::size_t kMaximumSites = 300;
    static constexpr std::size_t kMaximumRecentCurrencies = 9;
    static constexpr std::size_t kMaximumRecentRegions = 7;

    SafariExtensionDefaultsManager(std::shared_ptr<foundation::Defaults> group,
                                   std::shared_ptr<foundation::Defaults> standard);

    // Over the app-group suite and this program's standard store, made on first use.
    static SafariExtensionDefaultsManager& shared() {
        return foundation::Shared<SafariExtensionDefaultsManager>::ref();
    }
    static std::shared_ptr<SafariExtensionDefaultsManager> makeShared();

    // The standard store's name when it holds one, else the suite's; an unknown name or none gives
    // the app's default (twoHour).
    ExtensionUpdateFrequency updateFrequencySelected() const;
    std::string outputCurrencyCode() const;
    std::vector<std::string> favouriteCurrencies() const;
    std::vector<std::string> recentCurrencies() const;
    std::vector<RegionRow> recentRegions() const;

    bool defaultWebAutoConvertValue() const;
    void setDefaultWebAutoConvertValue(bool value);
    bool manualConvertTempValue() const;
    void setManualConvertTempValue(bool value); // suite only, no stamp

    // A dictionary with one value of another type reads as empty.
    std::map<std::string, std::string> websiteExtensionRegionIdentifier() const;
    std::map<std::string, std::string> websiteExtensionInputCurrency() const;
    std::map<std::string, std::string> websiteExtensionOutputCurrency() const;
    std::map<std::string, bool> websiteExtensionAutoConvert() const;
    void setWebsiteExtensionRegionIdentifier(const std::map<std::string, std::string>& value);
    void setWebsiteExtensionInputCurrency(const std::map<std::string, std::string>& value);
    void setWebsiteExtensionOutputCurrency(const std::map<std::string, std::string>& value);
    void setWebsiteExtensionAutoConvert(const std::map<std::string, bool>& value);

    // One site's entry in one dictionary (stamped); the site becomes the newest, and sites past
    // kMaximumSites leave every per-site dictionary.
    void setSiteRegionIdentifier(const std::string& site, const std::string& identifier);
    void setSiteInputCurrency(const std::string& site, const std::string& code);
    void setSiteOutputCurrency(const std::string& site, const std::string& code);
    void setSiteAutoConvert(const std::string& site, bool value);

    // Move-to-front list writers (suite only, no stamp).
    void addRecentCurrency(const std::string& code);
    void addRecentRegion(const RegionRow& row);

    foundation::Defaults& group() const { return *group_; }
    foundation::Defaults& standard() const { return *standard_; }

  private:
    using Self = SafariExtensionDefaultsManager;
    template <class Map, class Value>
    void setSiteEntry(const std::string& site, Map (Self::*read)() const, void (Self::*write)(const Map&),
                      const Value& value);
    void stampedWrite(const foundation::PropertyValue& value, std::string_view key);
    std::map<std::string, std::string> stringDictionary(std::string_view key) const;
    void setStringDictionary(const std::map<std::string, std::string>& value, std::string_view key);
    // Moves the site to the front of the site list; answers the sites that fell out.
    std::vector<std::string> touchSite(const std::string& site);
    void forgetSites(const std::vector<std::string>& sites);

    std::shared_ptr<foundation::Defaults> group_;
    std::shared_ptr<foundation::Defaults> standard_;
};
