/*
 * Each override returns the public field beside it, with no lookup and no caching, so a caller
 * assigns a field and the next read through ThemeSettings gives the new value.
 */
#pragma once
// Theme settings of fixed values, for tests and previews.
#include "app/preferences/ThemeSettings.hpp"

// Fixed values (tests, previews). Defaults are the settings' defaults on an ordinary phone.
class FixedThemeSettings : public ThemeSettings {
  public:
    int themeMode = 0;
    int themeModeForExtension = 0;
    bool accessFromSafariExtension = false;
    graphics::Color themeColor = graphics::Color::hsb(0.43, 0.71, 0.99);
    bool blackMode = false;
    bool mysticGreen = false;
    // Mode 1 is the weight whose image names take no suffix in imageNameSuffix.
    int fontMode = 1;
    double scaleFactor = 0;
    device::Idiom deviceIdiom = device::Idiom::phone;
    bool iPhoneSE = false;

    // A class cannot give a field and a function the same name, so the fields below carry names
    // slightly different from the overrides they serve.
    int themeModeSelected() const override { return themeMode; }
    int themeModeForExtensionSelected() const override { return themeModeForExtension; }
    bool isAccessFromSafariExtension() const override { return accessFromSafariExtension; }
    graphics::Color themeColorSelected() const override { return themeColor; }
    bool isBlackModeEnabled() const override { return blackMode; }
    bool mysticGreenTintEnabled() const override { return mysticGreen; }
    int fontModeSelected() const override { return fontMode; }
    double fontScaleFactor() const override { return scaleFactor; }
    device::Idiom idiom() const override { return deviceIdiom; }
    bool isFirstGenerationIPhoneSE() const override { return iPhoneSE; }
};
