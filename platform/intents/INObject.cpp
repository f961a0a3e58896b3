/*
 * Converts an object's fields to JSON and back. Encoding writes the common fields, then lets the
 * subclass fill a nested object of its own; decoding reads the same keys and hands that nested
 * object back to the subclass. The class name is written but not read here, so an object of the
 * right class must exist before decode is called.
 */
#include "platform/intents/INObject.hpp"

#include <nlohmann/json.hpp>

namespace intents {
namespace {

void putOptional(nlohmann::json& out, const char* key, const std::optional<std::string>& value) {
    if (value) out[key] = *value;
}

std::optional<std::string> getOptional(const nlohmann::json& in, const char* key) {
    auto it = in.find(key);
    // An explicit null counts as absent; any other value that is not a string makes get throw.
    if (it == in.end() || it->is_null()) return std::nullopt;
    return it->get<std::string>();
}

} // namespace

INObject::INObject(std::optional<std::string> identifier, std::string displayString,
                   std::optional<std::string> pronunciationHint)
    : identifier_(std::move(identifier)), displayString_(std::move(displayString)),
      pronunciationHint_(std::move(pronunciationHint)) {}

INObject::INObject(std::optional<std::string> identifier, std::string displayString,
                   std::optional<std::string> subtitleString, std::optional<std::string> displayImage)
    : identifier_(std::move(identifier)), displayString_(std::move(displayString)),
      subtitleString_(std::move(subtitleString)), displayImage_(std::move(displayImage)) {}

void INObject::encode(nlohmann::json& out) const {
    out = nlohmann::json::object();
    out["class"] = className();
    putOptional(out, "identifier", identifier_);
    out["displayString"] = displayString_;
    putOptional(out, "subtitleString", subtitleString_);
    putOptional(out, "pronunciationHint", pronunciationHint_);
    putOptional(out, "displayImage", displayImage_);
    nlohmann::json properties = nlohmann::json::object();
    encodeProperties(properties);
    // With no properties the key is left out, and decode then does not call decodeProperties.
    if (!properties.empty()) out["properties"] = std::move(properties);
}

void INObject::decode(const nlohmann::json& in) {
    // An optional field missing from the input is reset to none, while a missing displayString
    // throws.
    identifier_ = getOptional(in, "identifier");
    displayString_ = in.at("displayString").get<std::string>();
    subtitleString_ = getOptional(in, "subtitleString");
    pronunciationHint_ = getOptional(in, "pronunciationHint");
    displayImage_ = getOptional(in, "displayImage");
    if (auto it = in.find("properties"); it != in.end()) decodeProperties(*it);
}

} // namespace intents
