#pragma once
// On a pad the action does not fill the screen: it is a form sheet of the size its screen asks
// for (450 × 700 points) over the program that shared the text. This controller stands for that
// program: a plain backdrop that presents the action's navigation controller as such a sheet
// once it is on screen.
#include <memory>

#include "platform/ui/NavigationController.hpp"
#include "platform/ui/ViewController.hpp"

class ActionSheetHost : public ui::ViewController {
  public:
    explicit ActionSheetHost(std::shared_ptr<ui::NavigationController> sheet) : sheet_(std::move(sheet)) {}

    const std::shared_ptr<ui::NavigationController>& sheet() const { return sheet_; }

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

  private:
    std::shared_ptr<ui::NavigationController> sheet_;
    bool presented_ = false;
};
