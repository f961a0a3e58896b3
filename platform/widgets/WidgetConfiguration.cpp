#include "platform/widgets/WidgetConfiguration.hpp"

#include <nlohmann/json.hpp>

namespace widgets {

using nlohmann::json;
using Edit = foundation::Result<std::string, std::string>;

namespace {

// What the intent definitions say of each configuration intent.
const std::vector<std::pair<std::string, std::vector<WidgetParameter>>>& definitions() {
    static const std::vector<std::pair<std::string, std::vector<WidgetParameter>>> table{
        {"GraphWidgetConfigIntent",
         {{"fromCurrency", "From", WidgetParameter::Kind::object, true, 0, 0},
          {"toCurrency", "To", WidgetParameter::Kind::object, true, 0, 0},
          {"decimalPlaces", "Decimal Places", WidgetParameter::Kind::integer, false, 0, 6},
          {"chartDays", "Chart Period", WidgetParameter::Kind::integer, false, 0, 5}}},
        {"SelectQuickActionIntent", {{"action", "Action", WidgetParameter::Kind::object, false, 0, 0}}},
    };
    return table;
}

Edit setting(const std::optional<std::string>& archive, const std::string& intentClass,
             const std::string& name, const json& value) {
    json root;
    if (archive) {
        root = json::parse(*archive, nullptr, false);
        if (root.is_discarded() || !root.is_object())
            return Edit::failure("the configuration is not an archive");
        if (auto c = root.find("class"); c != root.end() && *c != intentClass)
            return Edit::failure("the configuration is a " + c->dump() + ", not a " + intentClass);
    } else {
        root = json::object();
    }
    root["format"] = "varnel-intent-archive";
    if (!root.contains("version")) root["version"] = 1;
    root["class"] = intentClass;
    if (!root.contains("parameters") || !root["parameters"].is_object()) root["parameters"] = json::object();
    root["parameters"][name] = value;
    return Edit::success(root.dump());
}

} // namespace

std::vector<WidgetParameter> WidgetConfiguration::parameters(const std::string& intentClass) {
    for (const auto& [name, list] : definitions())
        if (name == intentClass) return list;
    return {};
}

std::optional<WidgetParameter> WidgetConfiguration::parameter(const std::string& intentClass,
                                                              const std::string& name) {
    for (const auto& p : parameters(intentClass))
        if (p.name == name) return p;
    return std::nullopt;
}

Edit WidgetConfiguration::settingObject(const std::optional<std::string>& archive,
                                        const std::string& intentClass, const std::string& name,
                                        const std::string& object) {
    auto p = parameter(intentClass, name);
    if (!p || p->kind != WidgetParameter::Kind::object)
        return Edit::failure(intentClass + " has no parameter \"" + name + "\" that takes a choice");
    json value = json::parse(object, nullptr, false);
    if (value.is_discarded() || !value.is_object())
        return Edit::failure("the option is not an archived object");
    return setting(archive, intentClass, name, value);
}

Edit WidgetConfiguration::settingInteger(const std::optional<std::string>& archive,
                                         const std::string& intentClass, const std::string& name, int value) {
    auto p = parameter(intentClass, name);
    if (!p || p->kind != WidgetParameter::Kind::integer)
        return Edit::failure(intentClass + " has no parameter \"" + name + "\" that takes a number");
    if (value < p->minimum || value > p->maximum)
        return Edit::failure(name + " takes " + std::to_string(p->minimum) + " to " +
                             std::to_string(p->maximum));
    return setting(archive, intentClass, name, value);
}

std::optional<std::string> WidgetConfiguration::valueText(const std::optional<std::string>& archive,
                                                          const std::string& name) {
    if (!archive) return std::nullopt;
    json root = json::parse(*archive, nullptr, false);
    if (root.is_discarded() || !root.is_object()) return std::nullopt;
    auto parameters = root.find("parameters");
    if (parameters == root.end() || !parameters->is_object()) return std::nullopt;
    auto value = parameters->find(name);
    if (value == parameters->end() || value->is_null()) return std::nullopt;
    if (value->is_number_integer()) return std::to_string(value->get<long long>());
    return displayString(value->dump());
}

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

std::string WidgetConfiguration::identifier(const std::string& object) {
    json value = json::parse(object, nullptr, false);
    if (value.is_object())
        if (auto i = value.find("identifier"); i != value.end() && i->is_string())
            return i->get<std::string>();
    return {};
}

} // namespace widgets
