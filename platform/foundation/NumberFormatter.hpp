#pragma once
// The platform's number formatter over ICU's DecimalFormat, with its (10.4) behaviour: a style
// sets default digits, a currency code sets the currency's own fraction digits in currency style,
// the currency sign and separators can be overridden, and fraction or significant digits and the
// rounding mode are explicit. The formatter keeps the locale current at its creation unless set.
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/Locale.hpp"

namespace foundation {

class NumberFormatter {
  public:
    enum class Style { none, decimal, currency, percent };
    enum class RoundingMode { ceiling, floor, down, up, halfEven, halfDown, halfUp };

    NumberFormatter();
    NumberFormatter(const NumberFormatter&);
    NumberFormatter& operator=(const NumberFormatter&);
    ~NumberFormatter();

    Style numberStyle() const { return c_.style; }
    // Resets the digits to the style's defaults (currency: the currency's own fraction digits).
    void setNumberStyle(Style style);
    const Locale& locale() const { return c_.locale; }
    void setLocale(const Locale& locale);

    // The ISO code; the locale's currency until set.
    std::string currencyCode() const;
    // In currency style, also sets the fraction digits to the currency's own.
    void setCurrencyCode(std::string code);
    // The sign shown for the currency: the override, else the locale's sign for the code.
    std::string currencySymbol() const;
    void setCurrencySymbol(std::string symbol);

    int minimumFractionDigits() const { return c_.minFraction; }
    int maximumFractionDigits() const { return c_.maxFraction; }
    // Raising the minimum above the maximum raises the maximum, and the other way round.
    void setMinimumFractionDigits(int digits);
    void setMaximumFractionDigits(int digits);
    bool usesSignificantDigits() const { return c_.usesSignificant; }
    void setUsesSignificantDigits(bool uses);
    int minimumSignificantDigits() const { return c_.minSignificant; }
    int maximumSignificantDigits() const { return c_.maxSignificant; }
    void setMinimumSignificantDigits(int digits);
    void setMaximumSignificantDigits(int digits);
    RoundingMode roundingMode() const { return c_.rounding; }
    void setRoundingMode(RoundingMode mode);
    bool usesGroupingSeparator() const { return c_.grouping; }
    void setUsesGroupingSeparator(bool uses);

    // The separators in use: the override, else the locale's. Setting one applies to amounts of
    // every style (the decimal and the monetary separator alike).
    std::string decimalSeparator() const;
    void setDecimalSeparator(std::string separator);
    std::string groupingSeparator() const;
    void setGroupingSeparator(std::string separator);

    // The text of a number; none when ICU cannot format it.
    std::optional<std::string> string(double number) const;
    // The number a whole text spells in this format; none otherwise.
    std::optional<double> number(std::string_view text) const;

    // The default fraction digits of a currency (2 for most, 0 for JPY, 3 for BHD).
    static int defaultFractionDigits(std::string_view currencyCode);

    // The built ICU format (internal; shared between formatters of one configuration).
    struct Built;

  private:
    std::shared_ptr<const Built> built() const;
    void changed();
    std::string key() const;

    struct Config {
        explicit Config(Locale l) : locale(std::move(l)) {}
        Locale locale;
        Style style = Style::none;
        std::optional<std::string> currencyCode;
        std::optional<std::string> currencySymbol;
        std::optional<std::string> decimalSeparator;
        std::optional<std::string> groupingSeparator;
        int minFraction = 0;
        int maxFraction = 0;
        bool usesSignificant = false;
        int minSignificant = 1;
        int maxSignificant = 6;
        RoundingMode rounding = RoundingMode::halfEven;
        bool grouping = false;
    };
    Config c_;
    // Formatting from several threads at once is allowed: the built format is swapped under a lock.
    mutable std::mutex builtLock_;
    mutable std::shared_ptr<const Built> built_;
};

} // namespace foundation
