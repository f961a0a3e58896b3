#pragma once
// The 6-point band between groups of actions in an alert.
//
// Made with make(): its construction adds its height constraint, which needs the shared owner.
#include <memory>

#include "platform/ui/View.hpp"

class HKAlertGroupDividerView : public ui::View {
  public:
    static std::shared_ptr<HKAlertGroupDividerView> make();

  protected:
    HKAlertGroupDividerView() = default;
};
