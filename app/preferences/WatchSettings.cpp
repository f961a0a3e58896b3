/*
 * Reads the theme colour and the separators afresh from the shared settings object on each send,
 * archives them as one dictionary and hands that to the watch session as its application context;
 * no copy is kept between sends.
 */
#include "app/preferences/WatchSettings.hpp"

#include "app/preferences/UserDefaultsManager.hpp"
#include "platform/connectivity/KeyedArchiver.hpp"
#include "platform/connectivity/WatchSession.hpp"

foundation::PropertyDictionary WatchSettings::dictionary() {
    // With colour sync off, the components sent are the fixed hue turned into RGB, about [0.35, 1,
    // 0.69, 1].
    const auto colour = UserDefaultsManager::syncColorWithWatchEnabled()
                            ? UserDefaultsManager::shared().themeColorSelected()
                            : graphics::Color::hsb(0.42, 0.65, 1, 1);
    return foundation::PropertyDictionary{
        {"themeColorSelected", foundation::PropertyList{colour.red, colour.green, colour.blue, colour.alpha}},
        {"decimalSeparatorSelected", UserDefaultsManager::decimalSeparatorSelected()},
        {"groupingSeparatorSelected", UserDefaultsManager::groupingSeparatorSelected()},
    };
}

void WatchSettings::send(connectivity::WatchSession* session) {
    if (!session) return;
    const auto archive = connectivity::KeyedArchiver::archivedData(foundation::PropertyValue(dictionary()));
    if (!archive) return;
    (void)session->updateApplicationContext(foundation::PropertyDictionary{{"settings", *archive}});
}

void WatchSettings::send() {
    if (!connectivity::WatchSession::isSupported()) return;
    send(connectivity::WatchSession::defaultSession().get());
}
