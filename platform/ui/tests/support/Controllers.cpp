/*
 * Points the journal shared by the logging controllers at the running test's own event list, and
 * unhooks it afterwards so that a surviving controller writes nowhere.
 */
#include "platform/ui/tests/support/Controllers.hpp"

#include "platform/ui/Application.hpp"

namespace uitest {

Events* Logged::journal = nullptr;

void ControllerTest::SetUp() {
    Logged::journal = &events;
    window = std::make_shared<ui::Window>(ui::Rect{0, 0, 390, 844});
}

void ControllerTest::TearDown() {
    Logged::journal = nullptr;
    ui::Application::shared().reset();
}

void ControllerTest::show(std::shared_ptr<ui::ViewController> root) {
    window->setRootViewController(root);
    window->makeKeyAndVisible();
    events.clear();
}

} // namespace uitest
