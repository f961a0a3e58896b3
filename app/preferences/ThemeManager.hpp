#pragma once
// Every themed colour and font of the interface, recomputed from the settings on every call.
#include <array>
#include <vector>

#include "app/preferences/FontMode.hpp"
#include "app/preferences/SymbolConfiguration.hpp"
#include "app/preferences/ThemeMode.hpp"
#include "platform/device/DeviceProfile.hpp"
#include "platform/graphics/Color.hpp"
#include "platform/graphics/Font.hpp"
#include "platform/graphics/Geometry.hpp"

// The fifteen role colours of one theme mode.
struct ThemeRoles {
    graphics::Color tint;
    graphics::Color background;
    graphics::Color accent;
    graphics::Color text;
    graphics::Color converterAccent;
    graphics::Color secondaryBackground;
    graphics::Color secondaryText;
    graphics::Color functionKey;
    graphics::Color operatorKey;
    graphics::Color clearKey;
    graphics::Color bookmarkCellBackground;
    graphics::Color bookmarkCellBorder;
    graphics::Color bookmarkTitle;
    graphics::Color bookmarkValue;
    graphics::Color bookmarkDetail;

    bool operator==(const ThemeRoles&) const = default;
};

struct ThemePalette {
    ThemeRoles dark;
    ThemeRoles light;

    const ThemeRoles& roles(ThemeMode mode) const { return mode == ThemeMode::light ? light : dark; }
    bool operator==(const ThemePalette&) const = default;
};

class ThemeManager {
  public:
    ThemeManager() = delete;

    // The twelve preset theme colours, in the theme picker's order.
    static const std::vector<graphics::Color>& presetColors();
    // The palette of a theme colour: hand-tuned for a colour within 1% of a preset, else derived.
    static ThemePalette palette(const graphics::Color& themeColor);

    // The effective theme mode: the extension's mode while accessed from the extension; 1 is
    // light, every other stored value dark.
    static ThemeMode effectiveThemeMode();

    // Role colours of the effective mode for the selected theme colour.
    static graphics::Color tintColor();
    static graphics::Color backgroundColor();
    static graphics::Color accentColor();
    static graphics::Color textColor();
    static graphics::Color converterAccentColor();
    static graphics::Color secondaryTextColor();
    static graphics::Color functionKeyColor();
    static graphics::Color operatorKeyColor();
    static graphics::Color clearKeyColor();
    static graphics::Color bookmarkCellBackgroundColor();
    static graphics::Color bookmarkCellBorderColor();
    static graphics::Color bookmarkTitleColor();
    static graphics::Color bookmarkValueColor();
    static graphics::Color bookmarkDetailColor();

    // Surfaces that also follow black mode and mystic green.
    static graphics::Color darkBaseColor();
    static graphics::Color secondaryBackgroundColor();
    static graphics::Color contrastTextColor();
    static graphics::Color elevatedBackgroundColor();
    static graphics::Color alertDimmingColor();
    static graphics::Color dividerColor();

    // The font mode in use (a stored value outside 0...3 reads as 1).
    static FontMode fontMode();

    // Fonts: a design size adjusted by device, the user's scale factor, Dynamic Type and weight.
    static graphics::Font regularFont(double size);
    static graphics::Font semiboldFont(double size);
    static graphics::Font scaledRegularFont(double size, bool italic);
    static graphics::Font scaledSemiboldFont(double size, bool italic);
    static graphics::Font heavyFont(double size);
    static graphics::Font lightFont(double size);
    static graphics::Font currencyHeaderFont(double size);
    // size is an offset from 14 points (0, -1, -2 or -3).
    static graphics::Font labelFont(double size);
    static graphics::Font monospacedKeyFont(double size);
    static graphics::Font lightAmountFont(double size, bool monospacedDigits);
    static graphics::Font amountFont(double size, bool monospacedDigits);
    static graphics::Font boldAmountFont(double size, bool monospacedDigits);
    static graphics::Font mediumFont(double size, bool monospacedDigits);
    static graphics::Font ultraLightExpressionFont(double size, bool monospacedDigits);
    static graphics::Font thinExpressionFont(double size, bool monospacedDigits);
    static graphics::Font keyFont(double size, bool monospacedDigits);
    static graphics::Font lightKeyFont(double size, bool monospacedDigits);
    static graphics::Font digitKeyFont(double size, bool monospacedDigits);
    // Scales an already adjusted size by Dynamic Type and picks the Bold-Text or normal weight.
    static graphics::Font font(bool monospacedDigits, graphics::FontWeight bold, graphics::FontWeight normal,
                               double size);

    static SymbolConfiguration symbolConfiguration(const graphics::Font& matching);
    static SymbolConfiguration smallSymbolConfiguration();

    // Baseline offset of the currency sign in an attributed amount: 43 iPad, 22 first SE, else 32.
    static double amountSymbolAttributeValue();
    // Keypad and accessory-bar key images: 46 iPad, 36 first SE, else 44 (square).
    static graphics::Size keypadIconSize();
};
