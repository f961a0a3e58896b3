/*
 * Reads and writes the parameter map so that a missing name and an empty value look the same to
 * callers.
 */
#include "platform/intents/INIntent.hpp"

namespace intents {

const INIntent::Value& INIntent::parameter(const std::string& name) const {
    // Static, so the reference returned for a missing name outlives the call.
    static const Value none;
    auto it = parameters_.find(name);
    return it == parameters_.end() ? none : it->second;
}

void INIntent::setParameter(const std::string& name, Value value) {
    // Storing nothing erases the entry, so parameters() never lists an empty value.
    if (std::holds_alternative<std::monostate>(value))
        parameters_.erase(name);
    else
        parameters_[name] = std::move(value);
}

std::int64_t INIntent::integer(const std::string& name) const {
    if (auto p = std::get_if<std::int64_t>(&parameter(name))) return *p;
    return 0;
}

} // namespace intents
