#pragma once
// The pickers' private home, fresh settings, pinned locale and virtual time, with a phone window
// and a plain screen that opens the quick-action list (or an editor pushed over it) the way the converter
// does.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/interface-kit/HKModalPresentation.hpp"
#include "app/pickers/tests/support/PickersTestSupport.hpp"
#include "app/preferences/SettingsKeys.hpp"
#include "app/preferences/UserDefaultsManager.hpp"
#include "app/quick-actions/QuickActionVC.hpp"
#include "app/quick-actions/tests/support/FeedbackRecorder.hpp"
#include "platform/device/DeviceProfile.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/testing/Testing.hpp"
#include "platform/ui/Application.hpp"
#include "platform/ui/NavigationController.hpp"
#include "platform/ui/ViewController.hpp"
#include "platform/ui/Window.hpp"

namespace quick_actions_testing {

class ScreenFixture : public pickers_testing::PickersTest {
  protected:
    ~ScreenFixture() override { ui::Application::shared().reset(); }

    void show(ui::Rect frame = {0, 0, 320, 568}, const char* device = "iPhone SE (1st generation)") {
        device::setCurrent(*device::profileMatching(device));
        window = std::make_shared<ui::Window>(frame);
        presenter = std::make_shared<ui::ViewController>();
        window->setRootViewController(presenter);
        window->makeKeyAndVisible();
    }
    // Opens the list with `codes` stored; answers its navigation controller.
    std::shared_ptr<ui::NavigationController>
    openList(const std::vector<std::string>& codes,
             std::shared_ptr<QuickActionVCDelegate> delegate = nullptr) {
        settings->setStoredQuickActionOrder(codes);
        if (!window) show();
        list = std::make_shared<QuickActionVC>();
        list->setDelegate(delegate);
        list->setScannerFactory([] { return std::make_shared<ui::ViewController>(); });
        nav = HKModalPresentation::open(list, *presenter, presenter->view());
        settle();
        feedback.clear(); // the sheet's own opening
        return nav;
    }
    // Pushes `screen` over the open list (the list is opened first when needed).
    void push(const std::shared_ptr<ui::ViewController>& screen) {
        if (!nav) openList(settings->storedQuickActionOrder());
        nav->pushViewController(screen, false);
        settle();
    }
    void settle() {
        time.advance(1);
        drain();
        if (window) window->layoutIfNeeded();
    }
    std::vector<std::string> stored() const { return settings->storedQuickActionOrder(); }
    double taxValue() const { return settings->appGroupDefaults().doubleForKey(SettingsKey::taxValue); }
    void setTax(bool shown, double value) {
        settings->appGroupDefaults().setBool(shown, SettingsKey::showTaxValue);
        settings->appGroupDefaults().setDouble(value, SettingsKey::taxValue);
    }
    bool listIsPresented() const { return presenter && presenter->presentedViewController() != nullptr; }

    FeedbackRecorder feedback;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::ViewController> presenter;
    std::shared_ptr<QuickActionVC> list;
    std::shared_ptr<ui::NavigationController> nav;
};

} // namespace quick_actions_testing
