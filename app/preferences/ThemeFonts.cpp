/*
 * Builds the theme's fonts and the symbol settings that go with them. Most fonts pair a design
 * size with a constant row of size offsets and weights; make() applies the row to the current
 * settings and hands the result to ThemeManager::font, which applies Dynamic Type and the Bold
 * Text choice last. The two scaled fonts skip the rows and go to that last step directly. Symbols
 * follow the same font mode and scale factor but use their own weight table. Nothing is cached
 * here, so a settings change shows at the next call.
 */
#include "app/preferences/ThemeManager.hpp"

#include "app/preferences/ThemeSettings.hpp"

// The fonts and symbol configurations of the theme.

using graphics::Font;
using graphics::FontWeight;

namespace {

struct WeightPair {
    FontWeight normal;
    FontWeight bold;
};

// Size offsets in points and weights for one kind of font. The offsets are added before Dynamic
// Type scaling, so they grow or shrink with it. modes is indexed by the raw font mode, so its four
// entries must stay in the order 0 to 3.
struct FontRow {
    double pad;
    double se;
    bool addsScaleFactor;
    WeightPair modes[4];
};

using W = FontWeight;

// Despite the name, the two weights may differ; it serves the rows that repeat one pair in all
// four modes.
constexpr WeightPair same(W normal, W bold) {
    return {normal, bold};
}

// All four modes hold the same pair, so the user's font mode does not change this font; only Bold
// Text changes its weight.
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
// Carries the same weights as kMedium; only the offset for the first SE differs, -4 against -3.
const FontRow kLabel{
    2,
    -4,
    true,
    {{W::regular, W::medium}, {W::medium, W::semibold}, {W::semibold, W::bold}, {W::bold, W::heavy}}};
// The normal weight steps from light in mode 1 straight to medium in mode 2, so the modes are not
// evenly spaced.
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
// The -13 is by far the largest cut for the first SE: a design size of 60 becomes 47 there before
// the scale factor is added.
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
// Matches kLightKey except in mode 3, which is one step lighter here: medium instead of semibold.
const FontRow kDigitKey{
    2,
    -4,
    true,
    {{W::thin, W::light}, {W::light, W::regular}, {W::regular, W::medium}, {W::medium, W::semibold}}};
// The one row that leaves out the user's scale factor. Device offset and Dynamic Type still apply,
// so the size is not fixed.
const FontRow kMonospacedKey{2,
                             -4,
                             false,
                             {same(W::semibold, W::bold), same(W::semibold, W::bold),
                              same(W::semibold, W::bold), same(W::semibold, W::bold)}};

enum class DeviceClass { pad, iPhoneSE, other };

// The pad test comes first, so the first-SE check matters only for devices that are not pads.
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

// Adds up the size, then picks the weights. Example: kHeavy at size 20 on a first SE with a scale
// factor of 2 gives 20 - 3 + 2 = 19 points, and mode 1 gives semibold, or bold with Bold Text on.
// Dynamic Type is left to font(), so callers must not scale the size beforehand.
Font make(const FontRow& row, double size, bool monospacedDigits) {
    auto settings = ThemeSettings::current();
    double adjusted = size + deviceAdjustment(row, *settings);
    if (row.addsScaleFactor) adjusted += settings->fontScaleFactor();
    // The fallback to mode 1 also protects the array access below, since an unknown stored value
    // never becomes an index.
    auto mode = fontModeFromRawValue(settings->fontModeSelected()).value_or(FontMode::mode1);
    const WeightPair& weights = row.modes[rawValue(mode)];
    // font() takes the bold weight before the normal one, the reverse of WeightPair's order; both
    // have the same type, so a swap would still compile.
    return ThemeManager::font(monospacedDigits, weights.bold, weights.normal, adjusted);
}

Font italicised(const Font& upright, bool italic) {
    if (!italic) return upright;
    // When no italic variant is returned, the upright font is used, so the caller still gets a
    // font.
    return upright.withItalic().value_or(upright);
}

// Both limits are exclusive: a factor of exactly 6 gives medium, and exactly 3 gives the caller's
// fallback.
SymbolConfiguration::Scale largeOr(double scaleFactor, SymbolConfiguration::Scale otherwise) {
    if (scaleFactor > 6) return SymbolConfiguration::Scale::large;
    if (scaleFactor > 3) return SymbolConfiguration::Scale::medium;
    return otherwise;
}

// Bold Text is not consulted here, so symbols keep these weights even when the text beside them
// turns bolder.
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

FontMode ThemeManager::fontMode() {
    return fontModeFromRawValue(ThemeSettings::current()->fontModeSelected()).value_or(FontMode::mode1);
}

// The last step for all theme fonts. The size is scaled along the body text style, whatever the
// font is used for.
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
// Goes past make(), so device offset, scale factor and font mode have no effect; only Dynamic Type
// and Bold Text do.
Font ThemeManager::scaledRegularFont(double size, bool italic) {
    return italicised(font(false, W::medium, W::regular, size), italic);
}
// The normal weight is medium; semibold appears only with Bold Text on.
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
    // With size -2 on an iPad this is 14 - 2 + 2 = 14 points before the scale factor and Dynamic
    // Type.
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
    // The size is copied as it stands: a font from this class already carries its adjustments, and
    // adding them again would make the symbol outgrow its text.
    config.pointSize = matching.pointSize;
    config.weight = symbolWeight(fontMode());
    config.scale = largeOr(settings->fontScaleFactor(), SymbolConfiguration::Scale::defaultScale);
    return config;
}

SymbolConfiguration ThemeManager::smallSymbolConfiguration() {
    auto settings = ThemeSettings::current();
    SymbolConfiguration config;
    // Borrowing the size from regularFont makes the symbol follow the iPad offset, the scale
    // factor and Dynamic Type. The font's weight is ignored.
    config.pointSize = regularFont(10).pointSize;
    config.weight = symbolWeight(fontMode());
    // Medium is the smallest result here, so largeOr's middle limit of 3 would make no difference.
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
