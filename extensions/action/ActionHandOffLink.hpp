#pragma once
// The link that opens the app on a conversion: varnel://convert?inputCurrency=…&outputCurrency=…
// &inputNumber=…, or the bare varnel:// that only opens the app.
#include <optional>
#include <string>

class ActionHandOffLink {
  public:
    ActionHandOffLink() = delete;

    static constexpr const char* bareLink = "varnel://";

    // The bare link without a number (nothing selected, or an amount without a number) or
    // without an input currency.
    static std::string make(const std::optional<std::string>& inputCurrency,
                            const std::string& outputCurrency, std::optional<double> number);
    // The shortest decimal text that reads back as the same value, never in exponent form and
    // without a trailing ".0" (12 → "12", 1e16 → "10000000000000000"); none for NaN or infinity.
    static std::optional<std::string> numberText(double number);
    // A query value with everything but unreserved characters percent-encoded, so a value cannot
    // add or end a query item.
    static std::string encodeQueryValue(const std::string& value);
};
