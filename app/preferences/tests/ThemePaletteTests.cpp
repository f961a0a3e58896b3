/*
 * Checks theme colour derivation and the colour arithmetic beneath it against fixed numbers.
 * Palette tests pass a colour straight to ThemeManager::palette and compare the result by role.
 * Fixture tests install their own settings object, change its fields, then call the ThemeManager
 * accessors, which must follow each change. The golden rows, the role names, rolesOf and the
 * accessor list are parallel sequences of 15, so a role added or moved in one has to move in the
 * others. Nearly every colour goes through sameHSB, which tolerates rounding; EXPECT_EQ is kept
 * for results expected to be exact.
 */
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/preferences/ColorOperations.hpp"
#include "app/preferences/FixedThemeSettings.hpp"
#include "app/preferences/ThemeManager.hpp"
#include "app/preferences/ThemeSettings.hpp"
#include "platform/foundation/Shared.hpp"

using graphics::Color;

namespace {

// All three parts are fractions from 0 to 1, hue included, so 210 degrees is written 210.0 / 360.
struct HSBValue {
    double h, s, b;
};

// One expected palette: a preset index, a mode and the 15 role colours. The index goes straight
// into ThemeManager::presetColors(), so it must be below 12.
struct GoldenRow {
    int preset;
    ThemeMode mode;
    std::array<HSBValue, 15> roles;
};

// NB, WH, B8, DARK and LIGHT are shorthand for the included data and are undefined right after it,
// which keeps such short names out of the tests below.
#define NB                                                                                                   \
    HSBValue {                                                                                               \
        0, 0, 0.025                                                                                          \
    }
#define WH                                                                                                   \
    HSBValue {                                                                                               \
        0, 0, 1                                                                                              \
    }
#define B8                                                                                                   \
    HSBValue {                                                                                               \
        210.0 / 360, 0.88, 0.18                                                                              \
    }
// The macro is variadic because the preprocessor splits arguments at commas even inside braces, so
// each HSBValue would otherwise count as several arguments. The outer brace pair opens std::array,
// the inner one its built-in array. The trailing comma lets rows follow each other without
// separators.
#define DARK(p, ...) GoldenRow{p, ThemeMode::dark, {{__VA_ARGS__}}},
#define LIGHT(p, ...) GoldenRow{p, ThemeMode::light, {{__VA_ARGS__}}},
const std::vector<GoldenRow> kGolden = {
#include "data/ThemePaletteGolden.inc"
};
#undef NB
#undef WH
#undef B8
#undef DARK
#undef LIGHT

// Used only in failure messages. An entry out of step with rolesOf would blame the wrong role
// without changing any result.
const char* const kRoleNames[15] = {"tint",
                                    "background",
                                    "accent",
                                    "text",
                                    "converterAccent",
                                    "secondaryBackground",
                                    "secondaryText",
                                    "functionKey",
                                    "operatorKey",
                                    "clearKey",
                                    "bookmarkCellBackground",
                                    "bookmarkCellBorder",
                                    "bookmarkTitle",
                                    "bookmarkValue",
                                    "bookmarkDetail"};

// Flattens the struct into the column order of the golden rows, so that index i means the same
// role in actual[i], row.roles[i] and kRoleNames[i].
std::array<Color, 15> rolesOf(const ThemeRoles& r) {
    return {r.tint,
            r.background,
            r.accent,
            r.text,
            r.converterAccent,
            r.secondaryBackground,
            r.secondaryText,
            r.functionKey,
            r.operatorKey,
            r.clearKey,
            r.bookmarkCellBackground,
            r.bookmarkCellBorder,
            r.bookmarkTitle,
            r.bookmarkValue,
            r.bookmarkDetail};
}

// Compared in HSB: hue is circular (1 is 0) and means nothing for greys and black.
::testing::AssertionResult sameHSB(const Color& actual, HSBValue expected, double alpha = 1) {
    // Absorbs the floating-point error of going from HSB to RGB and back, yet is far below the
    // 0.01 steps in which most expected values are written.
    constexpr double eps = 1e-9;
    auto c = actual.hsba();
    double hueDelta = std::fabs(c.hue - expected.h);
    // Takes the shorter way round the circle. For expected 1 and reported 0 the plain difference
    // is 1, and |1 - 1| gives 0, so the hues agree.
    hueDelta = std::min(hueDelta, std::fabs(1 - hueDelta));
    // Judged from the expected colour alone. With saturation or brightness 0 the hue written in a
    // test is ignored, while saturation, brightness and alpha are still compared.
    bool hueMatters = expected.s > eps && expected.b > eps;
    if ((hueMatters && hueDelta > eps) || std::fabs(c.saturation - expected.s) > eps ||
        std::fabs(c.brightness - expected.b) > eps || std::fabs(c.alpha - alpha) > eps) {
        return ::testing::AssertionFailure()
               << "got " << c.hue << "/" << c.saturation << "/" << c.brightness << " a " << c.alpha
               << ", want " << expected.h << "/" << expected.s << "/" << expected.b << " a " << alpha;
    }
    return ::testing::AssertionSuccess();
}

// Gives each test a fresh settings object in place of the shared ThemeSettings. Tests keep writing
// through the settings pointer after the override is installed.
class ThemeFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        settings = std::make_shared<FixedThemeSettings>();
        // The override lives as long as the fixture object. Since scope is declared after
        // settings, it is destroyed first, before the fixture drops its own pointer to the
        // settings.
        scope = std::make_unique<foundation::Shared<ThemeSettings>::Override>(settings);
    }
    std::shared_ptr<FixedThemeSettings> settings;
    std::unique_ptr<foundation::Shared<ThemeSettings>::Override> scope;
};

} // namespace

TEST(ThemePalette, PresetsMatchTheGoldenTable) {
    // 12 presets times 2 modes. These two checks are ASSERTs because the loop indexes the preset
    // list without a range check, and a truncated table would otherwise pass unnoticed.
    ASSERT_EQ(kGolden.size(), 24u);
    ASSERT_EQ(ThemeManager::presetColors().size(), 12u);
    for (const auto& row : kGolden) {
        // No settings are involved here: the palette depends on the colour passed in, and roles()
        // picks the dark or light half.
        ThemePalette palette =
            ThemeManager::palette(ThemeManager::presetColors()[static_cast<std::size_t>(row.preset)]);
        auto actual = rolesOf(palette.roles(row.mode));
        for (std::size_t i = 0; i < 15; ++i) {
            EXPECT_TRUE(sameHSB(actual[i], row.roles[i]))
                << "preset " << row.preset << (row.mode == ThemeMode::dark ? " dark " : " light ")
                << kRoleNames[i];
        }
    }
}

// Pins the values and order of the presets by themselves. The golden rows refer to presets by
// index, so reordering the list would pair each row with another colour.
TEST(ThemePalette, PresetListIsTheTable) {
    const double table[12][3] = {{0.43, 0.71, 0.99}, {0.52, 0.87, 0.99}, {0.08, 0.85, 0.99},
                                 {0.97, 0.94, 0.99}, {0.99, 0.33, 0.38}, {0.75, 0.79, 0.80},
                                 {0.91, 0.60, 0.99}, {0.10, 0.54, 0.99}, {0.50, 0.75, 0.88},
                                 {0.60, 0.60, 0.89}, {1.00, 0.66, 0.91}, {0.14, 0.78, 0.94}};
    for (std::size_t i = 0; i < 12; ++i) {
        EXPECT_TRUE(sameHSB(ThemeManager::presetColors()[i], {table[i][0], table[i][1], table[i][2]})) << i;
    }
}

TEST(ThemePalette, CustomColourUsesTheGenericDerivation) {
    Color c = Color::hsb(0.3, 0.5, 0.6);
    ThemePalette p = ThemeManager::palette(c);
    EXPECT_TRUE(sameHSB(p.dark.tint, {0.3, 0.5, 0.78}));
    EXPECT_TRUE(sameHSB(p.dark.accent, {0.3, 0.5, 1}));
    EXPECT_TRUE(sameHSB(p.dark.text, {0, 0, 0.9}));
    EXPECT_TRUE(sameHSB(p.dark.bookmarkTitle, {0, 0, 1}));
    EXPECT_TRUE(sameHSB(p.light.tint, {0.3, 0.5, 0.6 * 0.5625}));
    EXPECT_TRUE(sameHSB(p.light.accent, {0.3, 0.5, 0.5}));
    // Saturation 0.01 is still above the comparison tolerance, so hue 0.43 is really checked here.
    // In the two bookmark cell colours below, saturation is 0 and the 0.43 has no effect.
    EXPECT_TRUE(sameHSB(p.light.secondaryBackground, {0.43, 0.01, 0.96}));
    EXPECT_TRUE(sameHSB(p.light.secondaryText, {0.43, 0.01, 0.2}));
    EXPECT_TRUE(sameHSB(p.light.functionKey, {0.43, 0.01, 0.5}));
    EXPECT_TRUE(sameHSB(p.light.clearKey, {0.97, 0.86, 0.98}));
    EXPECT_TRUE(sameHSB(p.light.bookmarkCellBackground, {0.43, 0, 0.96}));
    EXPECT_TRUE(sameHSB(p.light.bookmarkCellBorder, {0.43, 0, 0.86}));
    EXPECT_TRUE(sameHSB(p.light.bookmarkValue, {0.3, 0.5, 0.5}));
    EXPECT_TRUE(sameHSB(p.light.bookmarkDetail, {0, 0, 0.2}));
    // Compares two roles with each other instead of with a number, so the border must stay
    // identical to the background in the dark palette.
    EXPECT_EQ(p.dark.background, p.dark.bookmarkCellBorder);
    EXPECT_EQ(p.light.background, (Color{1, 1, 1, 1}));
}

// Colours within one percent per component of a preset take its tuned palette; the rest fall back
// to the formula. Dark text tells them apart: brightness 0.95 for preset 3, 0.9 for the formula.
TEST(ThemePalette, OnePercentToleranceAroundAPreset) {
    const Color preset3 = ThemeManager::presetColors()[3];
    const ThemePalette tuned = ThemeManager::palette(preset3);

    // Each channel moves by 0.9 percent, in differing directions, which stays just inside the
    // limit.
    Color near = preset3;
    near.red *= 1.009;
    near.green *= 0.991;
    near.blue *= 1.009;
    ThemePalette p = ThemeManager::palette(near);
    EXPECT_TRUE(sameHSB(p.dark.text, {0.97, 0, 0.95}));
    EXPECT_EQ(p.dark.clearKey, tuned.dark.clearKey);

    Color far = preset3;
    // One channel off by 2 percent is enough to lose the match, even though green and blue are
    // untouched.
    far.red *= 0.98;
    EXPECT_TRUE(sameHSB(ThemeManager::palette(far).dark.text, {0, 0, 0.9}));

    // Pure red: the tolerance comes from its own zero green and blue, so no preset matches.
    ThemePalette red = ThemeManager::palette(Color{1, 0, 0, 1});
    EXPECT_TRUE(sameHSB(red.dark.text, {0, 0, 0.9}));
    EXPECT_TRUE(sameHSB(red.light.accent, {0, 1, 0.5}));
}

TEST_F(ThemeFixture, AccessorsReadModeAndColourOnEveryCall) {
    // Same order as rolesOf. Index 5 is empty because the secondary background accessor also
    // depends on blackMode and mysticGreen, which have a test of their own below.
    const std::vector<std::function<Color()>> accessors = {ThemeManager::tintColor,
                                                           ThemeManager::backgroundColor,
                                                           ThemeManager::accentColor,
                                                           ThemeManager::textColor,
                                                           ThemeManager::converterAccentColor,
                                                           nullptr,
                                                           ThemeManager::secondaryTextColor,
                                                           ThemeManager::functionKeyColor,
                                                           ThemeManager::operatorKeyColor,
                                                           ThemeManager::clearKeyColor,
                                                           ThemeManager::bookmarkCellBackgroundColor,
                                                           ThemeManager::bookmarkCellBorderColor,
                                                           ThemeManager::bookmarkTitleColor,
                                                           ThemeManager::bookmarkValueColor,
                                                           ThemeManager::bookmarkDetailColor};
    for (const auto& row : kGolden) {
        // Colour and mode change between rows without rebuilding anything, so an accessor that
        // remembered an earlier answer would fail from a later row on.
        settings->themeColor = ThemeManager::presetColors()[static_cast<std::size_t>(row.preset)];
        settings->themeMode = row.mode == ThemeMode::light ? 1 : 0;
        for (std::size_t i = 0; i < 15; ++i) {
            if (!accessors[i]) continue;
            EXPECT_TRUE(sameHSB(accessors[i](), row.roles[i]))
                << "preset " << row.preset << " " << kRoleNames[i];
        }
    }
}

TEST_F(ThemeFixture, EffectiveThemeMode) {
    settings->themeColor = ThemeManager::presetColors()[0];
    // Values other than 0 and 1 fall back to dark, checked on both sides of the valid range with 2
    // and -1.
    settings->themeMode = 2;
    EXPECT_EQ(ThemeManager::effectiveThemeMode(), ThemeMode::dark);
    settings->themeMode = -1;
    EXPECT_EQ(ThemeManager::effectiveThemeMode(), ThemeMode::dark);
    // Default theme colour, dark: lighter(c) caps 0.99 x 1.3 at 1.
    EXPECT_TRUE(sameHSB(ThemeManager::tintColor(), {0.43, 0.71, 1}));

    // With the extension flag set, themeModeForExtension decides and themeMode is ignored. The two
    // fields hold opposite values here, and again below with the flag off, so reading the wrong
    // one gives the wrong mode.
    settings->accessFromSafariExtension = true;
    settings->themeModeForExtension = 1;
    settings->themeMode = 0;
    EXPECT_EQ(ThemeManager::effectiveThemeMode(), ThemeMode::light);
    EXPECT_EQ(ThemeManager::textColor(), ThemeManager::palette(settings->themeColor).light.text);
    EXPECT_EQ(ThemeManager::secondaryBackgroundColor(),
              ThemeManager::palette(settings->themeColor).light.secondaryBackground);

    settings->accessFromSafariExtension = false;
    settings->themeMode = 1;
    settings->themeModeForExtension = 0;
    EXPECT_EQ(ThemeManager::effectiveThemeMode(), ThemeMode::light);
}

// Runs all eight combinations of black mode, mystic green and theme mode for preset 0. In the
// dark, black mode wins over mystic green: the rows with both switches on equal those with black
// mode alone.
TEST_F(ThemeFixture, SurfacesOverBlackModeMysticGreenAndMode) {
    const HSBValue b8{210.0 / 360, 0.88, 0.18};
    const HSBValue green{0.39, 0.2, 0.13};
    // One combination of switches followed by the surfaces it must produce. Dividers are given as
    // white level and alpha because they are pure greys compared exactly.
    struct Case {
        bool black, mystic;
        int mode;
        HSBValue darkBase, secondary, contrast, elevated;
        HSBValue dimming;
        double dimmingAlpha;
        double dividerWhite, dividerAlpha;
    };
    const HSBValue lightS{0.43, 0.03, 0.96}; // preset 0's light secondary background
    // Black mode keeps the hue and saturation of b8 and lowers only the brightness: 0.07 for the
    // base, 0.08 for the secondary background and 0.14 for elevated surfaces.
    const HSBValue black07{b8.h, b8.s, 0.07};
    const std::vector<Case> cases = {
        // dark
        {false, false, 0, b8, b8, {0, 0, 0.95}, {b8.h, b8.s, 0.25}, {0, 0, 0}, 0.35, 1, 0.2},
        {true,
         false,
         0,
         black07,
         {b8.h, b8.s, 0.08},
         {0, 0, 0.95},
         {b8.h, b8.s, 0.14},
         {b8.h, b8.s, 0.14},
         1,
         1,
         0.1},
        {false, true, 0, green, green, {0, 0, 0.95}, {0.39, 0.2, 0.25}, {0, 0, 0}, 0.35, 1, 0.2},
        {true,
         true,
         0,
         black07,
         {b8.h, b8.s, 0.08},
         {0, 0, 0.95},
         {b8.h, b8.s, 0.14},
         {b8.h, b8.s, 0.14},
         1,
         1,
         0.1},
        // light: both switches change nothing except the dark base that contrast text uses
        {false, false, 1, b8, lightS, b8, {0, 0, 0.94}, {0, 0, 0.94}, 1, 0, 0.1},
        {true, false, 1, black07, lightS, black07, {0, 0, 0.94}, {0, 0, 0.94}, 1, 0, 0.1},
        {false, true, 1, green, lightS, green, {0, 0, 0.94}, {0, 0, 0.94}, 1, 0, 0.1},
        {true, true, 1, black07, lightS, black07, {0, 0, 0.94}, {0, 0, 0.94}, 1, 0, 0.1},
    };
    settings->themeColor = ThemeManager::presetColors()[0];
    for (const auto& c : cases) {
        settings->blackMode = c.black;
        settings->mysticGreen = c.mystic;
        settings->themeMode = c.mode;
        // Names the combination in each failure message, since the loop would otherwise not show
        // which row failed.
        std::string label = std::string("black ") + (c.black ? "on" : "off") + " mystic " +
                            (c.mystic ? "on" : "off") + " mode " + std::to_string(c.mode);
        EXPECT_TRUE(sameHSB(ThemeManager::darkBaseColor(), c.darkBase)) << label;
        EXPECT_TRUE(sameHSB(ThemeManager::secondaryBackgroundColor(), c.secondary)) << label;
        EXPECT_TRUE(sameHSB(ThemeManager::contrastTextColor(), c.contrast)) << label;
        EXPECT_TRUE(sameHSB(ThemeManager::elevatedBackgroundColor(), c.elevated)) << label;
        // The alpha is part of the expectation: dark without black mode dims with black at 0.35,
        // while the other rows use an opaque colour equal to the elevated background.
        EXPECT_TRUE(sameHSB(ThemeManager::alertDimmingColor(), c.dimming, c.dimmingAlpha)) << label;
        EXPECT_EQ(ThemeManager::dividerColor(), Color::white(c.dividerWhite, c.dividerAlpha)) << label;
    }
}

// lighter multiplies brightness by 1.3 with a cap at 1, and darker multiplies by 0.75: 0.8 becomes
// 1 (from 1.04) or 0.6, and 0.5 becomes 0.65. Hue, saturation and alpha 0.7 must survive.
TEST(ColorOperations, BrightnessChanges) {
    Color c = Color::hsb(0.5, 0.4, 0.8, 0.7);
    EXPECT_TRUE(sameHSB(withBrightness(c, 0.3), {0.5, 0.4, 0.3}, 0.7));
    EXPECT_TRUE(sameHSB(lighter(c), {0.5, 0.4, 1}, 0.7));
    EXPECT_TRUE(sameHSB(lighter(Color::hsb(0.5, 0.4, 0.5)), {0.5, 0.4, 0.65}));
    EXPECT_TRUE(sameHSB(darker(c), {0.5, 0.4, 0.6}, 0.7));
    // A colour that cannot report HSB comes back unchanged.
    Color broken{std::nan(""), 0, 0, 1};
    Color same = withBrightness(broken, 0.5);
    // NaN is not equal to itself, so an equality check could never confirm that the red channel
    // was kept.
    EXPECT_TRUE(std::isnan(same.red));
    EXPECT_EQ(same.green, 0);
    EXPECT_TRUE(std::isnan(lighter(broken).red));
    EXPECT_TRUE(std::isnan(darker(broken).red));
}

// Near-black text goes on colours with luminance above 0.65 and white text on the rest. 0.65 and
// 0.66 pin both sides of the limit.
TEST(ColorOperations, ContrastingTextColor) {
    EXPECT_TRUE(sameHSB(contrastingTextColor(Color::white(1)), {0, 0, 0.025}));
    EXPECT_EQ(contrastingTextColor(Color::white(0.5)), (Color{1, 1, 1, 1}));
    // Luminance exactly at 0.65 is not above it.
    EXPECT_EQ(contrastingTextColor(Color::white(0.65)), (Color{1, 1, 1, 1}));
    EXPECT_TRUE(sameHSB(contrastingTextColor(Color::white(0.66)), {0, 0, 0.025}));
}

TEST(ColorOperations, ApproximateEquality) {
    Color q{0.5, 0.5, 0.5, 1};
    // One percent of 0.5 is 0.005, so a difference of 0.004 passes, and the 0.01 on the next line
    // does not. Alpha has to be within tolerance as well.
    EXPECT_TRUE(isApproximatelyEqual(q, Color{0.504, 0.496, 0.5, 0.995}, false));
    EXPECT_FALSE(isApproximatelyEqual(q, Color{0.51, 0.5, 0.5, 1}, false));
    // The last argument set to true demands exact equality: 0.504 against 0.5 was accepted above
    // and is rejected here.
    EXPECT_FALSE(isApproximatelyEqual(q, Color{0.504, 0.5, 0.5, 1}, true));
    EXPECT_TRUE(isApproximatelyEqual(q, q, true));
    // Zero demands zero; a negative component never matches, not even itself.
    EXPECT_FALSE(isApproximatelyEqual(Color{1, 0, 0, 1}, Color{1, 0.001, 0, 1}, false));
    Color extended{-0.1, 0.5, 0.5, 1};
    EXPECT_FALSE(isApproximatelyEqual(extended, extended, false));
    EXPECT_TRUE(isApproximatelyEqual(extended, extended, true));
}

TEST(ColorOperations, ScaledInitialisersAndComponents) {
    // Hue in degrees with saturation and brightness in percent must give the same colour as
    // fractions. The call with 0.5, 0.5, 1 shows that a 1 among fractions means full brightness,
    // not one percent.
    Color degrees = colorFromHSB(210, 88, 18, 1);
    Color fractions = colorFromHSB(210.0 / 360, 0.88, 0.18, 1);
    EXPECT_TRUE(sameHSB(degrees, {210.0 / 360, 0.88, 0.18}));
    EXPECT_TRUE(isApproximatelyEqual(degrees, fractions, false));
    EXPECT_TRUE(sameHSB(colorFromHSB(0.5, 0.5, 1, 1), {0.5, 0.5, 1}));
    EXPECT_EQ(colorFromHSB(0.5, 0.5, 1, 0.5).alpha, 0.5);

    // Channels on the 0 to 255 scale are divided by 255, so 127.5 becomes exactly 0.5, while
    // values already within 0 to 1 stay as they are. Alpha is not rescaled in either case.
    EXPECT_EQ(colorFromRGB(255, 0, 127.5, 0.5), (Color{1, 0, 0.5, 0.5}));
    EXPECT_EQ(colorFromRGB(1, 0.5, 0, 1), (Color{1, 0.5, 0, 1}));

    // Hue comes back in whole degrees, since 0.52 x 360 is 187.2, and saturation and brightness in
    // percent; alpha stays a fraction. rgbaComponents does no scaling at all.
    EXPECT_EQ(hsbaComponents(Color::hsb(0.52, 0.87, 0.99)), (std::array<double, 4>{187, 87, 99, 1}));
    EXPECT_EQ(rgbaComponents(Color{0.1, 0.2, 0.3, 0.4}), (std::array<double, 4>{0.1, 0.2, 0.3, 0.4}));
}
