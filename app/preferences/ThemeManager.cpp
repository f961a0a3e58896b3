#include "app/preferences/ThemeManager.hpp"

#include <cmath>

#include "app/preferences/ThemeSettings.hpp"

using graphics::Color;
using graphics::Font;
using graphics::FontWeight;

namespace {

Color H(double h, double s, double b) {
    return Color::hsb(h, s, b, 1);
}
Color grey(double w) {
    return Color::white(w, 1);
}
Color white() {
    return Color{1, 1, 1, 1};
}
Color nearBlack() {
    return H(0, 0, 0.025);
}
// The dark secondary background of every palette.
Color b8() {
    return H(210.0 / 360.0, 0.88, 0.18);
}

// The complement: hue turned by 180 degrees through the degree-and-percent components.
Color complement(const Color& x) {
    auto c = x.hsbaComponents();
    return Color::fromHSB(std::fabs(std::fmod(c[0] + 180, 360)), c[1], c[2], c[3]);
}

ThemeRoles genericDark(const Color& c) {
    ThemeRoles r;
    r.tint = c.lighter();
    r.background = nearBlack();
    r.accent = c.withBrightness(1);
    r.text = grey(0.9);
    r.converterAccent = c.withBrightness(1);
    r.secondaryBackground = b8();
    r.secondaryText = grey(0.6);
    r.functionKey = grey(0.5);
    r.operatorKey = c.withBrightness(1);
    r.clearKey = H(0.16, 0.78, 1);
    r.bookmarkCellBackground = nearBlack();
    r.bookmarkCellBorder = nearBlack();
    r.bookmarkTitle = white();
    r.bookmarkValue = c.withBrightness(1);
    r.bookmarkDetail = grey(0.9);
    return r;
}

ThemeRoles genericLight(const Color& c) {
    ThemeRoles r;
    r.tint = c.darker().darker();
    r.background = white();
    r.accent = c.withBrightness(0.5);
    r.text = grey(0.2);
    r.converterAccent = c.withBrightness(0.5);
    r.secondaryBackground = H(0.43, 0.01, 0.96);
    r.secondaryText = H(0.43, 0.01, 0.2);
    r.functionKey = H(0.43, 0.01, 0.5);
    r.operatorKey = c.withBrightness(0.5);
    r.clearKey = H(0.97, 0.86, 0.98);
    r.bookmarkCellBackground = H(0.43, 0, 0.96);
    r.bookmarkCellBorder = H(0.43, 0, 0.86);
    r.bookmarkTitle = H(0.43, 0, 0.2);
    r.bookmarkValue = c.withBrightness(0.5);
    r.bookmarkDetail = grey(0.2);
    return r;
}

// A hand-tuned dark set; the roles every such set shares are filled in here.
ThemeRoles tunedDark(Color tint, Color accent, Color text, Color converterAccent, Color secondaryText,
                     Color functionKey, Color operatorKey, Color clearKey) {
    ThemeRoles r;
    r.tint = tint;
    r.background = nearBlack();
    r.accent = accent;
    r.text = text;
    r.converterAccent = converterAccent;
    r.secondaryBackground = b8();
    r.secondaryText = secondaryText;
    r.functionKey = functionKey;
    r.operatorKey = operatorKey;
    r.clearKey = clearKey;
    r.bookmarkCellBackground = nearBlack();
    r.bookmarkCellBorder = nearBlack();
    r.bookmarkTitle = white();
    r.bookmarkValue = accent;
    r.bookmarkDetail = text;
    return r;
}

// A hand-tuned light set around its secondary background S.
ThemeRoles tunedLight(Color tint, Color accent, Color text, Color converterAccent, Color s,
                      Color secondaryText, Color functionKey, Color operatorKey, Color clearKey) {
    ThemeRoles r;
    r.tint = tint;
    r.background = white();
    r.accent = accent;
    r.text = text;
    r.converterAccent = converterAccent;
    r.secondaryBackground = s;
    r.secondaryText = secondaryText;
    r.functionKey = functionKey;
    r.operatorKey = operatorKey;
    r.clearKey = clearKey;
    r.bookmarkCellBackground = s;
    r.bookmarkCellBorder = s.withBrightness(0.85);
    r.bookmarkTitle = s.withBrightness(0.2);
    r.bookmarkValue = accent;
    r.bookmarkDetail = text;
    return r;
}

ThemeRoles presetDark(int preset, const Color& c) {
    const Color clear = H(0.16, 0.78, 1);
    const Color orange = H(0.97, 0.8, 1);
    switch (preset) {
    case 1:
        return tunedDark(H(0.52, 0.87, 0.99), H(0.52, 0.87, 0.99), H(0.52, 0, 0.94), H(0.52, 0.57, 0.94),
                         H(0.62, 0.1, 0.6), H(0.62, 0.1, 0.6), H(0.52, 0.87, 0.94), clear);
    case 2:
        return tunedDark(H(0.08, 0.85, 1), H(0.08, 0.85, 1), H(0.08, 0, 0.95), H(0.08, 0.65, 0.95),
                         H(0.62, 0.1, 0.6), H(0.62, 0.1, 0.6), H(0.08, 0.85, 0.95), clear);
    case 3:
        return tunedDark(H(0.97, 0.94, 1), H(0.97, 0.94, 1), H(0.97, 0, 0.95), H(0.97, 0.64, 0.95),
                         H(0.62, 0.1, 0.6), H(0.62, 0.1, 0.6), H(0.97, 0.94, 0.95),
                         complement(H(0.97, 0.94, 1)).withBrightness(1));
    case 4:
        return tunedDark(H(0.99, 0.35, 0.72), H(0.99, 0.35, 0.75), H(0.99, 0, 0.7), H(0.99, 0.3, 0.7),
                         H(0.62, 0.1, 0.6), H(0.62, 0.1, 0.6), H(0.99, 0.35, 0.7), clear);
    case 5:
        return tunedDark(H(0.77, 0.59, 0.92), H(0.77, 0.59, 0.96), H(0.77, 0, 0.92), H(0.77, 0.4, 0.92),
                         H(0.62, 0.1, 0.7), H(0.62, 0.1, 0.6), H(0.77, 0.59, 0.92), clear);
    case 6:
        return tunedDark(H(0.9, 0.5, 0.95), H(0.9, 0.5, 0.95), H(0.9, 0, 0.9), H(0.9, 0.35, 0.9),
                         H(0.9, 0.1, 0.7), H(0.9, 0.1, 0.7), H(0.9, 0.5, 0.9), clear);
    case 7:
        return tunedDark(H(0.1, 0.7, 0.85), H(0.12, 0.7, 0.95), H(0.1, 0, 0.9), H(0.1, 0.7, 0.9),
                         H(0.1, 0.2, 0.7), H(0.1, 0.2, 0.7), H(0.1, 0.7, 0.9), orange);
    case 8:
        return tunedDark(H(0.5, 0.85, 0.8), H(0.5, 0.85, 0.8), H(0.5, 0, 0.7), H(0.5, 0.55, 0.7),
                         H(0.5, 0.2, 0.7), H(0.5, 0.2, 0.7), H(0.5, 0.85, 0.85), orange);
    case 9:
        return tunedDark(H(0.6, 0.7, 0.9), H(0.6, 0.65, 0.85), H(0.6, 0, 0.75), H(0.6, 0.35, 0.75),
                         H(0.6, 0.1, 0.7), H(0.6, 0.1, 0.7), H(0.6, 0.65, 0.95), orange);
    case 10:
        return tunedDark(H(1, 0.66, 0.91), H(1, 0.66, 0.95), H(1, 0, 0.9), H(1, 0.46, 0.9), H(1, 0.1, 0.7),
                         H(1, 0.1, 0.7), H(1, 0.66, 0.9), complement(H(1, 0.66, 0.95)).withBrightness(1));
    case 11:
        return tunedDark(H(0.17, 0.75, 0.85), H(0.17, 0.8, 0.85), H(0.17, 0, 0.8), H(0.17, 0.5, 0.8),
                         H(0.17, 0.15, 0.6), H(0.17, 0.15, 0.6), H(0.17, 0.7, 0.8), orange);
    default:
        // Preset 0 keeps the derived dark roles.
        return genericDark(c);
    }
}

ThemeRoles presetLight(int preset, const Color& c) {
    const Color clear = H(0.97, 0.86, 0.98);
    switch (preset) {
    case 0:
        return tunedLight(c.darker().darker(), H(0.43, 0.8, 0.4), H(0.43, 0, 0.3), H(0.43, 0.6, 0.4),
                          H(0.43, 0.03, 0.96), H(0.43, 0.4, 0.4), H(0.43, 0.4, 0.5), H(0.43, 0.8, 0.4),
                          clear);
    case 1:
        return tunedLight(H(0.52, 0.9, 0.65), H(0.52, 0.9, 0.5), H(0.52, 0, 0.3), H(0.52, 0.7, 0.5),
                          H(0.52, 0.04, 0.96), H(0.52, 0.5, 0.5), H(0.52, 0.5, 0.6), H(0.52, 0.9, 0.5),
                          clear);
    case 2:
        return tunedLight(H(0.08, 0.85, 0.92).darker(), H(0.08, 0.9, 0.9), H(0.08, 0, 0.3),
                          H(0.08, 0.85, 0.92).darker().darker(), H(0.11, 0.08, 1), H(0.07, 0.3, 0.6),
                          H(0.07, 0.3, 0.6), H(0.11, 0.92, 0.8), H(0.03, 0.85, 0.99));
    case 3:
        return tunedLight(H(0.97, 0.94, 0.99).darker(), H(0.97, 0.94, 0.99), grey(0.3), H(0.97, 0.94, 0.99),
                          H(0.97, 0.03, 0.98), H(0.97, 0.03, 0.45), H(0.97, 0.03, 0.5), H(0.97, 0.94, 0.99),
                          complement(H(0.97, 0.94, 0.99)).withBrightness(0.7));
    case 4:
        return tunedLight(c, c, H(0.99, 0, 0.3), c.withBrightness(0.6), H(0.99, 0.01, 0.96),
                          H(0.99, 0.01, 0.4), H(0.99, 0.01, 0.6), c.withBrightness(0.6), clear);
    case 5:
        return tunedLight(c, c, H(0.75, 0, 0.3), H(0.75, 0.6, 0.6), H(0.75, 0.02, 0.96), H(0.75, 0.3, 0.5),
                          H(0.75, 0.3, 0.6), H(0.75, 0.7, 0.5), clear);
    case 6:
        return tunedLight(H(0.91, 0.75, 0.9).darker(), H(0.91, 0.85, 0.9), H(0.91, 0, 0.3),
                          H(0.91, 0.65, 0.9), H(0.91, 0.02, 0.98), H(0.91, 0.2, 0.55), H(0.91, 0.2, 0.65),
                          H(0.91, 0.8, 0.75), complement(H(0.91, 0.85, 0.9)).withBrightness(0.7));
    case 7:
        return tunedLight(H(0.1, 0.75, 0.8).darker(), H(0.1, 0.7, 0.6), H(0.1, 0, 0.3), H(0.1, 0.5, 0.5),
                          H(0.1, 0.02, 0.98), H(0.1, 0.4, 0.6), H(0.1, 0.4, 0.7), H(0.1, 0.6, 0.6), clear);
    case 8:
        return tunedLight(H(0.5, 0.8, 0.65).darker(), H(0.48, 0.85, 0.4), H(0.5, 0, 0.3), H(0.5, 0.65, 0.5),
                          H(0.5, 0.015, 0.98), H(0.5, 0.45, 0.5), H(0.5, 0.45, 0.6), H(0.5, 0.85, 0.5),
                          clear);
    case 9:
        return tunedLight(H(0.6, 0.8, 0.7).darker(), H(0.6, 0.75, 0.5), H(0.6, 0, 0.3), H(0.6, 0.55, 0.6),
                          H(0.6, 0.015, 0.98), H(0.6, 0.45, 0.6), H(0.6, 0.45, 0.7), H(0.6, 0.85, 0.6),
                          clear);
    case 10:
        return tunedLight(H(1, 0.66, 0.91).darker(), H(1, 0.66, 0.8), H(1, 0, 0.3), H(1, 0.66, 0.7),
                          H(1, 0.02, 0.98), H(1, 0.45, 0.8), H(1, 0.45, 0.9), H(1, 0.65, 0.8),
                          complement(H(1, 0.66, 0.8)).withBrightness(0.7));
    case 11:
        return tunedLight(H(0.15, 0.95, 0.7).darker(), H(0.14, 0.9, 0.6), H(0.14, 0, 0.3), H(0.14, 0.7, 0.5),
                          H(0.14, 0.05, 0.98), H(0.14, 0.5, 0.6), H(0.14, 0.5, 0.7), H(0.14, 0.9, 0.6),
                          clear);
    default:
        return genericLight(c);
    }
}

const ThemeRoles& currentRoles(const ThemePalette& palette) {
    return palette.roles(ThemeManager::effectiveThemeMode());
}

ThemeRoles roles() {
    ThemePalette p = ThemeManager::palette(ThemeSettings::current()->themeColorSelected());
    return currentRoles(p);
}

bool isLight() {
    return ThemeManager::effectiveThemeMode() == ThemeMode::light;
}

// --- fonts ---

struct WeightPair {
    FontWeight normal;
    FontWeight bold;
};

struct FontRow {
    double pad;
    double se;
    bool addsScaleFactor;
    WeightPair modes[4];
};

using W = FontWeight;

constexpr WeightPair same(W normal, W bold) {
    return {normal, bold};
}

const FontRow kRegular{1,
                       0,
                       true,
                       {same(W::regular, W::medium), same(W::regular, W::medium), same(W::regular, W::medium),
                        same(W::regular, W::medium)}};
const FontRow kSemibold{1,
                        0,
                        true,
                        {same(W::semibold, W::bold), same(W::semibold, W::bold), same(W::semibold, W::bold),
                         same(W::semibold, W::bold)}};
const FontRow kHeavy{
    2,
    -3,
    true,
    {{W::medium, W::semibold}, {W::semibold, W::bold}, {W::bold, W::heavy}, {W::heavy, W::black}}};
// Mode 0's Bold-Text weight is the next heavier one, as in every other entry.
const FontRow kLight{
    2,
    -3,
    true,
    {{W::light, W::regular}, {W::regular, W::medium}, {W::medium, W::semibold}, {W::semibold, W::bold}}};
const FontRow kCurrencyHeader{
    2,
    -4,
    true,
    {{W::light, W::regular}, {W::regular, W::medium}, {W::medium, W::semibold}, {W::semibold, W::bold}}};
const FontRow kLabel{
    2,
    -4,
    true,
    {{W::regular, W::medium}, {W::medium, W::semibold}, {W::semibold, W::bold}, {W::bold, W::heavy}}};
const FontRow kLightAmount{
    -1,
    -6,
    true,
    {{W::thin, W::light}, {W::light, W::regular}, {W::medium, W::semibold}, {W::semibold, W::bold}}};
const FontRow kAmount{
    -1,
    -6,
    true,
    {{W::light, W::regular}, {W::medium, W::semibold}, {W::semibold, W::bold}, {W::bold, W::heavy}}};
const FontRow kBoldAmount{
    2,
    -13,
    true,
    {{W::regular, W::medium}, {W::semibold, W::bold}, {W::bold, W::heavy}, {W::heavy, W::black}}};
const FontRow kMedium{
    2,
    -3,
    true,
    {{W::regular, W::medium}, {W::medium, W::semibold}, {W::semibold, W::bold}, {W::bold, W::heavy}}};
const FontRow kUltraLightExpression{
    2,
    -3,
    true,
    {{W::ultraLight, W::thin}, {W::light, W::regular}, {W::regular, W::medium}, {W::medium, W::semibold}}};
const FontRow kThinExpression{
    2,
    -3,
    true,
    {{W::thin, W::light}, {W::light, W::regular}, {W::regular, W::medium}, {W::semibold, W::bold}}};
const FontRow kKey{
    2,
    -4,
    true,
    {{W::light, W::regular}, {W::regular, W::medium}, {W::medium, W::semibold}, {W::semibold, W::bold}}};
const FontRow kLightKey{
    2,
    -4,
    true,
    {{W::thin, W::light}, {W::light, W::regular}, {W::regular, W::medium}, {W::semibold, W::bold}}};
const FontRow kDigitKey{
    2,
    -4,
    true,
    {{W::thin, W::light}, {W::light, W::regular}, {W::regular, W::medium}, {W::medium, W::semibold}}};
const FontRow kMonospacedKey{2,
                             -4,
                             false,
                             {same(W::semibold, W::bold), same(W::semibold, W::bold),
                              same(W::semibold, W::bold), same(W::semibold, W::bold)}};

enum class DeviceClass { pad, iPhoneSE, other };

DeviceClass deviceClass(const ThemeSettings& settings) {
    if (settings.idiom() == device::Idiom::pad) return DeviceClass::pad;
    if (settings.isFirstGenerationIPhoneSE()) return DeviceClass::iPhoneSE;
    return DeviceClass::other;
}

double deviceAdjustment(const FontRow& row, const ThemeSettings& settings) {
    switch (deviceClass(settings)) {
    case DeviceClass::pad:
        return row.pad;
    case DeviceClass::iPhoneSE:
        return row.se;
    case DeviceClass::other:
        return 0;
    }
    return 0;
}

Font make(const FontRow& row, double size, bool monospacedDigits) {
    auto settings = ThemeSettings::current();
    double adjusted = size + deviceAdjustment(row, *settings);
    if (row.addsScaleFactor) adjusted += settings->fontScaleFactor();
    auto mode = fontModeFromRawValue(settings->fontModeSelected()).value_or(FontMode::mode1);
    const WeightPair& weights = row.modes[rawValue(mode)];
    return ThemeManager::font(monospacedDigits, weights.bold, weights.normal, adjusted);
}

Font italicised(const Font& upright, bool italic) {
    if (!italic) return upright;
    return upright.withItalic().value_or(upright);
}

SymbolConfiguration::Scale largeOr(double scaleFactor, SymbolConfiguration::Scale otherwise) {
    if (scaleFactor > 6) return SymbolConfiguration::Scale::large;
    if (scaleFactor > 3) return SymbolConfiguration::Scale::medium;
    return otherwise;
}

FontWeight symbolWeight(FontMode mode) {
    switch (mode) {
    case FontMode::mode0:
        return W::thin;
    case FontMode::mode1:
        return W::light;
    case FontMode::mode2:
        return W::regular;
    case FontMode::mode3:
        return W::semibold;
    }
    return W::light;
}

} // namespace

const std::vector<Color>& ThemeManager::presetColors() {
    static const std::vector<Color> presets = {
        H(0.43, 0.71, 0.99), H(0.52, 0.87, 0.99), H(0.08, 0.85, 0.99), H(0.97, 0.94, 0.99),
        H(0.99, 0.33, 0.38), H(0.75, 0.79, 0.80), H(0.91, 0.60, 0.99), H(0.10, 0.54, 0.99),
        H(0.50, 0.75, 0.88), H(0.60, 0.60, 0.89), H(1.00, 0.66, 0.91), H(0.14, 0.78, 0.94),
    };
    return presets;
}

ThemePalette ThemeManager::palette(const Color& c) {
    int matched = -1;
    const auto& presets = presetColors();
    for (int i = 0; i < static_cast<int>(presets.size()); ++i) {
        if (c.isApproximatelyEqual(presets[static_cast<std::size_t>(i)], false)) matched = i;
    }
    if (matched < 0) return ThemePalette{genericDark(c), genericLight(c)};
    return ThemePalette{presetDark(matched, c), presetLight(matched, c)};
}

ThemeMode ThemeManager::effectiveThemeMode() {
    auto settings = ThemeSettings::current();
    int stored = settings->isAccessFromSafariExtension() ? settings->themeModeForExtensionSelected()
                                                         : settings->themeModeSelected();
    return stored == 1 ? ThemeMode::light : ThemeMode::dark;
}

Color ThemeManager::tintColor() {
    return roles().tint;
}
Color ThemeManager::backgroundColor() {
    return roles().background;
}
Color ThemeManager::accentColor() {
    return roles().accent;
}
Color ThemeManager::textColor() {
    return roles().text;
}
Color ThemeManager::converterAccentColor() {
    return roles().converterAccent;
}
Color ThemeManager::secondaryTextColor() {
    return roles().secondaryText;
}
Color ThemeManager::functionKeyColor() {
    return roles().functionKey;
}
Color ThemeManager::operatorKeyColor() {
    return roles().operatorKey;
}
Color ThemeManager::clearKeyColor() {
    return roles().clearKey;
}
Color ThemeManager::bookmarkCellBackgroundColor() {
    return roles().bookmarkCellBackground;
}
Color ThemeManager::bookmarkCellBorderColor() {
    return roles().bookmarkCellBorder;
}
Color ThemeManager::bookmarkTitleColor() {
    return roles().bookmarkTitle;
}
Color ThemeManager::bookmarkValueColor() {
    return roles().bookmarkValue;
}
Color ThemeManager::bookmarkDetailColor() {
    return roles().bookmarkDetail;
}

Color ThemeManager::darkBaseColor() {
    auto settings = ThemeSettings::current();
    if (settings->isBlackModeEnabled()) return b8().withBrightness(0.07);
    if (settings->mysticGreenTintEnabled()) return H(0.39, 0.2, 0.13);
    return b8();
}

Color ThemeManager::secondaryBackgroundColor() {
    auto settings = ThemeSettings::current();
    if (isLight()) return palette(settings->themeColorSelected()).light.secondaryBackground;
    if (settings->isBlackModeEnabled()) return b8().withBrightness(0.08);
    if (settings->mysticGreenTintEnabled()) return H(0.39, 0.2, 0.13);
    return b8();
}

Color ThemeManager::contrastTextColor() {
    if (isLight()) return darkBaseColor();
    return Color::white(1).withBrightness(0.95);
}

Color ThemeManager::elevatedBackgroundColor() {
    if (isLight()) return Color::white(1).withBrightness(0.94);
    if (ThemeSettings::current()->isBlackModeEnabled()) return darkBaseColor().withBrightness(0.14);
    return darkBaseColor().withBrightness(0.25);
}

Color ThemeManager::alertDimmingColor() {
    if (isLight()) return Color::white(1).withBrightness(0.94);
    if (ThemeSettings::current()->isBlackModeEnabled()) return darkBaseColor().withBrightness(0.14);
    return Color::black(0.35);
}

Color ThemeManager::dividerColor() {
    if (isLight()) return Color::black(0.1);
    if (ThemeSettings::current()->isBlackModeEnabled()) return Color::white(1, 0.1);
    return Color::white(1, 0.2);
}

FontMode ThemeManager::fontMode() {
    return fontModeFromRawValue(ThemeSettings::current()->fontModeSelected()).value_or(FontMode::mode1);
}

Font ThemeManager::font(bool monospacedDigits, FontWeight bold, FontWeight normal, double size) {
    double points = graphics::FontMetrics::body().scaledValue(size);
    FontWeight weight = graphics::isBoldTextEnabled() ? bold : normal;
    return monospacedDigits ? Font::monospacedDigitSystemFont(points, weight)
                            : Font::systemFont(points, weight);
}

Font ThemeManager::regularFont(double size) {
    return make(kRegular, size, false);
}
Font ThemeManager::semiboldFont(double size) {
    return make(kSemibold, size, false);
}
Font ThemeManager::scaledRegularFont(double size, bool italic) {
    return italicised(font(false, W::medium, W::regular, size), italic);
}
Font ThemeManager::scaledSemiboldFont(double size, bool italic) {
    return italicised(font(false, W::semibold, W::medium, size), italic);
}
Font ThemeManager::heavyFont(double size) {
    return make(kHeavy, size, false);
}
Font ThemeManager::lightFont(double size) {
    return make(kLight, size, false);
}
Font ThemeManager::currencyHeaderFont(double size) {
    return make(kCurrencyHeader, size, false);
}
Font ThemeManager::labelFont(double size) {
    return make(kLabel, 14 + size, false);
}
Font ThemeManager::monospacedKeyFont(double size) {
    return make(kMonospacedKey, size, true);
}
Font ThemeManager::lightAmountFont(double size, bool mono) {
    return make(kLightAmount, size, mono);
}
Font ThemeManager::amountFont(double size, bool mono) {
    return make(kAmount, size, mono);
}
Font ThemeManager::boldAmountFont(double size, bool mono) {
    return make(kBoldAmount, size, mono);
}
Font ThemeManager::mediumFont(double size, bool mono) {
    return make(kMedium, size, mono);
}
Font ThemeManager::ultraLightExpressionFont(double size, bool mono) {
    return make(kUltraLightExpression, size, mono);
}
Font ThemeManager::thinExpressionFont(double size, bool mono) {
    return make(kThinExpression, size, mono);
}
Font ThemeManager::keyFont(double size, bool mono) {
    return make(kKey, size, mono);
}
Font ThemeManager::lightKeyFont(double size, bool mono) {
    return make(kLightKey, size, mono);
}
Font ThemeManager::digitKeyFont(double size, bool mono) {
    return make(kDigitKey, size, mono);
}

SymbolConfiguration ThemeManager::symbolConfiguration(const Font& matching) {
    auto settings = ThemeSettings::current();
    SymbolConfiguration config;
    config.pointSize = matching.pointSize;
    config.weight = symbolWeight(fontMode());
    config.scale = largeOr(settings->fontScaleFactor(), SymbolConfiguration::Scale::defaultScale);
    return config;
}

SymbolConfiguration ThemeManager::smallSymbolConfiguration() {
    auto settings = ThemeSettings::current();
    SymbolConfiguration config;
    config.pointSize = regularFont(10).pointSize;
    config.weight = symbolWeight(fontMode());
    config.scale = settings->fontScaleFactor() > 6 ? SymbolConfiguration::Scale::large
                                                   : SymbolConfiguration::Scale::medium;
    return config;
}

double ThemeManager::amountSymbolAttributeValue() {
    switch (deviceClass(*ThemeSettings::current())) {
    case DeviceClass::pad:
        return 43;
    case DeviceClass::iPhoneSE:
        return 22;
    case DeviceClass::other:
        return 32;
    }
    return 32;
}

graphics::Size ThemeManager::keypadIconSize() {
    switch (deviceClass(*ThemeSettings::current())) {
    case DeviceClass::pad:
        return {46, 46};
    case DeviceClass::iPhoneSE:
        return {36, 36};
    case DeviceClass::other:
        return {44, 44};
    }
    return {44, 44};
}
