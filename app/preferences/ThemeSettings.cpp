#include "app/preferences/ThemeSettings.hpp"

#include <mutex>

#include "app/preferences/Device.hpp"
#include "app/preferences/UserDefaultsManager.hpp"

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

std::mutex& lock() {
    static std::mutex m;
    return m;
}

std::shared_ptr<const ThemeSettings>& installed() {
    static std::shared_ptr<const ThemeSettings> settings;
    return settings;
}

} // namespace

std::shared_ptr<const ThemeSettings> ThemeSettings::storeBacked() {
    static const std::shared_ptr<const ThemeSettings> store = std::make_shared<StoreThemeSettings>();
    return store;
}

std::shared_ptr<const ThemeSettings> ThemeSettings::current() {
    {
        std::lock_guard guard(lock());
        if (installed()) return installed();
    }
    return storeBacked();
}

void ThemeSettings::install(std::shared_ptr<const ThemeSettings> settings) {
    std::lock_guard guard(lock());
    installed() = std::move(settings);
}
