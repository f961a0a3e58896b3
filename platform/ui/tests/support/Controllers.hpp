#pragma once
// A controller that journals its life-cycle calls, and a fixture with a phone-sized window to
// present, push and contain them in.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/testing/Testing.hpp"
#include "platform/ui/ViewController.hpp"
#include "platform/ui/Window.hpp"

namespace uitest {

using Events = std::vector<std::string>;

class Logged : public ui::ViewController {
  public:
    // Calls go to `journal` as "name.call" while it is set.
    static Events* journal;

    explicit Logged(std::string name) : name_(std::move(name)) {}
    void viewDidLoad() override { log("viewDidLoad"); }
    void viewWillAppear(bool) override { log("viewWillAppear"); }
    void viewDidAppear(bool) override { log("viewDidAppear"); }
    void viewWillDisappear(bool) override { log("viewWillDisappear"); }
    void viewDidDisappear(bool) override { log("viewDidDisappear"); }
    void willMoveToParent(ui::ViewController* p) override {
        log(p ? "willMoveToParent" : "willMoveToParent(nil)");
    }
    void didMoveToParent(ui::ViewController* p) override {
        log(p ? "didMoveToParent" : "didMoveToParent(nil)");
    }
    bool prefersStatusBarHidden() const override { return hidesStatusBar; }
    bool hidesStatusBar = false;

  private:
    void log(const std::string& what) {
        if (journal) journal->push_back(name_ + "." + what);
    }
    std::string name_;
};

class ControllerTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
    // Makes `root` the window's visible root and forgets the calls that took.
    void show(std::shared_ptr<ui::ViewController> root);
    varnel_testing::VirtualTime time;
    Events events;
    std::shared_ptr<ui::Window> window;
};

} // namespace uitest
