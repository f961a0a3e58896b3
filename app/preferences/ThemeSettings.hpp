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

    // The source every accessor reads: the settings store and the device, made on first use;
    // tests and previews install fixed values for a scope with foundation::Shared<ThemeSettings>::Override.
    static std::shared_ptr<const ThemeSettings> current();
    static std::shared_ptr<ThemeSettings> makeShared();
};
