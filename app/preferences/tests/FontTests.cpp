/*
 * Checks the fonts, symbol configurations and sizes that ThemeManager derives from the theme
 * settings and the system text settings. Most tests run on a fixture that installs one settings
 * object as the shared source and then edits it in place, so the next accessor call sees the
 * change. A size is the base plus a device adjustment and, for many accessors, the user's scale
 * factor, all multiplied by the content size; a font's weight follows from the accessor, the font
 * mode and bold text. The last test leaves the fixture out and runs the accessors over a settings
 * store and device profiles.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/preferences/Device.hpp"
#include "app/preferences/FixedThemeSettings.hpp"
#include "app/preferences/ThemeManager.hpp"
#include "app/preferences/ThemeSettings.hpp"
#include "app/preferences/UserDefaultsManager.hpp"
#include "platform/foundation/Shared.hpp"
#include "platform/testing/Testing.hpp"

using graphics::Font;
using graphics::FontWeight;
using W = graphics::FontWeight;

namespace {

// The bold text flag and the content size multiplier belong to the graphics layer, outside the
// override, so both are reset before and after every test; otherwise one test's values would
// change the next one's sizes and weights.
class FontFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        settings = std::make_shared<FixedThemeSettings>();
        scope = std::make_unique<foundation::Shared<ThemeSettings>::Override>(settings);
        graphics::setBoldTextEnabled(false);
        graphics::setContentSizeMultiplier(1);
    }
    void TearDown() override {
        scope.reset();
        graphics::setBoldTextEnabled(false);
        graphics::setContentSizeMultiplier(1);
    }
    // pad() and iPhoneSE() each set one field and leave the other alone. After both calls the pad
    // adjustment applies, so a test that wants the SE values after pad() must set the phone idiom
    // again.
    void pad() { settings->deviceIdiom = device::Idiom::pad; }
    void iPhoneSE() { settings->iPhoneSE = true; }
    std::shared_ptr<FixedThemeSettings> settings;
    std::unique_ptr<foundation::Shared<ThemeSettings>::Override> scope;
};

Font sys(double size, FontWeight w, bool mono = false) {
    return mono ? Font::monospacedDigitSystemFont(size, w) : Font::systemFont(size, w);
}

} // namespace

TEST_F(FontFixture, KeyFontByDeviceAndBoldText) {
    EXPECT_EQ(ThemeManager::keyFont(19, true), sys(19, W::regular, true));
    graphics::setBoldTextEnabled(true);
    EXPECT_EQ(ThemeManager::keyFont(19, true), sys(19, W::medium, true));
    graphics::setBoldTextEnabled(false);
    pad();
    EXPECT_EQ(ThemeManager::keyFont(19, true).pointSize, 21);
    settings->deviceIdiom = device::Idiom::phone;
    iPhoneSE();
    EXPECT_EQ(ThemeManager::keyFont(19, true).pointSize, 15);
    // The idiom wins over the model.
    pad();
    EXPECT_EQ(ThemeManager::keyFont(19, false), sys(21, W::regular));
}

// Size adjustments per accessor: {iPad, iPhone SE, adds the scale factor}.
TEST_F(FontFixture, DeviceAdjustmentsAndScaleFactor) {
    struct Row {
        const char* name;
        Font (*make)(double);
        double pad, se;
        bool scaled;
    };
    // For example, boldAmount from a base of 20 with scale factor 5 gives 25 on a phone, 20 + 2 +
    // 5 = 27 on a pad and 20 - 13 + 5 = 12 on the SE. lightAmount and amount get smaller on a pad.
    const std::vector<Row> rows = {
        {"regular", ThemeManager::regularFont, 1, 0, true},
        {"semibold", ThemeManager::semiboldFont, 1, 0, true},
        {"scaledRegular", [](double s) { return ThemeManager::scaledRegularFont(s, false); }, 0, 0, false},
        {"scaledSemibold", [](double s) { return ThemeManager::scaledSemiboldFont(s, false); }, 0, 0, false},
        {"heavy", ThemeManager::heavyFont, 2, -3, true},
        {"light", ThemeManager::lightFont, 2, -3, true},
        {"currencyHeader", ThemeManager::currencyHeaderFont, 2, -4, true},
        {"monospacedKey", ThemeManager::monospacedKeyFont, 2, -4, false},
        {"lightAmount", [](double s) { return ThemeManager::lightAmountFont(s, false); }, -1, -6, true},
        {"amount", [](double s) { return ThemeManager::amountFont(s, false); }, -1, -6, true},
        {"boldAmount", [](double s) { return ThemeManager::boldAmountFont(s, false); }, 2, -13, true},
        {"medium", [](double s) { return ThemeManager::mediumFont(s, false); }, 2, -3, true},
        {"ultraLightExpression", [](double s) { return ThemeManager::ultraLightExpressionFont(s, false); }, 2,
         -3, true},
        {"thinExpression", [](double s) { return ThemeManager::thinExpressionFont(s, false); }, 2, -3, true},
        {"key", [](double s) { return ThemeManager::keyFont(s, false); }, 2, -4, true},
        {"lightKey", [](double s) { return ThemeManager::lightKeyFont(s, false); }, 2, -4, true},
        {"digitKey", [](double s) { return ThemeManager::digitKeyFont(s, false); }, 2, -4, true},
    };
    // Each row starts from fresh settings, which also clears the SE flag left by the row before.
    // They are assigned into the existing object because that is the one the override was given.
    for (const auto& row : rows) {
        *settings = FixedThemeSettings{};
        settings->scaleFactor = 5;
        double scale = row.scaled ? 5 : 0;
        EXPECT_EQ(row.make(20).pointSize, 20 + scale) << row.name;
        pad();
        EXPECT_EQ(row.make(20).pointSize, 20 + row.pad + scale) << row.name;
        settings->deviceIdiom = device::Idiom::phone;
        iPhoneSE();
        EXPECT_EQ(row.make(20).pointSize, 20 + row.se + scale) << row.name;
    }
    // Negative scale factors are used as stored.
    *settings = FixedThemeSettings{};
    settings->scaleFactor = -2;
    EXPECT_EQ(ThemeManager::heavyFont(20).pointSize, 18);
}

TEST_F(FontFixture, LabelFontIsAnOffsetFromFourteen) {
    // The argument is added to 14, not used as a size: 14 - 3 + 2 = 13. On the SE the label loses
    // 4, so an offset of 0 gives 14 + 2 - 4 = 12.
    settings->scaleFactor = 2;
    EXPECT_EQ(ThemeManager::labelFont(-3), sys(13, W::medium));
    iPhoneSE();
    EXPECT_EQ(ThemeManager::labelFont(0).pointSize, 12);
}

TEST_F(FontFixture, BoldAmountOnTheFirstSE) {
    iPhoneSE();
    // 20 - 13 + 1.5 = 8.5: the fraction is kept, not rounded.
    settings->scaleFactor = 1.5;
    EXPECT_EQ(ThemeManager::boldAmountFont(20, false).pointSize, 8.5);
}

TEST_F(FontFixture, DynamicTypeScalesTheAdjustedSize) {
    graphics::setContentSizeMultiplier(1.5);
    settings->scaleFactor = 2;
    pad();
    // The multiplier comes last, over base, pad adjustment and scale factor together: 22 * 1.5 =
    // 33. Scaling only the base would give 31. scaledRegularFont takes neither addition, so 10
    // becomes 15.
    EXPECT_DOUBLE_EQ(ThemeManager::keyFont(18, false).pointSize, (18 + 2 + 2) * 1.5);
    EXPECT_DOUBLE_EQ(ThemeManager::scaledRegularFont(10, false).pointSize, 15);
}

TEST_F(FontFixture, WeightsByFontModeAndBoldText) {
    struct Row {
        const char* name;
        Font (*make)(double);
        W normal[4];
        W bold[4];
    };
    // In every row the bold text weight is one step heavier than the normal one. The steps between
    // modes are not even, though: amount goes light, medium, semibold, bold and skips regular, so
    // a weight cannot be worked out by adding the mode to the first one. regular, semibold,
    // scaledSemibold and monospacedKey ignore the mode, and scaledSemibold is medium despite its
    // name.
    const std::vector<Row> rows = {
        {"regular",
         ThemeManager::regularFont,
         {W::regular, W::regular, W::regular, W::regular},
         {W::medium, W::medium, W::medium, W::medium}},
        {"semibold",
         ThemeManager::semiboldFont,
         {W::semibold, W::semibold, W::semibold, W::semibold},
         {W::bold, W::bold, W::bold, W::bold}},
        {"scaledSemibold",
         [](double s) { return ThemeManager::scaledSemiboldFont(s, false); },
         {W::medium, W::medium, W::medium, W::medium},
         {W::semibold, W::semibold, W::semibold, W::semibold}},
        {"heavy",
         ThemeManager::heavyFont,
         {W::medium, W::semibold, W::bold, W::heavy},
         {W::semibold, W::bold, W::heavy, W::black}},
        {"light",
         ThemeManager::lightFont,
         {W::light, W::regular, W::medium, W::semibold},
         {W::regular, W::medium, W::semibold, W::bold}},
        {"currencyHeader",
         ThemeManager::currencyHeaderFont,
         {W::light, W::regular, W::medium, W::semibold},
         {W::regular, W::medium, W::semibold, W::bold}},
        {"label",
         ThemeManager::labelFont,
         {W::regular, W::medium, W::semibold, W::bold},
         {W::medium, W::semibold, W::bold, W::heavy}},
        {"lightAmount",
         [](double s) { return ThemeManager::lightAmountFont(s, false); },
         {W::thin, W::light, W::medium, W::semibold},
         {W::light, W::regular, W::semibold, W::bold}},
        {"amount",
         [](double s) { return ThemeManager::amountFont(s, false); },
         {W::light, W::medium, W::semibold, W::bold},
         {W::regular, W::semibold, W::bold, W::heavy}},
        {"boldAmount",
         [](double s) { return ThemeManager::boldAmountFont(s, false); },
         {W::regular, W::semibold, W::bold, W::heavy},
         {W::medium, W::bold, W::heavy, W::black}},
        {"medium",
         [](double s) { return ThemeManager::mediumFont(s, false); },
         {W::regular, W::medium, W::semibold, W::bold},
         {W::medium, W::semibold, W::bold, W::heavy}},
        {"ultraLightExpression",
         [](double s) { return ThemeManager::ultraLightExpressionFont(s, false); },
         {W::ultraLight, W::light, W::regular, W::medium},
         {W::thin, W::regular, W::medium, W::semibold}},
        {"thinExpression",
         [](double s) { return ThemeManager::thinExpressionFont(s, false); },
         {W::thin, W::light, W::regular, W::semibold},
         {W::light, W::regular, W::medium, W::bold}},
        {"key",
         [](double s) { return ThemeManager::keyFont(s, false); },
         {W::light, W::regular, W::medium, W::semibold},
         {W::regular, W::medium, W::semibold, W::bold}},
        {"lightKey",
         [](double s) { return ThemeManager::lightKeyFont(s, false); },
         {W::thin, W::light, W::regular, W::semibold},
         {W::light, W::regular, W::medium, W::bold}},
        {"digitKey",
         [](double s) { return ThemeManager::digitKeyFont(s, false); },
         {W::thin, W::light, W::regular, W::medium},
         {W::light, W::regular, W::medium, W::semibold}},
        {"monospacedKey",
         ThemeManager::monospacedKeyFont,
         {W::semibold, W::semibold, W::semibold, W::semibold},
         {W::bold, W::bold, W::bold, W::bold}},
    };
    for (const auto& row : rows) {
        // A size of 0 will do because only the weight is compared. The loop ends with bold text
        // on, which is why it is switched off before the out-of-range modes below.
        for (int mode = 0; mode < 4; ++mode) {
            settings->fontMode = mode;
            graphics::setBoldTextEnabled(false);
            EXPECT_EQ(row.make(0).weight, row.normal[mode]) << row.name << " mode " << mode;
            graphics::setBoldTextEnabled(true);
            EXPECT_EQ(row.make(0).weight, row.bold[mode]) << row.name << " mode " << mode << " bold";
        }
    }
    // A stored mode outside 0...3 reads as mode 1.
    graphics::setBoldTextEnabled(false);
    // Mode 1 makes heavy semibold; clamping 7 to the nearest mode, 3, would give heavy instead.
    settings->fontMode = 7;
    EXPECT_EQ(ThemeManager::heavyFont(10).weight, W::semibold);
    settings->fontMode = -1;
    EXPECT_EQ(ThemeManager::fontMode(), FontMode::mode1);
}

TEST_F(FontFixture, DigitsAndItalic) {
    EXPECT_TRUE(ThemeManager::monospacedKeyFont(24).monospacedDigits);
    EXPECT_FALSE(ThemeManager::heavyFont(24).monospacedDigits);
    // The flag of amountFont asks for digits of equal width, while the flag of scaledRegularFont
    // below asks for italic, so the same `true` means different things by accessor.
    EXPECT_FALSE(ThemeManager::amountFont(24, false).monospacedDigits);
    EXPECT_TRUE(ThemeManager::amountFont(24, true).monospacedDigits);
    EXPECT_TRUE(ThemeManager::amountFont(24, true).isSystemFont());
    EXPECT_TRUE(ThemeManager::scaledRegularFont(12, true).italic);
    EXPECT_FALSE(ThemeManager::scaledRegularFont(12, false).italic);
    settings->scaleFactor = 5;
    EXPECT_EQ(ThemeManager::scaledSemiboldFont(12, true).pointSize, 12);
    EXPECT_EQ(ThemeManager::monospacedKeyFont(24).pointSize, 24);
}

TEST_F(FontFixture, SymbolConfigurations) {
    const W expected[4] = {W::thin, W::light, W::regular, W::semibold};
    // Bold text is on to show that symbols, unlike fonts, do not get heavier with it: the weights
    // equal the normal row of lightKey above, not its bold one.
    graphics::setBoldTextEnabled(true);
    for (int mode = 0; mode < 4; ++mode) {
        settings->fontMode = mode;
        EXPECT_EQ(ThemeManager::symbolConfiguration(Font::systemFont(13)).weight, expected[mode]);
        EXPECT_EQ(ThemeManager::smallSymbolConfiguration().weight, expected[mode]);
    }
    graphics::setBoldTextEnabled(false);
    using S = SymbolConfiguration::Scale;
    // The symbol scale steps up between 3 and 4 and again between 6 and 7. In these cases the two
    // configurations differ only up to 3, where the matching one keeps the default scale and the
    // small one is already medium.
    const struct {
        double scaleFactor;
        S matching, small;
    } cases[] = {{0, S::defaultScale, S::medium},
                 {3, S::defaultScale, S::medium},
                 {4, S::medium, S::medium},
                 {6, S::medium, S::medium},
                 {7, S::large, S::large}};
    for (const auto& c : cases) {
        settings->scaleFactor = c.scaleFactor;
        EXPECT_EQ(ThemeManager::symbolConfiguration(Font::systemFont(13)).scale, c.matching) << c.scaleFactor;
        EXPECT_EQ(ThemeManager::smallSymbolConfiguration().scale, c.small) << c.scaleFactor;
    }
    settings->scaleFactor = 2;
    pad();
    // Both sizes come to 13, but in different ways. The matching configuration keeps the size of
    // the font passed in, untouched by pad and scale factor, while the small one follows
    // regularFont(10): 10 + 1 for the pad + 2 = 13.
    EXPECT_EQ(ThemeManager::symbolConfiguration(Font::systemFont(13)).pointSize, 13);
    EXPECT_EQ(ThemeManager::smallSymbolConfiguration().pointSize, ThemeManager::regularFont(10).pointSize);
    EXPECT_EQ(ThemeManager::smallSymbolConfiguration().pointSize, 13);
}

TEST_F(FontFixture, DeviceMeasures) {
    EXPECT_EQ(ThemeManager::amountSymbolAttributeValue(), 32);
    EXPECT_EQ(ThemeManager::keypadIconSize(), (graphics::Size{44, 44}));
    iPhoneSE();
    EXPECT_EQ(ThemeManager::amountSymbolAttributeValue(), 22);
    EXPECT_EQ(ThemeManager::keypadIconSize(), (graphics::Size{36, 36}));
    // The SE flag is still set here, so these values also show that the pad idiom takes
    // precedence.
    pad();
    EXPECT_EQ(ThemeManager::amountSymbolAttributeValue(), 43);
    EXPECT_EQ(ThemeManager::keypadIconSize(), (graphics::Size{46, 46}));
}

// Runs without the fixture's override, so ThemeManager reads its default source, backed by the
// settings store and the device profile.
TEST(FontSettingsSource, DefaultSourceReadsTheStoreAndDevice) {
    varnel_testing::TempHome home;
    // The temporary home has to come first, because makeFresh() opens the stores at the current
    // data home; in the other order the writes below would land in the earlier home.
    foundation::Shared<UserDefaultsManager>::Override store(UserDefaultsManager::makeFresh());
    auto previous = device::current();
    device::setCurrent(*device::profileNamed("iPad Pro (12.9-inch) (6th generation)"));
    EXPECT_EQ(ThemeManager::keypadIconSize(), (graphics::Size{46, 46}));
    // The model is fixed for the process; the first-generation SE is told by its description.
    device::setCurrent(*device::profileNamed("iPhone 14"));
    const std::string model = Device::current().description();
    bool se = model == "iPhone SE" || model == "Simulator (iPhone SE)";
    EXPECT_EQ(ThemeManager::keypadIconSize(), se ? (graphics::Size{36, 36}) : (graphics::Size{44, 44}));
    // The starting profile must be back before the font size check below: on a pad, heavyFont(10)
    // with scale factor 4 would give 16, not 14.
    device::setCurrent(previous);

    // Store values reach the accessors on the next call.
    EXPECT_EQ(ThemeManager::fontMode(), FontMode::mode1);
    UserDefaultsManager::shared().setFontModeSelected(3);
    EXPECT_EQ(ThemeManager::fontMode(), FontMode::mode3);
    UserDefaultsManager::shared().setFontScaleFactor(4);
    EXPECT_EQ(ThemeManager::heavyFont(10).pointSize, 14);
    EXPECT_EQ(ThemeManager::effectiveThemeMode(), ThemeMode::dark);
    UserDefaultsManager::shared().setThemeModeSelected(1);
    EXPECT_EQ(ThemeManager::effectiveThemeMode(), ThemeMode::light);
    UserDefaultsManager::shared().setThemeColorSelected(ThemeManager::presetColors()[5]);
    EXPECT_EQ(ThemeManager::tintColor(), ThemeManager::presetColors()[5]);
}
