/*
 * Styles the container's own view once, when it loads, and on later theme refreshes only passes
 * the call on to the screens it holds.
 */
#include "app/interface-kit/HKNavigationController.hpp"

#include "app/preferences/SharedConstants.hpp"
#include "app/preferences/UserDefaultsManager.hpp"

HKNavigationController::HKNavigationController(std::shared_ptr<ui::ViewController> root)
    : ui::NavigationController(std::move(root)) {}

void HKNavigationController::viewDidLoad() {
    ui::NavigationController::viewDidLoad();
    const graphics::Color base = themeBaseColor();
    view()->setBackgroundColor(base);
    if (auto bar = navigationBar()) bar->setBackgroundColor(base);
    setNavigationBarHidden(true, false);
    if (!UserDefaultsManager::isShowModalFullscreen()) {
        // The corner radius alone would leave the screens' content square at the top, so the view
        // clips to it.
        view()->setClipsToBounds(true);
        view()->layer().setCornerRadius(cornerRadius * 2);
        view()->layer().setMaskedCorners(graphics::minXMinYCorner | graphics::maxXMinYCorner);
    }
}

void HKNavigationController::updateDefaultUI() {
    // The loop runs over a copy, so a screen may change the stack during its refresh.
    const auto stack = viewControllers();
    for (const auto& controller : stack)
        ::updateDefaultUI(*controller);
}
