/*
 * Connects application events to the settings, the converter and the background services. Launch
 * and each activation post a read of the focus filter to the main run loop; its values go into the
 * settings, and the home screen is then refreshed. If there is no home screen yet, the pending
 * refresh or error message waits in members until setWindow() delivers it. Calls to sync, widgets,
 * indexing and bookmark locking go through Services, whose entries can be replaced one by one.
 */
#include "app/shell/AppDelegate.hpp"

#include <algorithm>

#include "app/bookmarks/BookmarkPrivacyLock.hpp"
#include "app/bookmarks/QuondelCloudKitSyncer.hpp"
#include "app/bookmarks/QuondelDBManager.hpp"
#include "app/converter/ConverterVC.hpp"
#include "app/interface-kit/ViewUtilities.hpp"
#include "app/preferences/SettingsKeys.hpp"
#include "app/preferences/UserDefaultsManager.hpp"
#include "app/shell/FocusFilterProvider.hpp"
#include "app/shell/HomeVC.hpp"
#include "app/shell/ScreenshotState.hpp"
#include "app/shell/ShellHooks.hpp"
#include "app/widget-shared/FocusFilterFile.hpp"
#include "platform/cloud/CloudNotification.hpp"
#include "platform/cloud/RemoteNotifications.hpp"
#include "platform/foundation/Console.hpp"
#include "platform/foundation/NotificationCenter.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/foundation/StringFormat.hpp"
#include "platform/foundation/StringTable.hpp"
#include "platform/ui/Application.hpp"
#include "platform/widgets/WidgetCenter.hpp"

namespace K = SettingsKey;

// Fills only the entries the caller left empty. The function defaults look up their shared objects
// when called, not here; the focus filter provider is the exception and is fetched at once.
AppDelegate::AppDelegate(Services services) : services_(std::move(services)) {
    if (!services_.focusFilter) services_.focusFilter = foundation::Shared<FocusFilterProvider>::get();
    if (!services_.setupSync) services_.setupSync = [] { QuondelCloudKitSyncer::shared().setupSync(); };
    if (!services_.subscriptionIdentifiers)
        services_.subscriptionIdentifiers = [] {
            // Without a sync engine the list is empty, so no push matches and each one ends as no
            // data.
            auto& engine = QuondelCloudKitSyncer::shared().syncEngine();
            return engine ? engine->subscriptionIdentifiers() : std::vector<std::string>{};
        };
    if (!services_.reloadAllTimelines)
        services_.reloadAllTimelines = [] { widgets::WidgetCenter::shared().reloadAllTimelines(); };
    if (!services_.indexSpotlight)
        services_.indexSpotlight = [] { QuondelDBManager::shared().indexSpotlight(); };
    if (!services_.relockPrivateBookmarks)
        services_.relockPrivateBookmarks = [] { BookmarkPrivacyLock::relock(); };
    if (!services_.receivePushes)
        services_.receivePushes = [](auto receiver) {
            cloud::RemoteNotifications::shared().setReceiver(std::move(receiver));
        };
}

std::shared_ptr<AppDelegate> AppDelegate::shared() {
    // Gives null when the application's delegate is of another type.
    return std::dynamic_pointer_cast<AppDelegate>(ui::Application::shared().delegate());
}

std::shared_ptr<HomeVC> AppDelegate::home() const {
    auto w = window();
    return w ? std::dynamic_pointer_cast<HomeVC>(w->rootViewController()) : nullptr;
}

// MARK: - launch

bool AppDelegate::didFinishLaunching(const ui::LaunchOptions&) {
    auto& settings = UserDefaultsManager::shared();
    // The flag is kept in two stores, and both are cleared so that neither carries a value over
    // from an earlier run.
    settings.appGroupDefaults().setBool(false, K::isAccessFromSafariExtension);
    settings.standardDefaults().setBool(false, K::isAccessFromSafariExtension);
    if (ScreenshotState::isRequested(services_.arguments)) ScreenshotState::apply();
    scheduleFocusFilter();
    registerDefaults();
    // Private saved conversions start hidden in every new process.
    services_.relockPrivateBookmarks();
    // shared_from_this() needs the delegate to be owned by a shared_ptr already, so this cannot
    // move into the constructor. The weak pointer keeps the push receiver from holding the
    // delegate alive.
    std::weak_ptr<AppDelegate> weak = std::static_pointer_cast<AppDelegate>(shared_from_this());
    services_.receivePushes([weak](const std::map<std::string, std::string>& userInfo) {
        if (auto self = weak.lock()) self->didReceiveRemoteNotification(userInfo);
    });
    // Runs after the receiver is registered, so a push that arrives once sync is set up finds it.
    services_.setupSync();
    if (auto& activate = ShellHooks::shared().activateWatchSession) activate();
    return true;
}

void AppDelegate::registerDefaults() {
    auto& settings = UserDefaultsManager::shared();
    const auto values = settings.mirroredKeyDefaults();
    static constexpr std::string_view order[] = {K::isInputAtBottom,
                                                 K::isHidePrivateEnabled,
                                                 K::storedBasicKeypadOrder,
                                                 K::storedWidgetKeypadOrder,
                                                 K::storedQuickActionOrder,
                                                 K::storedWindowOrder,
                                                 K::storedBookmarkFunctionOrder,
                                                 K::favouriteCurrencies,
                                                 K::defaultWebAutoConvertValue,
                                                 K::websiteExtensionRegionIdentifier,
                                                 K::websiteExtensionInputCurrency,
                                                 K::websiteExtensionOutputCurrency,
                                                 K::websiteExtensionAutoConvert};
    // Keys are registered one by one in the listed order. A listed key without a mirrored default
    // is skipped, and a mirrored default that is not listed is not registered here.
    for (auto key : order)
        if (auto value = values.find(std::string(key)); value != values.end())
            settings.standardDefaults().registerDefaults({{value->first, value->second}});
}

// MARK: - focus filter

void AppDelegate::scheduleFocusFilter() {
    // The posted task may run after the delegate is gone, in which case it does nothing.
    std::weak_ptr<AppDelegate> weak = std::static_pointer_cast<AppDelegate>(shared_from_this());
    foundation::RunLoop::main().post([weak] {
        if (auto self = weak.lock()) self->applyFocusFilter();
    });
}

void AppDelegate::applyFocusFilter() {
    VarnelFocusFilter filter;
    try {
        // The whole filter is read into a local before any setting is written, so an exception
        // cannot leave half of it applied.
        filter = services_.focusFilter->current();
    } catch (const std::exception& error) {
        // The previous filter values stay.
        foundation::console::print(std::string("error - ") + error.what());
        const auto* problem = dynamic_cast<const FocusFilterFile::Problem*>(&error);
        const std::string reason =
            problem ? problem->reason() : foundation::T("The focus filter file cannot be read.");
        // Compares with the last reason shown, not the last one met. If reason A comes up before
        // the home screen exists, it waits; setWindow() shows it and records it, and the next
        // activation that fails with A stays silent.
        if (reason != focusFilterProblemShown_) {
            focusFilterProblem_ = reason;
            showFocusFilterProblem();
        }
        return;
    }
    // A good read forgets both reasons, so the same problem is shown again if it returns later.
    focusFilterProblem_.reset();
    focusFilterProblemShown_.clear();
    auto& settings = UserDefaultsManager::shared();
    auto& standard = settings.standardDefaults();
    if (filter.themeMode == AppIntentThemeMode::varnelDefault) {
        standard.setBool(false, K::filterThemeModeSelected);
        standard.setInteger(settings.themeModeSelected(), K::filterValueForThemeModeSelected);
    } else {
        standard.setBool(true, K::filterThemeModeSelected);
        // Stored modes are 0 for dark and 1 for light; a mode that is neither the default nor dark
        // is stored as 1.
        standard.setInteger(filter.themeMode == AppIntentThemeMode::dark ? 0 : 1,
                            K::filterValueForThemeModeSelected);
    }
    // Writes a flag and a value for one currency. With EUR as the from currency and no to
    // currency, the input flag is true with value EUR, while the output flag is false and its
    // value is what outputCurrencyCode() returns at that moment.
    auto currency = [&](const std::optional<CurrencyEntity>& entity, std::string_view flag,
                        std::string_view value, std::string (*stored)()) {
        if (entity) {
            standard.setBool(true, flag);
            standard.setString(entity->code, value);
        } else {
            standard.setBool(false, flag);
            standard.setString(stored(), value);
        }
    };
    currency(filter.fromCurrency, K::filterInputCurrencyCode, K::filterValueForInputCurrencyCode,
             &UserDefaultsManager::inputCurrencyCode);
    currency(filter.toCurrency, K::filterOutputCurrencyCode, K::filterValueForOutputCurrencyCode,
             &UserDefaultsManager::outputCurrencyCode);
    // Worked out from the three flags just written, so it has to follow them. A filter that sets
    // none of them turns the focus filter off.
    settings.setIsFocusFilterEnabled(standard.boolForKey(K::filterThemeModeSelected) ||
                                     standard.boolForKey(K::filterInputCurrencyCode) ||
                                     standard.boolForKey(K::filterOutputCurrencyCode));
    if (auto homeVC = home())
        showFocusFilter(*homeVC);
    else
        focusFilterAwaitsHome_ = true;
}

void AppDelegate::showFocusFilter(HomeVC& homeVC) {
    // Cleared here for both callers, so a later setWindow() does not repeat the refresh.
    focusFilterAwaitsHome_ = false;
    homeVC.refreshTheme();
    homeVC.converterVC()->updateCurrencies(false);
    homeVC.converterVC()->view()->setNeedsLayout();
}

void AppDelegate::showFocusFilterProblem() {
    auto homeVC = home();
    // Without a home screen the problem is kept, and setWindow() tries again.
    if (!focusFilterProblem_ || !homeVC) return;
    // An error the user closes: it stays until read.
    homeVC->converterVC()->showMessage(*focusFilterProblem_, true, false, false);
    // The reason is recorded as shown only after the message has gone out, and copied before the
    // pending one is reset.
    focusFilterProblemShown_ = *focusFilterProblem_;
    focusFilterProblem_.reset();
}

void AppDelegate::setWindow(const std::shared_ptr<ui::Window>& window) {
    // Stored first, because home() finds the home screen through it. The reference is weak, so the
    // caller has to keep the window alive.
    window_ = window;
    showFocusFilterProblem();
    if (!focusFilterAwaitsHome_) return;
    // If the root is still not the home screen, the flag stays set for the next call.
    if (auto homeVC = home()) showFocusFilter(*homeVC);
}

// MARK: - life cycle

void AppDelegate::refreshConverterOnActivation() {
    if (auto homeVC = home()) {
        auto& converter = *homeVC->converterVC();
        converter.updateDefaultUI();
        blink(converter.converterView()->cursorView(), true, 0.6, 0);
        blink(converter.converterView()->cursorViewSmall(), true, 0.6, 0);
        converter.model()->checkExchangeData();
    }
}

void AppDelegate::didBecomeActive() {
    refreshConverterOnActivation();
    services_.indexSpotlight();
    // The filter is read again at each activation, in a later turn, so the converter refresh above
    // comes first and does not wait for it.
    scheduleFocusFilter();
}

void AppDelegate::hideKeypadPopups() {
    if (auto homeVC = home()) homeVC->converterVC()->keyboardView()->hidePopups();
}

void AppDelegate::willResignActive() {
    hideKeypadPopups();
}

void AppDelegate::didEnterBackground() {
    services_.reloadAllTimelines();
    auto title = [](const char* key) { return foundation::localizedCapitalized(foundation::T(key)); };
    // Replaces the list on each move to the background, with titles looked up at that moment.
    ui::Application::shared().setShortcutItems({
        ui::ShortcutItem{allClearShortcut, title("New"), "", "qa_all_clear", {}},
        ui::ShortcutItem{cameraShortcut, title("Camera"), "", "qa_cam", {}},
    });
    hideKeypadPopups();
    services_.indexSpotlight();
    // What was unlocked stays unlocked only while the user is at the app.
    services_.relockPrivateBookmarks();
}

// MARK: - cloud pushes

void AppDelegate::didReceiveRemoteNotification(const std::map<std::string, std::string>& userInfo) {
    // Passes an empty completion, which the relay checks for before calling.
    relayRemoteNotification(userInfo, {});
}

void AppDelegate::relayRemoteNotification(const std::map<std::string, std::string>& userInfo,
                                          const std::function<void(BackgroundFetchResult)>& completion) {
    // Stays no data unless a subscription matches, so a push that cannot be parsed, one without a
    // subscription and one for a foreign subscription all end alike.
    auto result = BackgroundFetchResult::noData;
    auto notification = cloud::CloudNotification::fromUserInfo(userInfo);
    if (notification && notification->subscriptionID) {
        auto ids = services_.subscriptionIdentifiers();
        // With the engine's list holding only "a", a push for "a" is posted and reported as new
        // data, while one for "b" is dropped.
        if (std::find(ids.begin(), ids.end(), *notification->subscriptionID) != ids.end()) {
            foundation::PropertyDictionary info;
            // Observers receive the full push contents, each value wrapped as a property value.
            for (const auto& [key, value] : userInfo)
                info.emplace(key, foundation::PropertyValue(value));
            foundation::NotificationCenter::defaultCenter().post(remoteChangeNotification, nullptr, info);
            result = BackgroundFetchResult::newData;
        }
    }
    if (completion) completion(result);
}
