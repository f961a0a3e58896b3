/*
 * Edits and reads a widget's configuration as JSON text and keeps no state: each call parses the
 * text it is given and returns new text or a value. The two setters check the value against the
 * parameter, then meet in one helper that writes it into the archive; the readers of an archive
 * share another that gives null for whatever it cannot use. Parsing is told not to throw, so a
 * malformed archive is a failure when setting and an absent value when reading.
 */
#include "platform/widgets/WidgetConfiguration.hpp"

#include <nlohmann/json.hpp>

namespace widgets {

using nlohmann::json;
using Edit = foundation::Result<std::string, std::string>;

namespace {

// Changes one parameter and keeps the archive's other members. With no archive, class "A", name
// "theme" and value 2, the result holds the format, version 1, class "A" and parameters
// {"theme":2}.
Edit setting(const std::optional<std::string>& archive, const std::string& intentClass,
             const std::string& name, const json& value) {
    json root;
    if (archive) {
        root = json::parse(*archive, nullptr, false);
        if (root.is_discarded() || !root.is_object())
            return Edit::failure("the configuration is not an archive");
        // An archive without a class passes and is given this one below. A class that is not a
        // string counts as different and is refused too.
        if (auto c = root.find("class"); c != root.end() && *c != intentClass)
            return Edit::failure("the configuration is a " + c->dump() + ", not a " + intentClass);
    } else {
        root = json::object();
    }
    root["format"] = "varnel-intent-archive";
    if (!root.contains("version")) root["version"] = 1;
    root["class"] = intentClass;
    // Indexing a number or a string by name would throw, so a "parameters" member that is not an
    // object is replaced by an empty one.
    if (!root.contains("parameters") || !root["parameters"].is_object()) root["parameters"] = json::object();
    root["parameters"][name] = value;
    return Edit::success(root.dump());
}

// The archive's parameters, or null when it has none to read.
json parametersOf(const std::optional<std::string>& archive) {
    if (!archive) return nullptr;
    json root = json::parse(*archive, nullptr, false);
    if (root.is_discarded() || !root.is_object()) return nullptr;
    auto parameters = root.find("parameters");
    if (parameters == root.end() || !parameters->is_object()) return nullptr;
    return *parameters;
}

} // namespace

// The first match wins. The pointer leads into the caller's vector and is good only while that
// vector lives unchanged.
const WidgetParameter* WidgetConfiguration::parameter(const std::vector<WidgetParameter>& definition,
                                                      const std::string& name) {
    for (const auto& p : definition)
        if (p.name == name) return &p;
    return nullptr;
}

Edit WidgetConfiguration::settingObject(const std::optional<std::string>& archive,
                                        const std::string& intentClass, const WidgetParameter& parameter,
                                        const std::string& object) {
    if (parameter.kind != WidgetParameter::Kind::object)
        return Edit::failure(parameter.name + " takes one of its choices, not an object");
    json value = json::parse(object, nullptr, false);
    if (value.is_discarded() || !value.is_object())
        return Edit::failure("the option is not an archived object");
    return setting(archive, intentClass, parameter.name, value);
}

Edit WidgetConfiguration::settingInteger(const std::optional<std::string>& archive,
                                         const std::string& intentClass, const WidgetParameter& parameter,
                                         int value) {
    if (parameter.kind != WidgetParameter::Kind::enumeration)
        return Edit::failure(parameter.name + " takes an option, not a number");
    // Only listed values are written: with cases 0, 1 and 2, a 5 leaves the archive alone and
    // returns a failure.
    for (const auto& c : parameter.cases)
        if (c.value == value) return setting(archive, intentClass, parameter.name, value);
    return Edit::failure(std::to_string(value) + " is no choice of " + parameter.name);
}

std::optional<int> WidgetConfiguration::integerValue(const std::optional<std::string>& archive,
                                                     const std::string& name) {
    json parameters = parametersOf(archive);
    // A null result is not an object either, so this one test covers a missing archive, a
    // malformed one and one without parameters.
    if (!parameters.is_object()) return std::nullopt;
    auto value = parameters.find(name);
    // The JSON type must be an integer: 2 is taken, while 2.0 and "2" count as no value.
    if (value == parameters.end() || !value->is_number_integer()) return std::nullopt;
    return value->get<int>();
}

std::optional<std::string> WidgetConfiguration::valueText(const std::optional<std::string>& archive,
                                                          const WidgetParameter& parameter) {
    if (parameter.kind == WidgetParameter::Kind::enumeration) {
        const auto value = integerValue(archive, parameter.name);
        // Looked up even when the value is empty, which lets an unset enumeration show its
        // default's name.
        if (const auto* c = parameter.caseFor(value)) return c->displayName;
        // A value no case names (written by another program) shows as it is.
        if (value) return std::to_string(*value);
        return std::nullopt;
    }
    json parameters = parametersOf(archive);
    if (!parameters.is_object()) return std::nullopt;
    auto value = parameters.find(parameter.name);
    if (value == parameters.end() || !value->is_object()) return std::nullopt;
    return displayString(value->dump());
}

std::vector<std::pair<std::string, std::string>>
WidgetConfiguration::rawValues(const std::optional<std::string>& archive) {
    std::vector<std::pair<std::string, std::string>> out;
    json parameters = parametersOf(archive);
    if (!parameters.is_object()) return out;
    // Strings, fractions, booleans and nulls are left out, so the list can be shorter than the
    // archive's parameters.
    for (const auto& [name, value] : parameters.items()) {
        if (value.is_number_integer())
            out.emplace_back(name, std::to_string(value.get<long long>()));
        else if (value.is_object())
            out.emplace_back(name, displayString(value.dump()));
    }
    return out;
}

// Tries the display string, then the identifier, then gives the text back as it came:
// {"identifier":"x"} shows x, while {"a":1} and malformed text show unchanged.
std::string WidgetConfiguration::displayString(const std::string& object) {
    json value = json::parse(object, nullptr, false);
    if (value.is_object()) {
        if (auto d = value.find("displayString"); d != value.end() && d->is_string())
            return d->get<std::string>();
        if (auto i = value.find("identifier"); i != value.end() && i->is_string())
            return i->get<std::string>();
    }
    return object;
}

namespace {

// Malformed text, a missing member and a member that is not a string all give an empty string, so
// the caller cannot tell them apart.
std::string member(const std::string& object, const char* name) {
    json value = json::parse(object, nullptr, false);
    if (value.is_object())
        if (auto i = value.find(name); i != value.end() && i->is_string()) return i->get<std::string>();
    return {};
}

} // namespace

std::string WidgetConfiguration::identifier(const std::string& object) {
    return member(object, "identifier");
}

std::string WidgetConfiguration::subtitle(const std::string& object) {
    return member(object, "subtitleString");
}

} // namespace widgets
