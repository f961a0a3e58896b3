#pragma once
// The currency catalog: one shared instance per process with the rate service and the supported
// currencies, lookups by code with a placeholder, and the type-level code lists and resource
// readers (details, locales, regions).
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "packages/rates/KTCurrency.hpp"
#include "packages/rates/KTCurrencyDetail.hpp"
#include "packages/rates/KTForexBundle.hpp"
#include "platform/foundation/Bundle.hpp"
#include "platform/foundation/Locale.hpp"
#include "platform/foundation/Shared.hpp"

class KTForex;

class KTCurrencyManager {
  public:
    // The one catalog of the process (Shared<KTCurrencyManager>), created on first use.
    static KTCurrencyManager& shared() { return foundation::Shared<KTCurrencyManager>::ref(); }

    // Takes the process's rate service, then the catalog of the package's bundle. That bundle's
    // currency list is read once per process: every catalog made this way shares the one reading.
    KTCurrencyManager();
    // Loads the catalog from the given bundle (tests and tools).
    explicit KTCurrencyManager(const foundation::Bundle& bundle);
    // Takes the given rate service first, then loads the catalog from the bundle.
    KTCurrencyManager(const foundation::Bundle& bundle, std::shared_ptr<KTForex> forex);
    virtual ~KTCurrencyManager() = default;

    // forex: the rate service of the process (KTForex::shared() for the shared catalog; none for a
    // catalog made from a bundle alone).
    const std::shared_ptr<KTForex>& forex() const { return forex_; }
    void setForex(std::shared_ptr<KTForex> forex) { forex_ = std::move(forex); }

    // Sorted by code; loaded once at creation.
    const std::vector<KTCurrency>& allSupportedCurrencyObjects() const {
        return allSupportedCurrencyObjects_;
    }
    void setAllSupportedCurrencyObjects(std::vector<KTCurrency> currencies) {
        allSupportedCurrencyObjects_ = std::move(currencies);
        reindex();
    }

    // A fresh copy of the currency list (the package's is read once per process, others at each
    // call); the instance is not changed.
    virtual std::vector<KTCurrency> getSupportedCurrencyObjects() const;
    // The first record with exactly this code, else the placeholder "NAN".
    virtual KTCurrency getCurrencyObject(std::string_view code) const;
    // One record per code, in order, with the placeholder for unknown codes.
    virtual std::vector<KTCurrency> getCurrencyObjects(const std::vector<std::string>& codes) const;

    // The record that stands for a code outside the catalog.
    static KTCurrency placeholderCurrency();

    // Type-level operations: each call reads the resources again. The overloads with a bundle read
    // that bundle in place of the package's own (tests and tools).
    static std::optional<KTCurrencyDetail> getCurrencyDetail(std::string_view code);
    static std::optional<KTCurrencyDetail> getCurrencyDetail(std::string_view code,
                                                             const foundation::Bundle& bundle);
    static std::vector<foundation::Locale> getCurrencyPreferredLocales(std::string_view currencyCode);
    static std::vector<foundation::Locale> getCurrencyPreferredLocales(std::string_view currencyCode,
                                                                       const foundation::Bundle& bundle);
    static foundation::Locale getCurrencyAutoLocale(std::string_view currencyCode, bool forceEnglishNative);
    static foundation::Locale getCurrencyAutoLocale(std::string_view currencyCode, bool forceEnglishNative,
                                                    const foundation::Bundle& bundle);
    static std::map<std::string, std::string> getPreferredRegionData();
    static std::map<std::string, std::string> getPreferredRegionData(const foundation::Bundle& bundle);
    static std::map<std::string, std::string> getRegionDataForCurrency(std::string_view currencyCode);
    static std::map<std::string, std::string> getRegionDataForCurrency(std::string_view currencyCode,
                                                                       const foundation::Bundle& bundle);

    // The currency list of a bundle: entries with every key, a supported code, sorted by code
    // (stable). Empty when the resource is missing or of another shape.
    static std::vector<KTCurrency> loadCurrencyData(const foundation::Bundle& bundle);
    // One detail resource. Codes outside supportedCurrencyCodes give no detail (and a console
    // line); a supported code whose file is missing stops the process.
    static std::optional<KTCurrencyDetail> loadCurrencyDetail(std::string_view fileName,
                                                              const foundation::Bundle& bundle);

    // The code lists, each made once per process.
    static const std::vector<std::string>& supportedCurrencyCodes();
    static const std::vector<std::string>& supportedDigitalCurrencyCodes();
    static const std::vector<std::string>& majorCurrencyCodes();
    // majorCurrencyCodes with the current locale's currency in front when it is not among them;
    // fixed at its first use in the process.
    static const std::vector<std::string>& defaultFavouriteCurrencyCodes();
    // For tests only: the next defaultFavouriteCurrencyCodes() is computed anew from the current
    // locale. References handed out earlier stay valid.
    static void resetDefaultFavouriteCurrencyCodesForTesting();

    static bool isSupportedCurrencyCode(std::string_view code);
    // Whether `code` looks like a code of the catalog: three capital letters, or one of the
    // digital codes it lists. Codes from outside (a rate service, a sync folder) that do not are
    // no currency at all.
    static bool hasCurrencyCodeForm(std::string_view code);

  private:
    std::shared_ptr<KTForex> forex_;
    foundation::Bundle bundle_;
    bool packageBundle_ = false;
    std::vector<KTCurrency> allSupportedCurrencyObjects_;
    // Where each code first appears in the list: looked up at every amount shown.
    std::unordered_map<std::string, std::size_t> codeIndex_;
    void reindex();
};
