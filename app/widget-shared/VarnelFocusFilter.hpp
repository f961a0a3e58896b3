#pragma once
// The focus filter: while a chosen Focus is on, another theme and other input and output
// currencies. It only declares its parameters and how it shows in the Focus settings; `perform`
// stores nothing (the shell reads the current filter and copies it into the settings).
#include <optional>
#include <string>
#include <vector>

#include "app/widget-shared/AppIntentThemeMode.hpp"
#include "app/widget-shared/CurrencyEntity.hpp"

struct VarnelFocusFilter {
    AppIntentThemeMode themeMode = AppIntentThemeMode::varnelDefault;
    std::optional<CurrencyEntity> fromCurrency;
    std::optional<CurrencyEntity> toCurrency;

    struct DisplayRepresentation {
        std::string title;
        std::string subtitle;
    };

    // The parameters in the order the Focus settings list them.
    enum class Parameter { themeMode, fromCurrency, toCurrency };
    static const std::vector<Parameter>& parameters();
    // "themeMode", "fromCurrency", "toCurrency".
    static std::string name(Parameter parameter);
    // "Theme", "Convert From", "Convert To".
    static std::string title(Parameter parameter);

    // "Customize Varnel for Your Focus Mode".
    static std::string title();
    // Changes nothing.
    void perform() const {}
    // "Set Theme, From, and To" over "Dark, USD, and EUR": the labels and values of the set
    // parameters as lists of the current locale.
    DisplayRepresentation displayRepresentation() const;
};
