/*
 * Turns an intent into compact JSON text and back. Encoding writes the format name, the version,
 * the class name and a map of parameters; decoding checks them in that order and stops at the
 * first that fails. The registry makes the intent and its objects from the class names in the
 * text, and the intent reaches the caller only after the last parameter has been read.
 */
#include "platform/intents/IntentArchive.hpp"

#include <nlohmann/json.hpp>

#include "platform/intents/INIntent.hpp"
#include "platform/intents/INObject.hpp"

namespace intents {
namespace {

constexpr const char* kFormat = "varnel-intent-archive";

using Failure = foundation::Result<std::shared_ptr<INIntent>, IntentArchiveError>;

Failure fail(IntentArchiveError::Kind kind, std::string message) {
    return Failure::failure(IntentArchiveError{kind, std::move(message)});
}

} // namespace

std::string IntentArchive::encode(const INIntent& intent) {
    nlohmann::json parameters = nlohmann::json::object();
    for (const auto& [name, value] : intent.parameters()) {
        if (auto i = std::get_if<std::int64_t>(&value)) {
            parameters[name] = *i;
        } else if (auto o = std::get_if<std::shared_ptr<INObject>>(&value); o && *o) {
            // The object fills in its own JSON, and decode needs a "class" string in it to know
            // what to make. A null object fails the test above, so its name is left out of the
            // archive.
            nlohmann::json object;
            (*o)->encode(object);
            parameters[name] = std::move(object);
        }
    }
    nlohmann::json out{{"format", kFormat},
                       {"version", version},
                       {"class", intent.className()},
                       {"parameters", std::move(parameters)}};
    return out.dump();
}

foundation::Result<std::shared_ptr<INIntent>, IntentArchiveError>
IntentArchive::decode(const std::string& text, const INClassRegistry& registry) {
    using Kind = IntentArchiveError::Kind;
    // With exceptions turned off, bad syntax gives a discarded value instead of a throw.
    nlohmann::json in = nlohmann::json::parse(text, nullptr, false);
    if (in.is_discarded() || !in.is_object()) return fail(Kind::malformed, "not a JSON object");
    auto format = in.find("format");
    if (format == in.end() || *format != kFormat) return fail(Kind::malformed, "not an intent archive");
    auto v = in.find("version");
    if (v == in.end() || !v->is_number_integer()) return fail(Kind::malformed, "no version");
    // Checked before the class, so an archive of version 2 is reported as too new even when its
    // class is not registered either.
    if (v->get<int>() > version)
        return fail(Kind::unsupportedVersion, "archive version " + std::to_string(v->get<int>()));
    auto cls = in.find("class");
    if (cls == in.end() || !cls->is_string()) return fail(Kind::malformed, "no class");
    auto intent = registry.makeIntent(cls->get<std::string>());
    if (!intent) return fail(Kind::unknownClass, "unregistered class " + cls->get<std::string>());
    auto parameters = in.find("parameters");
    if (parameters == in.end() || !parameters->is_object()) return fail(Kind::malformed, "no parameters");
    for (const auto& [name, value] : parameters->items()) {
        // A value such as 1.5, a string or an array fits neither branch and ends in the unknown
        // kind error; null sets nothing.
        if (value.is_number_integer()) {
            intent->setParameter(name, value.get<std::int64_t>());
        } else if (value.is_object()) {
            auto objectClass = value.find("class");
            if (objectClass == value.end() || !objectClass->is_string())
                return fail(Kind::malformed, "parameter " + name + " has no class");
            auto object = registry.makeObject(objectClass->get<std::string>());
            if (!object)
                return fail(Kind::unknownClass, "unregistered class " + objectClass->get<std::string>());
            // A field of the wrong type can make the JSON library throw, which becomes an error
            // result here.
            try {
                object->decode(value);
            } catch (const nlohmann::json::exception&) {
                return fail(Kind::malformed, "parameter " + name + " is malformed");
            }
            intent->setParameter(name, std::move(object));
        } else if (!value.is_null()) {
            return fail(Kind::malformed, "parameter " + name + " has an unknown kind");
        }
    }
    return Failure::success(std::move(intent));
}

} // namespace intents
