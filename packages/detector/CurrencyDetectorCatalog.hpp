#pragma once
// What the detector asks of the currency catalog, the rate service and the settings, in one
// place. The process's instance reads the shared catalog and rate service; tests install a
// catalog of their own with foundation::Shared<CurrencyDetectorCatalog>::Override.
//
// Thread-safe: the detector runs on its callers' threads.
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "packages/rates/KTCurrencyDetail.hpp"
#include "platform/foundation/Locale.hpp"
#include "platform/foundation/Shared.hpp"

class CurrencyDetectorCatalog {
  public:
    static CurrencyDetectorCatalog& shared() { return foundation::Shared<CurrencyDetectorCatalog>::ref(); }
    virtual ~CurrencyDetectorCatalog() = default;

    // The currency's detail resource; none for a code outside the catalog. Resources never change
    // while the process runs, so each is read once.
    virtual std::optional<KTCurrencyDetail> currencyDetail(std::string_view code) const;
    // The display symbol of the catalog's currency (empty for a code outside the catalog).
    virtual std::string currencySymbol(std::string_view code) const;
    // The locale in which amounts of the currency are read, with English forced for the region.
    virtual foundation::Locale autoLocale(std::string_view code) const;
    // Units of `to` per unit of `from` at the latest rates, read once; none without rates.
    virtual std::optional<double> exchangeRate(std::string_view from, std::string_view to) const;
    // A code the catalog supports (three upper-case letters from the catalog's list).
    virtual bool isSupportedCurrencyCode(std::string_view code) const;
    // The host of the one web shop whose price markup has an alternative of its own: the
    // VARNEL_SHOP_HOST setting, empty when unset.
    virtual std::string shopHost() const;

  private:
    mutable std::mutex mutex_;
    mutable std::map<std::string, KTCurrencyDetail, std::less<>> details_;
};
