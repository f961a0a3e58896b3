/*
 * Saves and restores the action's type; an unset type writes no key, and a missing or null key
 * reads back as unset.
 */
#include "app/widget-shared/INAction.hpp"

#include <nlohmann/json.hpp>

void INAction::encodeProperties(nlohmann::json& properties) const {
    if (type_) properties["type"] = *type_;
}

void INAction::decodeProperties(const nlohmann::json& properties) {
    auto it = properties.find("type");
    type_ = it == properties.end() || it->is_null() ? std::nullopt : std::optional(it->get<std::string>());
}
