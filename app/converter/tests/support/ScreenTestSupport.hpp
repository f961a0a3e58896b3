#pragma once
// The converter screen in a window of a chosen device: a private home, fresh settings, virtual
// time, a rate service whose rates and downloads the test sets, recorded feedback and a store of
// saved conversions in the home.
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "app/bookmarks/QuondelDBManager.hpp"
#include "app/converter/ConverterVC.hpp"
#include "app/pickers/tests/support/PickersTestSupport.hpp"
#include "app/preferences/UserDefaultsManager.hpp"
#include "app/quick-actions/tests/support/FeedbackRecorder.hpp"
#include "platform/device/DeviceProfile.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/foundation/Shared.hpp"
#include "platform/testing/Testing.hpp"
#include "platform/ui/Application.hpp"
#include "platform/ui/Window.hpp"

namespace converter_testing {

class ScreenTest : public ::testing::Test {
  protected:
    varnel_testing::TempHome home;
    varnel_testing::VirtualTime time;
    std::optional<varnel_testing::PinnedLocale> locale{std::in_place, "en_US"};
    varnel_testing::ConsoleCapture console;
    std::shared_ptr<UserDefaultsManager> settings = UserDefaultsManager::makeFresh();
    foundation::Shared<UserDefaultsManager>::Override scopedSettings{settings};
    quick_actions_testing::FeedbackRecorder feedback;
    std::shared_ptr<pickers_testing::FakeForex> forex = std::make_shared<pickers_testing::FakeForex>();
    std::shared_ptr<QuondelDBManager> store;
    std::optional<foundation::Shared<QuondelDBManager>::Override> scopedStore;
    int timelineReloads = 0;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ConverterVC> screen;

    ~ScreenTest() override {
        window.reset();
        ui::Application::shared().reset();
    }

    // USD to EUR at 0.9 per dollar (GBP 0.8), downloaded a minute ago; the input "0".
    void SetUp() override {
        UserDefaultsManager::setInputCurrencyCode("USD");
        UserDefaultsManager::setOutputCurrencyCode("EUR");
        forex->setLatestExchangeData(pickers_testing::rates({{"EUR", 0.9}, {"GBP", 0.8}}, 60));
        store = QuondelDBManager::makeShared();
        scopedStore.emplace(store);
    }

    // The screen as the window's root on that device (portrait unless a window size is given).
    void show(const std::string& device = "iPhone SE (1st generation)", std::optional<ui::Size> size = {}) {
        device::setCurrent(*device::profileMatching(device));
        device::setWindowSize(size);
        window = std::make_shared<ui::Window>();
        ConverterModel::Services services;
        services.forex = forex;
        services.reloadAllTimelines = [this] { ++timelineReloads; };
        screen = std::make_shared<ConverterVC>(services);
        window->setRootViewController(screen);
        window->makeKeyAndVisible();
        settle();
    }

    void settle(double seconds = 1) {
        foundation::RunLoop::main().runUntilIdle();
        time.advance(seconds);
        foundation::RunLoop::main().runUntilIdle();
        window->layoutIfNeeded();
    }

    // Presses keypad keys by their ids ("1", "+", "÷"...).
    void press(std::initializer_list<const char*> keys) {
        for (const char* key : keys)
            screen->keyboardView()->keyWithId(key)->sendActions(ui::touchDown);
        settle();
    }
};

} // namespace converter_testing
