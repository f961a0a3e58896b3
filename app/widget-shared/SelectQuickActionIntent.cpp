/*
 * Writes the chosen action into the intent's parameters, with null stored as an empty value.
 */
#include "app/widget-shared/SelectQuickActionIntent.hpp"

void SelectQuickActionIntent::setAction(std::shared_ptr<INAction> action) {
    if (action)
        setParameter("action", std::static_pointer_cast<intents::INObject>(std::move(action)));
    else
        setParameter("action", std::monostate{});
}
