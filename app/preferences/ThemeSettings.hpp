#pragma once
// What the theme reads on every call: the theme and font settings and the device class. The
// default source reads the settings store and the device; tests and previews install fixed values.
#include <memory>

#include "platform/device/DeviceProfile.hpp"
#include "platform/graphics/Color.hpp"

class ThemeSettings {
  public:
    virtual ~ThemeSettings() = default;

    virtual int themeModeSelected() const = 0;
    virtual int themeModeForExtensionSelected() const = 0;
    virtual bool isAccessFromSafariExtension() const = 0;
    virtual graphics::Color themeColorSelected() const = 0;
    virtual bool isBlackModeEnabled() const = 0;
    virtual bool mysticGreenTintEnabled() const = 0;
    virtual int fontModeSelected() const = 0;
    virtual double fontScaleFactor() const = 0;
    // The user-interface idiom of the running device.
    virtual device::Idiom idiom() const = 0;
    // The device model's description is that of the first-generation iPhone SE (or its simulator).
    virtual bool isFirstGenerationIPhoneSE() const = 0;

    // The source every accessor reads: the one installed, else the settings store and device.
    static std::shared_ptr<const ThemeSettings> current();
    // Installs a source; nullptr returns to the settings store.
    static void install(std::shared_ptr<const ThemeSettings> settings);
    static std::shared_ptr<const ThemeSettings> storeBacked();
};

// Fixed values (tests, previews). Defaults are the settings' defaults on an ordinary phone.
class FixedThemeSettings : public ThemeSettings {
  public:
    int themeMode = 0;
    int themeModeForExtension = 0;
    bool accessFromSafariExtension = false;
    graphics::Color themeColor = graphics::Color::hsb(0.43, 0.71, 0.99);
    bool blackMode = false;
    bool mysticGreen = false;
    int fontMode = 1;
    double scaleFactor = 0;
    device::Idiom deviceIdiom = device::Idiom::phone;
    bool iPhoneSE = false;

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
