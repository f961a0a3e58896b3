/*
 * Chooses by the intent's dynamic type, so a derived intent gets its base's handler.
 */
#include "extensions/widget-configuration/IntentHandler.hpp"

IntentHandler::Handler IntentHandler::handlerForIntent(const intents::INIntent& intent) const {
    if (dynamic_cast<const GraphWidgetConfigIntent*>(&intent))
        return std::make_shared<GraphWidgetIntentHandler>();
    if (dynamic_cast<const SelectQuickActionIntent*>(&intent))
        return std::make_shared<QuickActionWidgetIntentHandler>();
    // Borrowed, not owned: valid only while this object lives.
    return this;
}
