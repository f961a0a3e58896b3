#pragma once
// An empty modal screen titled with the name of a screen that is not built yet, opened where that
// screen will open.
#include <string>

#include "app/interface-kit/HKModalViewContoller.hpp"

class PlaceholderScreen : public HKModalViewContoller {
  public:
    explicit PlaceholderScreen(std::string name) : name_(std::move(name)) {}
    const std::string& name() const { return name_; }
    void viewDidLoad() override;

  private:
    std::string name_;
};
