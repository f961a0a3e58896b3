/*
 * Stores the pair's currencies in the intent's parameters; a null pointer is stored as the empty
 * monostate value, not as a null object, which is how a currency is cleared.
 */
#include "app/widget-shared/GraphWidgetConfigIntent.hpp"

void GraphWidgetConfigIntent::setFromCurrency(std::shared_ptr<INCurrency> c) {
    if (c)
        setParameter("fromCurrency", std::static_pointer_cast<intents::INObject>(std::move(c)));
    else
        setParameter("fromCurrency", std::monostate{});
}

void GraphWidgetConfigIntent::setToCurrency(std::shared_ptr<INCurrency> c) {
    if (c)
        setParameter("toCurrency", std::static_pointer_cast<intents::INObject>(std::move(c)));
    else
        setParameter("toCurrency", std::monostate{});
}
