#pragma once
// The shell in a window of a chosen device: a private home, fresh settings, virtual time, a store
// of saved conversions in the home, an application of the test's own and an application delegate
// whose outside services are recorded in `calls`.
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "app/bookmarks/QuondelDBManager.hpp"
#include "app/preferences/UserDefaultsManager.hpp"
#include "app/shell/AppDelegate.hpp"
#include "app/shell/FocusFilterProvider.hpp"
#include "app/shell/HomeVC.hpp"
#include "app/shell/ShellHooks.hpp"
#include "packages/rates/KTCurrencyManager.hpp"
#include "packages/rates/KTForex.hpp"
#include "platform/device/DeviceProfile.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/foundation/Shared.hpp"
#include "platform/testing/Testing.hpp"
#include "platform/ui/Application.hpp"
#include "platform/ui/Host.hpp"
#include "platform/ui/Window.hpp"

namespace shell_testing {

// Answers the filter it holds, or throws when told to.
class ScriptedFocusFilter : public FocusFilterProvider {
  public:
    VarnelFocusFilter filter;
    bool fails = false;
    std::vector<std::string>* calls = nullptr;
    VarnelFocusFilter current() override {
        if (calls) calls->push_back("focusFilter");
        if (fails) throw std::runtime_error("focus unavailable");
        return filter;
    }
};

// The rate service of the process's currency catalog, for a test's life: the catalog may have
// been made before the test, and converts with it too.
struct CatalogForex {
    std::shared_ptr<KTForex> before = KTCurrencyManager::shared().forex();
    explicit CatalogForex(std::shared_ptr<KTForex> forex) {
        KTCurrencyManager::shared().setForex(std::move(forex));
    }
    ~CatalogForex() { KTCurrencyManager::shared().setForex(before); }
    CatalogForex(const CatalogForex&) = delete;
    CatalogForex& operator=(const CatalogForex&) = delete;
};

class ShellTest : public ::testing::Test {
  protected:
    varnel_testing::TempHome home;
    varnel_testing::VirtualTime time;
    std::optional<varnel_testing::PinnedLocale> locale{std::in_place, "en_US"};
    varnel_testing::ConsoleCapture console;
    std::shared_ptr<UserDefaultsManager> settings = UserDefaultsManager::makeFresh();
    foundation::Shared<UserDefaultsManager>::Override scopedSettings{settings};
    std::shared_ptr<ui::Application> application = ui::Application::makeShared();
    foundation::Shared<ui::Application>::Override scopedApplication{application};
    std::shared_ptr<ShellHooks> hooks = std::make_shared<ShellHooks>();
    foundation::Shared<ShellHooks>::Override scopedHooks{hooks};
    std::shared_ptr<QuondelDBManager> store = QuondelDBManager::makeShared();
    foundation::Shared<QuondelDBManager>::Override scopedStore{store};
    std::shared_ptr<ScriptedFocusFilter> focus = std::make_shared<ScriptedFocusFilter>();
    std::vector<std::string> calls;
    std::vector<std::string> subscriptions{"quondel-tape-items"};
    std::function<void(const std::map<std::string, std::string>&)> pushReceiver;
    std::shared_ptr<AppDelegate> delegate;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<HomeVC> homeVC;

    void SetUp() override {
        UserDefaultsManager::setInputCurrencyCode("USD");
        UserDefaultsManager::setOutputCurrencyCode("EUR");
        UserDefaultsManager::setUpdateFrequencySelected(UpdateFrequency::manually);
        focus->calls = &calls;
        delegate = makeDelegate({});
        application->setDelegate(delegate);
    }

    ~ShellTest() override {
        window.reset();
        foundation::RunLoop::main().runUntilIdle();
    }

    std::shared_ptr<AppDelegate> makeDelegate(std::vector<std::string> arguments) {
        AppDelegate::Services services;
        services.arguments = std::move(arguments);
        services.focusFilter = focus;
        services.setupSync = [this] { calls.push_back("setupSync"); };
        services.subscriptionIdentifiers = [this] { return subscriptions; };
        services.reloadAllTimelines = [this] { calls.push_back("reloadAllTimelines"); };
        services.indexSpotlight = [this] { calls.push_back("indexSpotlight"); };
        services.relockPrivateBookmarks = [this] { calls.push_back("relock"); };
        services.receivePushes = [this](auto receiver) {
            calls.push_back("receivePushes");
            pushReceiver = std::move(receiver);
        };
        return std::make_shared<AppDelegate>(std::move(services));
    }

    // The home screen as the window's root on that device (portrait unless a window size is given).
    void show(const std::string& device = "iPhone SE (1st generation)", std::optional<ui::Size> size = {}) {
        device::setCurrent(*device::profileMatching(device));
        device::setWindowSize(size ? std::optional<device::Size>(device::Size{size->width, size->height})
                                   : std::nullopt);
        window = std::make_shared<ui::Window>();
        homeVC = std::make_shared<HomeVC>();
        window->setRootViewController(homeVC);
        window->makeKeyAndVisible();
        delegate->setWindow(window);
        settle();
    }

    // Keys as the host's --keys option types them; each is applied in a later turn of the loop.
    void type(const std::string& keys) {
        for (const auto& key : ui::parseKeys(keys)) {
            window->sendKey(key);
            foundation::RunLoop::main().runUntilIdle();
        }
        settle();
    }

    void settle(double seconds = 1) {
        foundation::RunLoop::main().runUntilIdle();
        time.advance(seconds);
        foundation::RunLoop::main().runUntilIdle();
        if (window) window->layoutIfNeeded();
    }
};

} // namespace shell_testing
