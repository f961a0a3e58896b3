/*
 * Answers the theme's questions by asking the live settings store and the running device at that
 * moment, so a changed setting shows at the next call. Nothing is kept between calls, and no value
 * is checked or adjusted on the way through. Callers take the shared source from current() and
 * read it through the abstract interface, which lets a fixed source stand in without the theme
 * knowing.
 */
#include "app/preferences/ThemeSettings.hpp"

#include "app/preferences/Device.hpp"
#include "app/preferences/UserDefaultsManager.hpp"
#include "platform/foundation/Shared.hpp"

namespace {

// The settings store and the device, read afresh on every call.
class StoreThemeSettings : public ThemeSettings {
  public:
    int themeModeSelected() const override { return UserDefaultsManager::shared().themeModeSelected(); }
    int themeModeForExtensionSelected() const override {
        return UserDefaultsManager::shared().themeModeForExtensionSelected();
    }
    bool isAccessFromSafariExtension() const override {
        return UserDefaultsManager::isAccessFromSafariExtension();
    }
    graphics::Color themeColorSelected() const override {
        return UserDefaultsManager::shared().themeColorSelected();
    }
    bool isBlackModeEnabled() const override { return UserDefaultsManager::isBlackModeEnabled(); }
    bool mysticGreenTintEnabled() const override { return UserDefaultsManager::mysticGreenTintEnabled(); }
    int fontModeSelected() const override { return UserDefaultsManager::shared().fontModeSelected(); }
    double fontScaleFactor() const override { return UserDefaultsManager::shared().fontScaleFactor(); }
    device::Idiom idiom() const override { return device::current().idiom; }
    // Compared by description, so an unknown model named "iPhone SE" counts too.
    bool isFirstGenerationIPhoneSE() const override {
        const std::string current = Device::current().description();
        return current == Device::iPhoneSE.description() ||
               current == Device::simulator(Device::iPhoneSE).description();
    }
};

} // namespace

// Handed out as const, so holders can read the settings but not replace or change the source.
std::shared_ptr<const ThemeSettings> ThemeSettings::current() {
    return foundation::Shared<ThemeSettings>::get();
}

// The object holds no state of its own; two of them would give the same answers.
std::shared_ptr<ThemeSettings> ThemeSettings::makeShared() {
    return std::make_shared<StoreThemeSettings>();
}
