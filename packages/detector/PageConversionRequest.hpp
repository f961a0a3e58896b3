#pragma once
// The arguments of one page conversion (markup or text nodes).
#include <optional>
#include <string>

#include "platform/foundation/Locale.hpp"

struct PageConversionRequest {
    std::string forCurrencyCode;
    // The locale in which the page writes source amounts.
    foundation::Locale forCurrencyLocale;
    std::string toCurrencyCode;
    foundation::Locale toCurrencyLocale;
    // Whole units also for prices of 99 or less.
    bool rounding = false;
    // The target symbol without spaces around it.
    bool noSpaces = false;
    bool debugMode = false;
    std::optional<std::string> hostName;
};
