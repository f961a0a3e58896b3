#pragma once
// Converting the input's value into the output currency: the user's custom rate for exactly the
// shown pair, else the latest downloaded rate; the transaction fee with its caption; the rounding
// formatter of the result label.
#include <optional>
#include <string>

#include "app/converter/ConverterResult.hpp"
#include "packages/rates/KTLatestExchangeData.hpp"

class UserDefaultsManager;

class CurrencyConversion {
  public:
    CurrencyConversion() = delete;

    enum class Outcome {
        converted,
        // The custom rate of the pair is 0: the shown result stays as it is.
        unchanged,
        // No rates, or none for a code of the pair: nothing can be shown.
        noRate,
    };
    struct Conversion {
        Outcome outcome = Outcome::noRate;
        std::optional<ConverterResult> result;
    };

    // The settings a conversion reads (read afresh for every conversion).
    struct Settings {
        bool showCustomRate = false;
        std::optional<std::string> customRateInputCurrencyCode;
        std::optional<std::string> customRateOutputCurrencyCode;
        double customRateValue = 0;
        bool showTaxValue = false;
        double taxValue = 0;
        bool isCurrencyRoundingEnabled = true;
        bool isCurrencySmartRoundingEnabled = true;

        static Settings read(const UserDefaultsManager& settings);
    };

    static Conversion convert(double input, const std::string& inputCurrencyCode,
                              const std::string& outputCurrencyCode, const Settings& settings,
                              const KTLatestExchangeData* latest);

    // "2.5%": at most five decimals, no grouping.
    static std::string feeRateText(double percent);
    // The fee as an amount of the currency without its sign.
    static std::string feeAmountText(double fee, const std::string& currencyCode);
};
