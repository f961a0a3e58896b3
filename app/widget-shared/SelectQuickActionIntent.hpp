/*
 * Holds no field for the action: the getter and setter work on the base class's parameters, so
 * both must use the same key.
 */
#pragma once
// The quick-action widget's configuration: one action, under "action".
#include <memory>
#include <string>

#include "app/widget-shared/INAction.hpp"
#include "platform/intents/INIntent.hpp"

class SelectQuickActionIntent : public intents::INIntent {
  public:
    std::string className() const override { return "SelectQuickActionIntent"; }
    std::shared_ptr<INAction> action() const { return object<INAction>("action"); }
    void setAction(std::shared_ptr<INAction> action);
};
