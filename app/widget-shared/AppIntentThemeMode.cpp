/*
 * Converts theme modes to raw strings and back, and gives their labels through the string table.
 * fromRawValue searches allCases and compares with rawValue, so both directions share one set of
 * strings; a new mode has to be added to allCases as well, or its string could not be read back.
 */
#include "app/widget-shared/AppIntentThemeMode.hpp"

#include "platform/foundation/StringTable.hpp"

namespace app_intent_theme_mode {

std::string rawValue(AppIntentThemeMode mode) {
    switch (mode) {
    case AppIntentThemeMode::varnelDefault:
        return "varnelDefault";
    case AppIntentThemeMode::dark:
        return "dark";
    case AppIntentThemeMode::light:
        return "light";
    }
    // Reached only for a value outside the enumerators, such as one cast from an integer.
    return "varnelDefault";
}

std::optional<AppIntentThemeMode> fromRawValue(std::string_view raw) {
    // The match is exact and case-sensitive: "dark" is found, "Dark" gives nullopt.
    for (auto mode : allCases())
        if (rawValue(mode) == raw) return mode;
    return std::nullopt;
}

std::string displayRepresentation(AppIntentThemeMode mode) {
    switch (mode) {
    case AppIntentThemeMode::varnelDefault:
        return foundation::T("Default");
    case AppIntentThemeMode::dark:
        return foundation::T("Dark");
    case AppIntentThemeMode::light:
        return foundation::T("Light");
    }
    return foundation::T("Default");
}

std::string typeDisplayRepresentation() {
    return foundation::T("Theme");
}

const std::vector<AppIntentThemeMode>& allCases() {
    // Built once on the first call, so the returned reference stays valid afterwards.
    static const std::vector<AppIntentThemeMode> cases{AppIntentThemeMode::varnelDefault,
                                                       AppIntentThemeMode::dark, AppIntentThemeMode::light};
    return cases;
}

} // namespace app_intent_theme_mode
