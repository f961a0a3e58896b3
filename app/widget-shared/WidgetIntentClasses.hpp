#pragma once
// Registers the widget intents and their parameter classes under their own names, so every
// program (the app, the widgets, the configuration handler) archives and decodes them alike.
#include <memory>
#include <string>

#include "platform/foundation/Result.hpp"
#include "platform/intents/INClassRegistry.hpp"
#include "platform/intents/IntentArchive.hpp"

class WidgetIntentClasses {
  public:
    WidgetIntentClasses() = delete;
    // Idempotent.
    static void registerClasses(intents::INClassRegistry& registry = intents::INClassRegistry::shared());
    // Decodes an archive with the widget classes registered in the shared registry.
    static foundation::Result<std::shared_ptr<intents::INIntent>, intents::IntentArchiveError>
    decode(const std::string& archive);
};
