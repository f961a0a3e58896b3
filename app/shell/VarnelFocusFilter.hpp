#pragma once
// The app's focus filter as the desktop's focus mode sets it: a theme and, optionally, the pair of
// currencies to show while the focus is on.
#include <optional>
#include <string>

enum class AppIntentThemeMode { varnelDefault, dark, light };

struct CurrencyEntity {
    std::string code;
    bool operator==(const CurrencyEntity&) const = default;
};

struct VarnelFocusFilter {
    AppIntentThemeMode themeMode = AppIntentThemeMode::varnelDefault;
    std::optional<CurrencyEntity> fromCurrency;
    std::optional<CurrencyEntity> toCurrency;
    bool operator==(const VarnelFocusFilter&) const = default;
};
