/*
 * Gives each settings test its own environment and a way to put a screen on show. A test calls
 * open(), which builds the window through show() when there is none, presents the screen over the
 * plain presenter and settles time, queued work and layout. Feedback and settings are swapped in
 * through scoped overrides, so code that asks for the shared objects gets the ones held here.
 */
#pragma once
// A private home with fresh settings, pinned locale, virtual time, recorded feedback, and a
// window with a plain screen that opens the screens under test as sheets.
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "app/interface-kit/FeedbackManager.hpp"
#include "app/interface-kit/HKModalPresentation.hpp"
#include "app/preferences/UserDefaultsManager.hpp"
#include "platform/device/DeviceProfile.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/foundation/Shared.hpp"
#include "platform/testing/Testing.hpp"
#include "platform/ui/Application.hpp"
#include "platform/ui/NavigationController.hpp"
#include "platform/ui/ViewController.hpp"
#include "platform/ui/Window.hpp"

namespace settings_testing {

class KindRecorder : public FeedbackManager {
  public:
    KindRecorder() : FeedbackManager(false) {}
    void play(std::uint8_t kind) override {
        kinds.push_back(kind);
        // The kind is already in the list when the callback runs, so a callback may inspect the
        // list up to and including this play.
        if (onPlay) onPlay(kind);
    }
    // Held as int, so a failed comparison prints a number and not a character.
    std::vector<int> kinds;
    std::function<void(int)> onPlay;
};

class SettingsTest : public ::testing::Test {
  protected:
    // The body runs before the members are destroyed, so the application is reset while the
    // window, the overrides and the virtual time still exist.
    ~SettingsTest() override { ui::Application::shared().reset(); }

    // The device profile is set before the window is made, so the window and its screens are built
    // under it. The profile must be a known name, since the lookup's result is dereferenced.
    void show(ui::Rect frame = {0, 0, 320, 568}, const char* profile = "iPhone SE (1st generation)") {
        device::setCurrent(*device::profileNamed(profile));
        window = std::make_shared<ui::Window>(frame);
        presenter = std::make_shared<ui::ViewController>();
        window->setRootViewController(presenter);
        window->makeKeyAndVisible();
    }
    std::shared_ptr<ui::NavigationController> open(std::shared_ptr<ui::ViewController> screen) {
        // A test that needs another frame or device calls show() first; the defaults apply only
        // while there is no window.
        if (!window) show();
        auto nav = HKModalPresentation::open(std::move(screen), *presenter, presenter->view());
        settle();
        return nav;
    }
    // Time moves first, then the work that has come due runs, and layout comes last so that it
    // sees the results. Needs a window, so show() or open() must come before it.
    void settle() {
        time.advance(1);
        drain();
        window->layoutIfNeeded();
    }
    void drain() { foundation::RunLoop::main().runUntilIdle(); }
    // What the screen presents, or else its navigation controller.
    static std::shared_ptr<ui::ViewController> presentedOver(ui::ViewController& screen) {
        if (auto shown = screen.presentedViewController()) return shown;
        auto* nav = screen.navigationController();
        return nav ? nav->presentedViewController() : nullptr;
    }

    // Members are built in this order and destroyed in reverse. The home, time and locale are
    // therefore in place before the settings are made, and each override ends before the object it
    // was given is released here.
    varnel_testing::TempHome home;
    varnel_testing::VirtualTime time;
    std::optional<varnel_testing::PinnedLocale> locale{std::in_place, "en_US"};
    std::shared_ptr<UserDefaultsManager> settings =
        UserDefaultsManager::makeFresh(SettingsEnvironment{[] { return false; }, [] { return true; }});
    foundation::Shared<UserDefaultsManager>::Override scopedSettings{settings};
    std::shared_ptr<KindRecorder> feedback = std::make_shared<KindRecorder>();
    foundation::Shared<FeedbackManager>::Override scopedFeedback{feedback};
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::ViewController> presenter;
};

} // namespace settings_testing
