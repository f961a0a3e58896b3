/*
 * Works out the interface colours from the selected theme colour and the theme mode. A theme
 * colour is matched against the presets; a match picks hand-tuned dark and light role sets by its
 * index, and any other colour gets both sets derived from itself. Most colour getters build that
 * palette, choose the set for the effective mode and return one role. The surface colours further
 * down read black mode and mystic green as well, and partly bypass the palette. The order of the
 * preset list and the case numbers of the two preset switches belong together and must change
 * together.
 */
#include "app/preferences/ThemeManager.hpp"

#include <cmath>

#include "app/preferences/ColorOperations.hpp"
#include "app/preferences/ThemeSettings.hpp"

using graphics::Color;

namespace {

// Hue is a fraction of a full turn, not degrees, so 0.5 means 180 degrees. The result is opaque.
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
    auto c = hsbaComponents(x);
    // Example: hue 0.97 is 349.2 degrees; adding 180 gives 529.2, and the remainder by 360 is
    // 169.2. A hue of 1 ends at 180 whether it is reported as 360 or 0. For hues from 0 to 360 the
    // sum is positive, so fabs changes nothing.
    return colorFromHSB(std::fabs(std::fmod(c[0] + 180, 360)), c[1], c[2], c[3]);
}

// Derives a dark set from one colour. Only the tint, the accents, the operator key and the
// bookmark value follow the theme colour; the other roles are fixed, so text stays readable for
// whatever hue was picked.
ThemeRoles genericDark(const Color& c) {
    ThemeRoles r;
    r.tint = lighter(c);
    r.background = nearBlack();
    r.accent = withBrightness(c, 1);
    r.text = grey(0.9);
    r.converterAccent = withBrightness(c, 1);
    r.secondaryBackground = b8();
    r.secondaryText = grey(0.6);
    r.functionKey = grey(0.5);
    r.operatorKey = withBrightness(c, 1);
    r.clearKey = H(0.16, 0.78, 1);
    r.bookmarkCellBackground = nearBlack();
    r.bookmarkCellBorder = nearBlack();
    r.bookmarkTitle = white();
    r.bookmarkValue = withBrightness(c, 1);
    r.bookmarkDetail = grey(0.9);
    return r;
}

// The light counterpart of genericDark. The theme colour is taken at brightness 0.5 instead of 1,
// and the tint is darkened twice, because these roles are drawn on white.
ThemeRoles genericLight(const Color& c) {
    ThemeRoles r;
    r.tint = darker(darker(c));
    r.background = white();
    r.accent = withBrightness(c, 0.5);
    r.text = grey(0.2);
    r.converterAccent = withBrightness(c, 0.5);
    r.secondaryBackground = H(0.43, 0.01, 0.96);
    r.secondaryText = H(0.43, 0.01, 0.2);
    r.functionKey = H(0.43, 0.01, 0.5);
    r.operatorKey = withBrightness(c, 0.5);
    r.clearKey = H(0.97, 0.86, 0.98);
    // With saturation 0 the hue has no visible effect, so this and the next two roles are plain
    // greys.
    r.bookmarkCellBackground = H(0.43, 0, 0.96);
    r.bookmarkCellBorder = H(0.43, 0, 0.86);
    r.bookmarkTitle = H(0.43, 0, 0.2);
    r.bookmarkValue = withBrightness(c, 0.5);
    r.bookmarkDetail = grey(0.2);
    return r;
}

// A hand-tuned dark set; the roles every such set shares are filled in here.
ThemeRoles tunedDark(Color tint, Color accent, Color text, Color converterAccent, Color secondaryText,
                     Color functionKey, Color operatorKey, Color clearKey) {
    // All eight parameters have the same type, so swapped arguments compile silently; check the
    // order when editing a preset.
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
    // Bookmark values reuse the accent and details reuse the text colour, so retuning either one
    // also changes the bookmark list.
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
    // The cell fill is s itself, while border and title are s at brightness 0.85 and 0.2, so all
    // three keep its hue. Changing s in a preset shifts them together.
    r.bookmarkCellBackground = s;
    r.bookmarkCellBorder = withBrightness(s, 0.85);
    r.bookmarkTitle = withBrightness(s, 0.2);
    r.bookmarkValue = accent;
    r.bookmarkDetail = text;
    return r;
}

// Cases 1 to 11 do not use c: a theme colour that only nearly equals a preset still gets exactly
// these constants. Only the default branch derives its roles from c.
ThemeRoles presetDark(int preset, const Color& c) {
    const Color clear = H(0.16, 0.78, 1);
    // Two shared clear-key colours: presets 1, 2, 4, 5 and 6 use the first, 7, 8, 9 and 11 the
    // second. Presets 3 and 10 compute theirs from a complement instead.
    const Color orange = H(0.97, 0.8, 1);
    switch (preset) {
    case 1:
        return tunedDark(H(0.52, 0.87, 0.99), H(0.52, 0.87, 0.99), H(0.52, 0, 0.94), H(0.52, 0.57, 0.94),
                         H(0.62, 0.1, 0.6), H(0.62, 0.1, 0.6), H(0.52, 0.87, 0.94), clear);
    case 2:
        return tunedDark(H(0.08, 0.85, 1), H(0.08, 0.85, 1), H(0.08, 0, 0.95), H(0.08, 0.65, 0.95),
                         H(0.62, 0.1, 0.6), H(0.62, 0.1, 0.6), H(0.08, 0.85, 0.95), clear);
    case 3:
        // The clear key is the complement of the accent, hue 169.2 degrees at full brightness,
        // which sets it apart from the red operator key.
        return tunedDark(H(0.97, 0.94, 1), H(0.97, 0.94, 1), H(0.97, 0, 0.95), H(0.97, 0.64, 0.95),
                         H(0.62, 0.1, 0.6), H(0.62, 0.1, 0.6), H(0.97, 0.94, 0.95),
                         withBrightness(complement(H(0.97, 0.94, 1)), 1));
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
                         H(1, 0.1, 0.7), H(1, 0.66, 0.9), withBrightness(complement(H(1, 0.66, 0.95)), 1));
    case 11:
        return tunedDark(H(0.17, 0.75, 0.85), H(0.17, 0.8, 0.85), H(0.17, 0, 0.8), H(0.17, 0.5, 0.8),
                         H(0.17, 0.15, 0.6), H(0.17, 0.15, 0.6), H(0.17, 0.7, 0.8), orange);
    default:
        // Preset 0 keeps the derived dark roles.
        return genericDark(c);
    }
}

// Unlike the dark sets, presets 0, 4 and 5 pass c on into some roles, so a near match shows
// through slightly there. The remaining numbered presets use constants only.
ThemeRoles presetLight(int preset, const Color& c) {
    const Color clear = H(0.97, 0.86, 0.98);
    switch (preset) {
    case 0:
        return tunedLight(darker(darker(c)), H(0.43, 0.8, 0.4), H(0.43, 0, 0.3), H(0.43, 0.6, 0.4),
                          H(0.43, 0.03, 0.96), H(0.43, 0.4, 0.4), H(0.43, 0.4, 0.5), H(0.43, 0.8, 0.4),
                          clear);
    case 1:
        return tunedLight(H(0.52, 0.9, 0.65), H(0.52, 0.9, 0.5), H(0.52, 0, 0.3), H(0.52, 0.7, 0.5),
                          H(0.52, 0.04, 0.96), H(0.52, 0.5, 0.5), H(0.52, 0.5, 0.6), H(0.52, 0.9, 0.5),
                          clear);
    case 2:
        // This preset brings its own clear key instead of the shared one.
        return tunedLight(darker(H(0.08, 0.85, 0.92)), H(0.08, 0.9, 0.9), H(0.08, 0, 0.3),
                          darker(darker(H(0.08, 0.85, 0.92))), H(0.11, 0.08, 1), H(0.07, 0.3, 0.6),
                          H(0.07, 0.3, 0.6), H(0.11, 0.92, 0.8), H(0.03, 0.85, 0.99));
    case 3:
        return tunedLight(darker(H(0.97, 0.94, 0.99)), H(0.97, 0.94, 0.99), grey(0.3), H(0.97, 0.94, 0.99),
                          H(0.97, 0.03, 0.98), H(0.97, 0.03, 0.45), H(0.97, 0.03, 0.5), H(0.97, 0.94, 0.99),
                          withBrightness(complement(H(0.97, 0.94, 0.99)), 0.7));
    // The same complement idea as in the dark set, but at brightness 0.7 so that the key stands
    // out on a light background.
    case 4:
        return tunedLight(c, c, H(0.99, 0, 0.3), withBrightness(c, 0.6), H(0.99, 0.01, 0.96),
                          H(0.99, 0.01, 0.4), H(0.99, 0.01, 0.6), withBrightness(c, 0.6), clear);
    case 5:
        return tunedLight(c, c, H(0.75, 0, 0.3), H(0.75, 0.6, 0.6), H(0.75, 0.02, 0.96), H(0.75, 0.3, 0.5),
                          H(0.75, 0.3, 0.6), H(0.75, 0.7, 0.5), clear);
    case 6:
        return tunedLight(darker(H(0.91, 0.75, 0.9)), H(0.91, 0.85, 0.9), H(0.91, 0, 0.3), H(0.91, 0.65, 0.9),
                          H(0.91, 0.02, 0.98), H(0.91, 0.2, 0.55), H(0.91, 0.2, 0.65), H(0.91, 0.8, 0.75),
                          withBrightness(complement(H(0.91, 0.85, 0.9)), 0.7));
    case 7:
        return tunedLight(darker(H(0.1, 0.75, 0.8)), H(0.1, 0.7, 0.6), H(0.1, 0, 0.3), H(0.1, 0.5, 0.5),
                          H(0.1, 0.02, 0.98), H(0.1, 0.4, 0.6), H(0.1, 0.4, 0.7), H(0.1, 0.6, 0.6), clear);
    case 8:
        return tunedLight(darker(H(0.5, 0.8, 0.65)), H(0.48, 0.85, 0.4), H(0.5, 0, 0.3), H(0.5, 0.65, 0.5),
                          H(0.5, 0.015, 0.98), H(0.5, 0.45, 0.5), H(0.5, 0.45, 0.6), H(0.5, 0.85, 0.5),
                          clear);
    case 9:
        return tunedLight(darker(H(0.6, 0.8, 0.7)), H(0.6, 0.75, 0.5), H(0.6, 0, 0.3), H(0.6, 0.55, 0.6),
                          H(0.6, 0.015, 0.98), H(0.6, 0.45, 0.6), H(0.6, 0.45, 0.7), H(0.6, 0.85, 0.6),
                          clear);
    case 10:
        return tunedLight(darker(H(1, 0.66, 0.91)), H(1, 0.66, 0.8), H(1, 0, 0.3), H(1, 0.66, 0.7),
                          H(1, 0.02, 0.98), H(1, 0.45, 0.8), H(1, 0.45, 0.9), H(1, 0.65, 0.8),
                          withBrightness(complement(H(1, 0.66, 0.8)), 0.7));
    case 11:
        return tunedLight(darker(H(0.15, 0.95, 0.7)), H(0.14, 0.9, 0.6), H(0.14, 0, 0.3), H(0.14, 0.7, 0.5),
                          H(0.14, 0.05, 0.98), H(0.14, 0.5, 0.6), H(0.14, 0.5, 0.7), H(0.14, 0.9, 0.6),
                          clear);
    // Indices 0 to 11 all have a case, so this is reached only if the preset list grows. A
    // thirteenth preset without cases of its own would get the derived roles in both modes.
    default:
        return genericLight(c);
    }
}

// The result refers into the palette passed in, so that palette must outlive it.
const ThemeRoles& currentRoles(const ThemePalette& palette) {
    return palette.roles(ThemeManager::effectiveThemeMode());
}

ThemeRoles roles() {
    // The palette is held in a local while one set is chosen; the return by value copies that set
    // out before the local is destroyed.
    ThemePalette p = ThemeManager::palette(ThemeSettings::current()->themeColorSelected());
    return currentRoles(p);
}

bool isLight() {
    return ThemeManager::effectiveThemeMode() == ThemeMode::light;
}

} // namespace

// The position in this list is the preset number used by presetDark and presetLight, so inserting
// or reordering entries without moving the cases would attach the wrong roles. The list is built
// once, on the first call, and shared by reference afterwards.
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
        // The loop does not stop at a match, so if two presets were both close enough, the later
        // one would win.
        if (isApproximatelyEqual(c, presets[static_cast<std::size_t>(i)], false)) matched = i;
    }
    // -1 means that no preset was close enough; index 0 is a valid match, hence the test for below
    // zero.
    if (matched < 0) return ThemePalette{genericDark(c), genericLight(c)};
    return ThemePalette{presetDark(matched, c), presetLight(matched, c)};
}

ThemeMode ThemeManager::effectiveThemeMode() {
    auto settings = ThemeSettings::current();
    // The extension has a stored mode of its own, so the app can be dark while the extension is
    // light, and the other way round.
    int stored = settings->isAccessFromSafariExtension() ? settings->themeModeForExtensionSelected()
                                                         : settings->themeModeSelected();
    return stored == 1 ? ThemeMode::light : ThemeMode::dark;
}

// Like the getters after it, this builds the dark and the light set in full just to return one
// colour, so code that needs a colour repeatedly in a tight loop should keep it.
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
// The bookmark roles come straight from the palette, so black mode and mystic green do not alter
// them.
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

// Black mode is tested before mystic green and wins when both are on. The theme mode is not
// checked here, because contrastTextColor uses this dark colour in light mode too.
Color ThemeManager::darkBaseColor() {
    auto settings = ThemeSettings::current();
    if (settings->isBlackModeEnabled()) return withBrightness(b8(), 0.07);
    if (settings->mysticGreenTintEnabled()) return H(0.39, 0.2, 0.13);
    return b8();
}

// Only light mode takes the palette's value. In dark mode the colour is chosen here, since the
// dark sets always hold b8() and know nothing of the two switches. Black mode uses 0.08, slightly
// above darkBaseColor's 0.07, while mystic green gives the same colour in both.
Color ThemeManager::secondaryBackgroundColor() {
    auto settings = ThemeSettings::current();
    if (isLight()) return palette(settings->themeColorSelected()).light.secondaryBackground;
    if (settings->isBlackModeEnabled()) return withBrightness(b8(), 0.08);
    if (settings->mysticGreenTintEnabled()) return H(0.39, 0.2, 0.13);
    return b8();
}

// In light mode the text takes the dark base, so black mode and mystic green change this text
// colour even while the interface is light.
Color ThemeManager::contrastTextColor() {
    if (isLight()) return darkBaseColor();
    return withBrightness(Color::white(1), 0.95);
}

// In dark mode the surface is the base colour raised by 0.07 in brightness, from 0.07 to 0.14 in
// black mode and from 0.18 to 0.25 otherwise. With mystic green the base is 0.13, so the step to
// 0.25 is larger.
Color ThemeManager::elevatedBackgroundColor() {
    if (isLight()) return withBrightness(Color::white(1), 0.94);
    if (ThemeSettings::current()->isBlackModeEnabled()) return withBrightness(darkBaseColor(), 0.14);
    return withBrightness(darkBaseColor(), 0.25);
}

// Gives the same colours as elevatedBackgroundColor in light and black mode; only ordinary dark
// mode differs, with black at 0.35 instead of a raised surface. Keep the shared values in step
// when changing either method.
Color ThemeManager::alertDimmingColor() {
    if (isLight()) return withBrightness(Color::white(1), 0.94);
    if (ThemeSettings::current()->isBlackModeEnabled()) return withBrightness(darkBaseColor(), 0.14);
    return Color::black(0.35);
}

// Light mode is tested first, so black mode has no effect there. In black mode the white line is
// half as strong as in ordinary dark mode, 0.1 against 0.2.
Color ThemeManager::dividerColor() {
    if (isLight()) return Color::black(0.1);
    if (ThemeSettings::current()->isBlackModeEnabled()) return Color::white(1, 0.1);
    return Color::white(1, 0.2);
}
