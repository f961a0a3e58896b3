/*
 * Fills a registry with factories for the widget intents and parameter classes, keyed by class
 * name, and decodes archives with them in place.
 */
#include "app/widget-shared/WidgetIntentClasses.hpp"

#include "app/widget-shared/GraphWidgetConfigIntent.hpp"
#include "app/widget-shared/INAction.hpp"
#include "app/widget-shared/INCurrency.hpp"
#include "app/widget-shared/SelectQuickActionIntent.hpp"

void WidgetIntentClasses::registerClasses(intents::INClassRegistry& registry) {
    registry.registerIntent("GraphWidgetConfigIntent",
                            [] { return std::make_shared<GraphWidgetConfigIntent>(); });
    // The same string is returned by the intent's className, so the two must change together.
    registry.registerIntent("SelectQuickActionIntent",
                            [] { return std::make_shared<SelectQuickActionIntent>(); });
    registry.registerObject("INCurrency", [] { return std::make_shared<INCurrency>(); });
    registry.registerObject("INAction", [] { return std::make_shared<INAction>(); });
}

foundation::Result<std::shared_ptr<intents::INIntent>, intents::IntentArchiveError>
WidgetIntentClasses::decode(const std::string& archive) {
    // Runs first on each call, so that a caller needs no set-up before decoding.
    registerClasses();
    return intents::IntentArchive::decode(archive);
}
