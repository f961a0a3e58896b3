/*
 * Turns the values exchanged with a widget extension into JSON text and back, keeping no state.
 * Each encoder has a decoder that reads the same member names, so the two must change together.
 * The reply decoders go through decode, which deals with bad text and error replies and turns
 * whatever their reader throws into a failure; a reader can therefore demand members with at() and
 * give up by throwing. Missing optional values are written as null, except a timeline's policy,
 * which is left out.
 */
#include "platform/widgets/WidgetProtocol.hpp"

#include <nlohmann/json.hpp>

namespace widgets {
namespace {

using nlohmann::json;

// Archived objects travel as JSON objects inside the reply, not as quoted text.
json embed(const std::string& archive) {
    json value = json::parse(archive, nullptr, false);
    // Text that is not JSON is carried as a JSON string, which unembed hands back unchanged.
    return value.is_discarded() ? json(archive) : value;
}

std::string unembed(const json& value) {
    // An embedded object is written out afresh, so its meaning survives but not its layout: {"b":
    // 1, "a": 2} comes back as {"a":2,"b":1}. Archives that made the trip should not be compared
    // with the originals as text.
    return value.is_string() ? value.get<std::string>() : value.dump();
}

const char* policyName(WidgetReloadPolicy::Kind kind) {
    // There is no default label, so a compiler can warn when a kind is added; policyKind needs the
    // same name, or decoding rejects it.
    switch (kind) {
    case WidgetReloadPolicy::Kind::atEnd:
        return "atEnd";
    case WidgetReloadPolicy::Kind::never:
        return "never";
    case WidgetReloadPolicy::Kind::after:
        return "after";
    }
    return "atEnd";
}

WidgetReloadPolicy::Kind policyKind(const std::string& name) {
    if (name == "atEnd") return WidgetReloadPolicy::Kind::atEnd;
    if (name == "never") return WidgetReloadPolicy::Kind::never;
    if (name == "after") return WidgetReloadPolicy::Kind::after;
    // Thrown inside a reader, this becomes a "malformed reply" failure for the whole timeline.
    throw std::invalid_argument("unknown reload policy \"" + name + "\"");
}

// Parses a reply: an "error" member or malformed text is a failure; read() may throw on a missing
// or mistyped member, which is a failure too.
template <class T, class Read> WidgetReply<T> decode(const std::string& text, Read read) {
    // With exceptions turned off, bad text gives a discarded value, which is tested next.
    json root = json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        return WidgetReply<T>::failure({"the extension's reply is not a JSON object"});
    }
    // Looked for before read() runs, so an error wins even when the expected members are there
    // too. An error that is not a string is kept as its JSON text: {"error": {"code": 5}} fails
    // with {"code":5}.
    if (auto error = root.find("error"); error != root.end()) {
        return WidgetReply<T>::failure({error->is_string() ? error->get<std::string>() : error->dump()});
    }
    try {
        return WidgetReply<T>::success(read(root));
    } catch (const std::exception& e) {
        return WidgetReply<T>::failure({std::string("malformed reply: ") + e.what()});
    }
}

// One form for a choice wherever it occurs: among a parameter's cases, as its chosen value and in
// a list of choices.
json encodeChoice(const FocusFilterChoice& c) {
    return {{"value", c.value}, {"title", c.title}, {"subtitle", c.subtitle ? json(*c.subtitle) : json()}};
}

FocusFilterChoice decodeChoice(const json& c) {
    FocusFilterChoice choice{c.at("value").get<std::string>(), c.at("title").get<std::string>(),
                             std::nullopt};
    // The subtitle may be absent or null, but one of another type throws as a mistyped value or
    // title does.
    if (auto subtitle = c.find("subtitle"); subtitle != c.end() && !subtitle->is_null())
        choice.subtitle = subtitle->get<std::string>();
    return choice;
}

} // namespace

std::string WidgetProtocol::encodeList(const std::vector<WidgetDescriptor>& widgets) {
    json list = json::array();
    for (const auto& w : widgets) {
        list.push_back({{"kind", w.kind},
                        {"displayName", w.displayName},
                        {"description", w.description},
                        {"families", w.families},
                        {"intentClass", w.intentClass}});
    }
    return json{{"widgets", list}}.dump();
}

// All five members are required of each widget, and one that lacks any fails the whole list rather
// than being skipped.
WidgetReply<std::vector<WidgetDescriptor>> WidgetProtocol::decodeList(const std::string& text) {
    return decode<std::vector<WidgetDescriptor>>(text, [](const json& root) {
        std::vector<WidgetDescriptor> out;
        for (const auto& w : root.at("widgets")) {
            out.push_back({w.at("kind").get<std::string>(), w.at("displayName").get<std::string>(),
                           w.at("description").get<std::string>(),
                           w.at("families").get<std::vector<std::string>>(),
                           w.at("intentClass").get<std::string>()});
        }
        return out;
    });
}

std::string WidgetProtocol::encodeTimeline(const WidgetTimelineReply& reply) {
    json entries = json::array();
    for (const auto& e : reply.entries) {
        // Entries keep the order they were given in, and decoding does not sort them either.
        entries.push_back({{"date", e.date}, {"image", e.image}, {"url", e.url ? json(*e.url) : json()}});
    }
    json root{{"entries", entries}};
    if (reply.policy) {
        json policy{{"kind", policyName(reply.policy->kind)}};
        // Only the "after" kind carries a date; for the others the member is left out, and
        // decoding does not ask for it.
        if (reply.policy->kind == WidgetReloadPolicy::Kind::after) policy["date"] = reply.policy->date;
        root["policy"] = policy;
    }
    return root.dump();
}

WidgetReply<WidgetTimelineReply> WidgetProtocol::decodeTimeline(const std::string& text) {
    return decode<WidgetTimelineReply>(text, [](const json& root) {
        WidgetTimelineReply out;
        for (const auto& e : root.at("entries")) {
            WidgetEntryImage entry{e.at("date").get<double>(), e.at("image").get<std::string>(),
                                   std::nullopt};
            if (auto url = e.find("url"); url != e.end() && !url->is_null())
                entry.url = url->get<std::string>();
            out.entries.push_back(std::move(entry));
        }
        // No policy, or a null one, leaves the reply's policy empty, which stays distinct from an
        // explicit "never".
        if (auto policy = root.find("policy"); policy != root.end() && !policy->is_null()) {
            // The date stays 0 for "atEnd" and "never" and means nothing there; an "after" without
            // a date throws at the next step.
            WidgetReloadPolicy p{policyKind(policy->at("kind").get<std::string>()), 0};
            if (p.kind == WidgetReloadPolicy::Kind::after) p.date = policy->at("date").get<double>();
            out.policy = p;
        }
        return out;
    });
}

std::string WidgetProtocol::encodeRecommendations(const std::vector<WidgetRecommendation>& list) {
    json out = json::array();
    for (const auto& r : list) {
        // The configuration goes through embed, so the decoder must use unembed to give back text.
        out.push_back({{"description", r.description}, {"configuration", embed(r.configuration)}});
    }
    return json{{"recommendations", out}}.dump();
}

WidgetReply<std::vector<WidgetRecommendation>>
WidgetProtocol::decodeRecommendations(const std::string& text) {
    return decode<std::vector<WidgetRecommendation>>(text, [](const json& root) {
        std::vector<WidgetRecommendation> out;
        for (const auto& r : root.at("recommendations")) {
            // Both members are required; unembed accepts a configuration sent as an object or as
            // quoted text.
            out.push_back({r.at("description").get<std::string>(), unembed(r.at("configuration"))});
        }
        return out;
    });
}

std::string WidgetProtocol::encodeOptions(const std::vector<WidgetOptionSection>& sections) {
    json out = json::array();
    for (const auto& s : sections) {
        json items = json::array();
        for (const auto& item : s.items)
            items.push_back(embed(item));
        // A section without a title gets null, which decodes to no title, while an empty title
        // stays an empty string.
        out.push_back({{"title", s.title ? json(*s.title) : json()}, {"items", items}});
    }
    return json{{"sections", out}}.dump();
}

WidgetReply<std::vector<WidgetOptionSection>> WidgetProtocol::decodeOptions(const std::string& text) {
    return decode<std::vector<WidgetOptionSection>>(text, [](const json& root) {
        std::vector<WidgetOptionSection> out;
        for (const auto& s : root.at("sections")) {
            WidgetOptionSection section;
            if (auto title = s.find("title"); title != s.end() && !title->is_null()) {
                section.title = title->get<std::string>();
            }
            // The items are required even when the section has none: an empty array is fine, a
            // missing one fails the reply.
            for (const auto& item : s.at("items"))
                section.items.push_back(unembed(item));
            out.push_back(std::move(section));
        }
        return out;
    });
}

// Finds the case for a stored value, where none and 0 both stand for "not chosen" and give way to
// the default. With a default of 2, caseFor(0) finds the case valued 2. A value such as 7 that
// matches no case gives null, without a second try at the default. The pointer leads into this
// parameter's cases and lasts no longer than they do.
const WidgetParameterCase* WidgetParameter::caseFor(std::optional<int> value) const {
    if (!value || *value == 0) value = defaultValue;
    // The value can still be empty here, when nothing was chosen and there is no default.
    for (const auto& c : cases)
        if (value && c.value == *value) return &c;
    return nullptr;
}

std::string WidgetProtocol::encodeDefinition(const std::vector<WidgetParameter>& parameters) {
    json out = json::array();
    for (const auto& p : parameters) {
        json cases = json::array();
        for (const auto& c : p.cases)
            cases.push_back({{"value", c.value}, {"displayName", c.displayName}});
        out.push_back({{"name", p.name},
                       {"title", p.title},
                       {"kind", p.kind == WidgetParameter::Kind::object ? "object" : "enumeration"},
                       {"searchable", p.searchable},
                       {"cases", cases},
                       {"default", p.defaultValue ? json(*p.defaultValue) : json()}});
    }
    return json{{"parameters", out}}.dump();
}

WidgetReply<std::vector<WidgetParameter>> WidgetProtocol::decodeDefinition(const std::string& text) {
    return decode<std::vector<WidgetParameter>>(text, [](const json& root) {
        std::vector<WidgetParameter> out;
        for (const auto& p : root.at("parameters")) {
            WidgetParameter parameter;
            parameter.name = p.at("name").get<std::string>();
            parameter.title = p.at("title").get<std::string>();
            const auto kind = p.at("kind").get<std::string>();
            // Checked before the conversion below, which would take any name other than "object"
            // for an enumeration.
            if (kind != "object" && kind != "enumeration")
                throw std::invalid_argument("unknown parameter kind \"" + kind + "\"");
            parameter.kind =
                kind == "object" ? WidgetParameter::Kind::object : WidgetParameter::Kind::enumeration;
            // The flag and the cases may be left out, giving false and an empty list; a member
            // present with the wrong type still throws.
            parameter.searchable = p.value("searchable", false);
            for (const auto& c : p.value("cases", json::array()))
                parameter.cases.push_back({c.at("value").get<int>(), c.at("displayName").get<std::string>()});
            if (auto d = p.find("default"); d != p.end() && !d->is_null())
                parameter.defaultValue = d->get<int>();
            out.push_back(std::move(parameter));
        }
        return out;
    });
}

std::string WidgetProtocol::encodeDefault(const std::optional<std::string>& object) {
    return json{{"default", object ? embed(*object) : json()}}.dump();
}

WidgetReply<std::optional<std::string>> WidgetProtocol::decodeDefault(const std::string& text) {
    return decode<std::optional<std::string>>(text, [](const json& root) -> std::optional<std::string> {
        // The member itself is required: null says there is no default object, while a reply
        // without it is malformed.
        const json& value = root.at("default");
        if (value.is_null()) return std::nullopt;
        return unembed(value);
    });
}

// Writes the settings with each parameter's cases and present value, and gathers the two summary
// texts under one "summary" object, which the decoder flattens again.
std::string WidgetProtocol::encodeFocusFilter(const FocusFilterSettings& settings) {
    json parameters = json::array();
    for (const auto& p : settings.parameters) {
        json cases = json::array();
        for (const auto& c : p.cases)
            cases.push_back(encodeChoice(c));
        parameters.push_back(
            {{"name", p.name},
             {"title", p.title},
             {"kind", p.kind == FocusFilterParameter::Kind::entity ? "entity" : "enumeration"},
             {"cases", cases},
             {"value", p.value ? encodeChoice(*p.value) : json()}});
    }
    return json{{"title", settings.title},
                {"parameters", parameters},
                {"summary", {{"title", settings.summaryTitle}, {"subtitle", settings.summarySubtitle}}},
                {"file", settings.file},
                {"problem", settings.problem ? json(*settings.problem) : json()}}
        .dump();
}

WidgetReply<FocusFilterSettings> WidgetProtocol::decodeFocusFilter(const std::string& text) {
    return decode<FocusFilterSettings>(text, [](const json& root) {
        FocusFilterSettings settings;
        settings.title = root.at("title").get<std::string>();
        for (const auto& p : root.at("parameters")) {
            FocusFilterParameter parameter;
            parameter.name = p.at("name").get<std::string>();
            parameter.title = p.at("title").get<std::string>();
            const auto kind = p.at("kind").get<std::string>();
            // As for widget parameters, an unknown kind must fail here before the two-way choice
            // below turns it into an enumeration.
            if (kind != "entity" && kind != "enumeration")
                throw std::invalid_argument("unknown parameter kind \"" + kind + "\"");
            parameter.kind = kind == "entity" ? FocusFilterParameter::Kind::entity
                                              : FocusFilterParameter::Kind::enumeration;
            for (const auto& c : p.value("cases", json::array()))
                parameter.cases.push_back(decodeChoice(c));
            // No value means nothing is chosen. One that is present is not checked against the
            // cases.
            if (auto value = p.find("value"); value != p.end() && !value->is_null())
                parameter.value = decodeChoice(*value);
            settings.parameters.push_back(std::move(parameter));
        }
        // The summary and both its texts are required, as is the file; only the problem may be
        // absent or null.
        settings.summaryTitle = root.at("summary").at("title").get<std::string>();
        settings.summarySubtitle = root.at("summary").at("subtitle").get<std::string>();
        settings.file = root.at("file").get<std::string>();
        if (auto problem = root.find("problem"); problem != root.end() && !problem->is_null())
            settings.problem = problem->get<std::string>();
        return settings;
    });
}

std::string WidgetProtocol::encodeFocusFilterChoices(const std::vector<FocusFilterChoice>& choices) {
    json out = json::array();
    for (const auto& c : choices)
        out.push_back(encodeChoice(c));
    return json{{"choices", out}}.dump();
}

WidgetReply<std::vector<FocusFilterChoice>>
WidgetProtocol::decodeFocusFilterChoices(const std::string& text) {
    return decode<std::vector<FocusFilterChoice>>(text, [](const json& root) {
        std::vector<FocusFilterChoice> out;
        // Choices keep their order, and a single malformed one fails the whole reply.
        for (const auto& c : root.at("choices"))
            out.push_back(decodeChoice(c));
        return out;
    });
}

// The reply that decode turns into a failure with this same message, whatever type of result was
// expected.
std::string WidgetProtocol::encodeError(const std::string& message) {
    return json{{"error", message}}.dump();
}

// Picks out just the error, for text whose kind of reply need not be known. None means only that
// no error member was found: malformed text gives none as well, where decode would report a
// failure.
std::optional<std::string> WidgetProtocol::decodeError(const std::string& text) {
    json root = json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) return std::nullopt;
    auto error = root.find("error");
    if (error == root.end()) return std::nullopt;
    return error->is_string() ? error->get<std::string>() : error->dump();
}

} // namespace widgets
