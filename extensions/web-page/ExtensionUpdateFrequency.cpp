/*
 * Turns the stored name of an update frequency into its enumerator and that into seconds, with
 * which the page converter judges the age of its rates.
 */
#include "extensions/web-page/ExtensionUpdateFrequency.hpp"

std::optional<ExtensionUpdateFrequency> extensionUpdateFrequencyFromRawValue(std::string_view rawValue) {
    using F = ExtensionUpdateFrequency;
    // Case counts: "OneHour" gives none, and the caller picks the fallback.
    if (rawValue == "fiveMinutes") return F::fiveMinutes;
    if (rawValue == "fifteenMinutes") return F::fifteenMinutes;
    if (rawValue == "oneHour") return F::oneHour;
    if (rawValue == "twoHour") return F::twoHour;
    if (rawValue == "everyDay") return F::everyDay;
    if (rawValue == "manually") return F::manually;
    return std::nullopt;
}

double interval(ExtensionUpdateFrequency frequency) {
    switch (frequency) {
    case ExtensionUpdateFrequency::fiveMinutes:
        return 300;
    case ExtensionUpdateFrequency::fifteenMinutes:
        return 900;
    case ExtensionUpdateFrequency::oneHour:
        return 3600;
    case ExtensionUpdateFrequency::twoHour:
        return 7200;
    case ExtensionUpdateFrequency::everyDay:
        return 86400;
    case ExtensionUpdateFrequency::manually:
        // 365 days of 86400 seconds.
        return 31536000;
    }
    // Reached only by a value outside the enumerators, which then counts as two hours, like the
    // default frequency.
    return 7200;
}
