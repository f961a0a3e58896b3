#pragma once
// The classes a process knows by name: every intent and intent-object class registers a factory
// under exactly its own name, and archives name their classes, so a value archived by one process
// is decoded as the same class by another. Thread-safe.
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/foundation/Shared.hpp"

namespace intents {

class INIntent;
class INObject;

class INClassRegistry {
  public:
    static INClassRegistry& shared() { return foundation::Shared<INClassRegistry>::ref(); }

    using IntentFactory = std::function<std::shared_ptr<INIntent>()>;
    // Makes an object with empty fields, filled by decoding.
    using ObjectFactory = std::function<std::shared_ptr<INObject>()>;

    void registerIntent(const std::string& className, IntentFactory factory);
    void registerObject(const std::string& className, ObjectFactory factory);
    // None for an unregistered name.
    std::shared_ptr<INIntent> makeIntent(const std::string& className) const;
    std::shared_ptr<INObject> makeObject(const std::string& className) const;

  private:
    mutable std::mutex mutex_;
    std::map<std::string, IntentFactory> intents_;
    std::map<std::string, ObjectFactory> objects_;
};

} // namespace intents
