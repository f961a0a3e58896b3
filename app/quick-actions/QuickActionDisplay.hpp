#pragma once
// What the list of quick actions shows for one code: its title, its icon and whether it offers an
// editor. Titles are string-table keys that are also the English text. Icons are described, not
// drawn: the screens finish them in their theme (QuickActionIconRenderer).
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "app/preferences/FontMode.hpp"

// The settings the titles and icons depend on.
struct QuickActionDisplayContext {
    FontMode fontMode = FontMode::mode1;
    bool isCurrencyRoundingEnabled = true;
    bool showTaxValue = false;
    double taxValue = 0;
    bool isInputAtBottom = false;
    std::string outputCurrencyCode;

    // Read afresh from the shared settings.
    static QuickActionDisplayContext current();
};

// An image asset, by its full name (suffix included).
struct QuickActionAssetIcon {
    std::string name;
    bool operator==(const QuickActionAssetIcon&) const = default;
};
// A currency's symbol written into the centre of a background asset.
struct QuickActionSymbolIcon {
    std::string background;
    std::string currencyCode;
    bool operator==(const QuickActionSymbolIcon&) const = default;
};
// A system symbol laid over a background asset.
struct QuickActionSystemSymbolIcon {
    std::string symbolName;
    std::string background;
    bool operator==(const QuickActionSystemSymbolIcon&) const = default;
};
// Two currencies' symbols, one in the upper half and one in the lower half of a background asset.
struct QuickActionPairIcon {
    std::string background;
    std::string upperCurrencyCode;
    std::string lowerCurrencyCode;
    bool operator==(const QuickActionPairIcon&) const = default;
};

using QuickActionIcon = std::variant<QuickActionAssetIcon, QuickActionSymbolIcon, QuickActionSystemSymbolIcon,
                                     QuickActionPairIcon>;

struct QuickActionDisplay {
    // Empty for an unrecognised code.
    std::string title;
    std::optional<QuickActionIcon> icon;
    bool showsEditButton = true;

    bool operator==(const QuickActionDisplay&) const = default;

    // An unrecognised code, or a fee whose percentage does not read, shows nothing but keeps its
    // edit button; a fee that reads but is no fee (0, -5, 150) says it is not applicable.
    static QuickActionDisplay of(std::string_view code, const QuickActionDisplayContext& context);

    // `base` with the font mode's suffix ("k_bg" -> "k_bg_light" in mode 0).
    static std::string iconName(std::string_view base, FontMode mode);
    // "1 FROM = RATE TO", codes upper-cased, the rate as stored: the user's own numbers put into
    // the table's "1 %@ = %@ %@" (a text of numbers and codes has no entry of its own).
    static std::string customRateText(std::string_view from, std::string_view to, std::string_view rate);
};
