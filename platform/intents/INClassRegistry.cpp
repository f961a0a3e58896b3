/*
 * Keeps intent and object factories in two separate maps behind one mutex, so the same name may
 * stand in both. Registering a name again replaces its earlier factory.
 */
#include "platform/intents/INClassRegistry.hpp"

#include "platform/intents/INIntent.hpp"
#include "platform/intents/INObject.hpp"

namespace intents {

void INClassRegistry::registerIntent(const std::string& className, IntentFactory factory) {
    std::lock_guard lock(mutex_);
    intents_[className] = std::move(factory);
}

void INClassRegistry::registerObject(const std::string& className, ObjectFactory factory) {
    std::lock_guard lock(mutex_);
    objects_[className] = std::move(factory);
}

std::shared_ptr<INIntent> INClassRegistry::makeIntent(const std::string& className) const {
    std::lock_guard lock(mutex_);
    auto it = intents_.find(className);
    // The factory runs with the mutex held, and std::mutex is not recursive, so a factory must not
    // call back into this registry.
    return it == intents_.end() ? nullptr : it->second();
}

std::shared_ptr<INObject> INClassRegistry::makeObject(const std::string& className) const {
    std::lock_guard lock(mutex_);
    auto it = objects_.find(className);
    return it == objects_.end() ? nullptr : it->second();
}

} // namespace intents
