#pragma once
// Locales through ICU: identifiers, language/region/currency, display names, the current locale.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <unicode/locid.h>

namespace foundation {

class Locale {
  public:
    // Accepts ICU/POSIX forms ("de_CH", "de-CH", "de_CH.UTF-8"); keeps the canonical ICU identifier.
    explicit Locale(std::string_view identifier);

    const std::string& identifier() const { return identifier_; }
    std::optional<std::string> languageCode() const;
    std::optional<std::string> scriptCode() const;
    std::optional<std::string> regionCode() const;
    // The currency of the locale's region (none for a locale without region, as "de").
    std::optional<std::string> currencyCode() const;
    // The region's display name in this locale, none when ICU cannot name it.
    std::optional<std::string> localizedStringForRegionCode(std::string_view regionCode) const;
    std::optional<std::string> localizedStringForLanguageCode(std::string_view languageCode) const;
    std::optional<std::string> localizedStringForCurrencyCode(std::string_view currencyCode) const;
    // The decimal and grouping separators of the locale's numbers.
    std::string decimalSeparator() const;
    std::string groupingSeparator() const;

    const icu::Locale& icu() const { return icu_; }

    bool operator==(const Locale& other) const { return identifier_ == other.identifier_; }

    // The user's locale: the one set for tests, else LC_ALL, LC_MONETARY... LANG of the environment.
    static Locale current();
    // Pins the current locale (tests); std::nullopt returns to the environment's.
    static void setCurrent(std::optional<Locale> locale);

    // ICU's identifiers plus "en_" + every ISO region whose currency ICU resolves (sorted, unique).
    static const std::vector<std::string>& availableIdentifiers();
    static bool isAvailableIdentifier(std::string_view identifier);
    // ISO 3166 region codes that ICU knows.
    static const std::vector<std::string>& isoRegionCodes();

  private:
    std::string identifier_;
    icu::Locale icu_;
};

} // namespace foundation
