#pragma once
// The board of rates without views: the base currency, one row per favourite other than the base,
// what one unit of each costs in the base, and the age of the rates.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "packages/rates/KTCurrency.hpp"

class KTForex;
class KTCurrencyManager;

class ExchangeBoard {
  public:
    // Over a catalog and a rate service that outlive the board (the shared ones in the app).
    ExchangeBoard(const KTCurrencyManager& catalog, std::shared_ptr<KTForex> forex);

    // Reads the base and the favourites again (reloadBoard without the table).
    void reload();

    const std::string& selectedBaseCurrency() const { return selectedBaseCurrency_; }
    const KTCurrency& baseCurrencyObject() const { return baseCurrencyObject_; }
    const std::vector<std::string>& tableDataArray() const { return tableDataArray_; }
    const std::string& selectedDenomination() const { return selectedDenomination_; }
    const std::shared_ptr<KTForex>& forex() const { return forex_; }

    // The price of one unit of the row's currency in the base, without a symbol; "N/A" without a
    // rate.
    std::string valueText(const std::string& code) const;
    // "Just now" or how long ago the rates were downloaded; empty without rates or a date.
    std::string ageText() const;

    // The setting from the app-group suite, else the first default favourite.
    static std::string storedBaseCurrency();

  private:
    const KTCurrencyManager& catalog_;
    std::shared_ptr<KTForex> forex_;
    std::string selectedBaseCurrency_;
    KTCurrency baseCurrencyObject_;
    std::vector<std::string> tableDataArray_;
    std::string selectedDenomination_ = "1";
};
