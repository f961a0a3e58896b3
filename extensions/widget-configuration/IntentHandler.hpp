#pragma once
// The configuration extension's principal object: a new handler for each widget intent it is
// asked about, itself for any other intent (it answers nothing).
#include <memory>
#include <variant>

#include "extensions/widget-configuration/GraphWidgetIntentHandler.hpp"
#include "extensions/widget-configuration/QuickActionWidgetIntentHandler.hpp"
#include "platform/intents/INIntent.hpp"

class IntentHandler {
  public:
    using Handler = std::variant<std::shared_ptr<GraphWidgetIntentHandler>,
                                 std::shared_ptr<QuickActionWidgetIntentHandler>, const IntentHandler*>;
    Handler handlerForIntent(const intents::INIntent& intent) const;
};
