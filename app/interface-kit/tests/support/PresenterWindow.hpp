#pragma once
// A window of a device profile with a plain controller at its root, to present from.
#include <memory>

#include "platform/device/DeviceProfile.hpp"
#include "platform/ui/Application.hpp"
#include "platform/ui/ViewController.hpp"
#include "platform/ui/Window.hpp"

class PresenterWindow {
  public:
    ~PresenterWindow() { ui::Application::shared().reset(); }
    void show(const char* profile) {
        device::setCurrent(*device::profileNamed(profile));
        window = std::make_shared<ui::Window>();
        presenter = std::make_shared<ui::ViewController>();
        window->setRootViewController(presenter);
        window->makeKeyAndVisible();
    }
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::ViewController> presenter;
};
