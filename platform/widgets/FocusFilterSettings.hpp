#pragma once
// The app's focus filter as the host's Focus settings show it. The host does not know the filter:
// the configuration extension answers from the app's own definitions (the filter's title, its
// parameters' titles, the theme's cases, the currency entities, the summary) and stores the file
// the app reads.
#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace widgets {

// A value a parameter may take: a theme's raw value or a currency's identifier, and how it shows.
struct FocusFilterChoice {
    std::string value;
    std::string title;
    std::optional<std::string> subtitle;
    bool operator==(const FocusFilterChoice&) const = default;
};

struct FocusFilterParameter {
    enum class Kind { enumeration, entity };
    std::string name;
    std::string title;
    Kind kind = Kind::enumeration;
    std::vector<FocusFilterChoice> cases;   // enumerations: every case, in order
    std::optional<FocusFilterChoice> value; // what the filter holds; none while not set
    bool operator==(const FocusFilterParameter&) const = default;
};

struct FocusFilterSettings {
    std::string title; // "Customize Varnel for Your Focus Mode"
    std::vector<FocusFilterParameter> parameters;
    std::string summaryTitle;    // "Set Theme, From, and To"
    std::string summarySubtitle; // "Dark, USD, and EUR"
    std::string file;            // where the filter is kept
    // Why the kept filter cannot be used (the parameters then hold the default filter's values).
    std::optional<std::string> problem;
    bool operator==(const FocusFilterSettings&) const = default;

    const FocusFilterParameter* parameter(std::string_view name) const {
        auto found = std::find_if(parameters.begin(), parameters.end(),
                                  [&](const FocusFilterParameter& p) { return p.name == name; });
        return found == parameters.end() ? nullptr : &*found;
    }
};

} // namespace widgets
