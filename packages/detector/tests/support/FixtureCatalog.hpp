#pragma once
// A small catalog for the detector's tests: a few currencies with the symbols the cases need,
// rates set per pair, and a shop host. Installed as the shared catalog while a DetectorTest runs.
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "packages/detector/CurrencyDetectorCatalog.hpp"

class FixtureCatalog : public CurrencyDetectorCatalog {
  public:
    FixtureCatalog();

    std::optional<KTCurrencyDetail> currencyDetail(std::string_view code) const override;
    std::string currencySymbol(std::string_view code) const override;
    foundation::Locale autoLocale(std::string_view code) const override;
    std::optional<double> exchangeRate(std::string_view from, std::string_view to) const override;
    bool isSupportedCurrencyCode(std::string_view code) const override;
    std::string shopHost() const override { return shopHost_; }

    // Adds or replaces a currency: its symbols, display symbol and the locale it is read in.
    void addCurrency(const std::string& code, std::string pref, std::string official,
                     std::vector<std::string> variation, std::string symbol, std::string locale);
    void setRate(const std::string& from, const std::string& to, double rate);
    // No latest rates at all.
    void clearRates() { rates_.reset(); }
    void setShopHost(std::string host) { shopHost_ = std::move(host); }

  private:
    struct Currency {
        KTCurrencyDetail detail;
        std::string symbol;
        std::string locale;
    };
    std::map<std::string, Currency, std::less<>> currencies_;
    std::optional<std::map<std::pair<std::string, std::string>, double>> rates_{std::in_place};
    std::string shopHost_;
};
