/*
 * Turns one argument vector into one JSON reply and an exit code. A focus-filter command is handed
 * on with its remaining arguments; the others are parsed into a request, which is answered from
 * the intent definition or by the handler chosen for a decoded or newly made intent. The steps
 * pass failures along as text, and only the last one wraps that text as an error reply. Exit code
 * 2 means the arguments did not parse, 1 that the request could not be answered.
 */
#include "extensions/widget-configuration/WidgetConfiguration.hpp"

#include <map>
#include <nlohmann/json.hpp>

#include "app/widget-shared/WidgetIntentClasses.hpp"
#include "app/widget-shared/WidgetIntentDefinition.hpp"
#include "extensions/widget-configuration/FocusFilterRequests.hpp"
#include "extensions/widget-configuration/IntentHandler.hpp"
#include "platform/intents/IntentArchive.hpp"
#include "platform/widgets/WidgetProtocol.hpp"

namespace {

using Answer = foundation::Result<std::string, std::string>;

// Which fields are filled depends on the command: a definition has only the intent class, and a
// search text occurs only with options. The optionals keep an option that was not given apart from
// one given an empty value.
struct ConfigurationRequest {
    enum class Command { options, defaultValue, definition } command = Command::options;
    std::string intentClass;
    std::string parameter;
    std::optional<std::string> search;
    std::optional<std::string> configuration;
};

// Checks the form of the arguments only; whether the intent and the parameter exist is found out
// when the request is answered.
foundation::Result<ConfigurationRequest, std::string>
parseRequest(const std::vector<std::string>& arguments) {
    using R = foundation::Result<ConfigurationRequest, std::string>;
    if (arguments.empty()) return R::failure("no command");
    ConfigurationRequest request;
    using Command = ConfigurationRequest::Command;
    if (arguments[0] == "options")
        request.command = Command::options;
    else if (arguments[0] == "default")
        request.command = Command::defaultValue;
    else if (arguments[0] == "definition")
        request.command = Command::definition;
    else
        return R::failure("unknown command " + arguments[0]);
    const bool definition = request.command == Command::definition;
    std::map<std::string, std::string> values;
    // Options come in pairs of name and value, hence the step of two. The value is taken as it
    // stands, even when it looks like an option: "--intent --search" makes "--search" the intent
    // class.
    for (std::size_t i = 1; i < arguments.size(); i += 2) {
        const std::string& name = arguments[i];
        // What is accepted depends on the command, so --search after default is refused as
        // unknown.
        const bool known = name == "--intent" ||
                           (!definition && (name == "--parameter" || name == "--configuration")) ||
                           (request.command == Command::options && name == "--search");
        if (!known) return R::failure("unknown option " + name);
        if (i + 1 >= arguments.size()) return R::failure(name + " needs a value");
        // The map refuses a second entry under the same name, which is how a repeated option is
        // noticed.
        if (!values.emplace(name, arguments[i + 1]).second) return R::failure(name + " given twice");
    }
    auto intent = values.find("--intent"), parameter = values.find("--parameter");
    if (intent == values.end()) return R::failure("--intent is required");
    if (parameter == values.end() && !definition) return R::failure("--parameter is required");
    request.intentClass = intent->second;
    // A definition request has no --parameter, so the iterator is at the end and must not be read.
    if (!definition) request.parameter = parameter->second;
    if (auto s = values.find("--search"); s != values.end()) request.search = s->second;
    if (auto c = values.find("--configuration"); c != values.end()) request.configuration = c->second;
    return R::success(std::move(request));
}

std::string archived(const intents::INObject& object) {
    nlohmann::json out;
    object.encode(out);
    return out.dump();
}

// Keeps the order of sections and items. The items are dereferenced, so a collection must not hold
// null pointers.
template <class T>
std::vector<widgets::WidgetOptionSection> sectionsOf(const intents::INObjectCollection<T>& c) {
    std::vector<widgets::WidgetOptionSection> out;
    for (const auto& section : c.sections()) {
        widgets::WidgetOptionSection s{section.title, {}};
        for (const auto& item : section.items)
            s.items.push_back(archived(*item));
        out.push_back(std::move(s));
    }
    return out;
}

// The parameter name is checked before the command, so an unknown parameter fails in the same way
// for a default as for options.
Answer answerGraph(GraphWidgetIntentHandler& handler, const GraphWidgetConfigIntent& intent,
                   const ConfigurationRequest& request) {
    const bool from = request.parameter == "fromCurrency";
    if (!from && request.parameter != "toCurrency")
        return Answer::failure("GraphWidgetConfigIntent offers no options for " + request.parameter);
    if (request.command == ConfigurationRequest::Command::defaultValue) {
        auto value = from ? handler.defaultFromCurrencyForGraphWidgetConfig(intent)
                          : handler.defaultToCurrencyForGraphWidgetConfig(intent);
        // A null default is still a success: the reply then carries no value.
        return Answer::success(widgets::WidgetProtocol::encodeDefault(
            value ? std::optional<std::string>(archived(*value)) : std::nullopt));
    }
    // Stays empty when the completion reports an error or is not called, and that becomes the
    // failure below. A completion without a collection is different: it gives a successful reply
    // with no sections.
    std::optional<std::string> reply;
    // Captures the local reply by reference, so the completion must run before this function
    // returns.
    auto done = [&](GraphWidgetConfigIntentHandling::Collection c, std::optional<std::string> error) {
        if (error) return;
        reply = widgets::WidgetProtocol::encodeOptions(c ? sectionsOf(*c)
                                                         : std::vector<widgets::WidgetOptionSection>{});
    };
    if (from)
        handler.provideFromCurrencyOptionsCollectionForGraphWidgetConfig(intent, request.search, done);
    else
        handler.provideToCurrencyOptionsCollectionForGraphWidgetConfig(intent, request.search, done);
    if (!reply) return Answer::failure("no options for " + request.parameter);
    return Answer::success(*reply);
}

Answer answerQuickAction(QuickActionWidgetIntentHandler& handler, const SelectQuickActionIntent& intent,
                         const ConfigurationRequest& request) {
    if (request.parameter != "action")
        return Answer::failure("SelectQuickActionIntent offers no options for " + request.parameter);
    if (request.command == ConfigurationRequest::Command::defaultValue) {
        std::shared_ptr<INAction> value;
        // The handler is asked first because the default is an optional operation. When it does
        // not answer it, the reply is a success without a value.
        if (handler.respondsTo(SelectQuickActionIntentHandling::Op::defaultAction))
            value = handler.defaultActionForSelectQuickAction(intent);
        return Answer::success(widgets::WidgetProtocol::encodeDefault(
            value ? std::optional<std::string>(archived(*value)) : std::nullopt));
    }
    // The action list has no search: a search text is passed over.
    std::optional<std::string> reply;
    handler.provideActionOptionsCollectionForSelectQuickAction(
        intent, [&](SelectQuickActionIntentHandling::Collection c, std::optional<std::string> error) {
            if (!error)
                reply = widgets::WidgetProtocol::encodeOptions(
                    c ? sectionsOf(*c) : std::vector<widgets::WidgetOptionSection>{});
        });
    if (!reply) return Answer::failure("no options for action");
    return Answer::success(*reply);
}

Answer answer(const ConfigurationRequest& request) {
    // Comes before the archive is decoded and before the registry is asked for an intent by class
    // name.
    WidgetIntentClasses::registerClasses();
    if (request.command == ConfigurationRequest::Command::definition) {
        auto parameters = WidgetIntentDefinition::parameters(request.intentClass);
        // An empty parameter list is taken to mean that the intent class is not known.
        if (parameters.empty()) return Answer::failure("unknown intent " + request.intentClass);
        return Answer::success(widgets::WidgetProtocol::encodeDefinition(parameters));
    }
    std::shared_ptr<intents::INIntent> intent;
    if (request.configuration) {
        auto decoded = intents::IntentArchive::decode(*request.configuration);
        if (decoded.isFailure()) return Answer::failure("configuration: " + decoded.error().message);
        intent = decoded.value();
        // The saved configuration must be of exactly the class asked for: a
        // SelectQuickActionIntent archive sent with --intent GraphWidgetConfigIntent is refused.
        if (intent->className() != request.intentClass)
            return Answer::failure("configuration is a " + intent->className() + ", not a " +
                                   request.intentClass);
    } else {
        intent = intents::INClassRegistry::shared().makeIntent(request.intentClass);
        if (!intent) return Answer::failure("unknown intent " + request.intentClass);
    }
    // The principal object is gone after this statement. The shared handlers outlive it; its
    // pointer to itself, given for other intents, is never followed and leads to the failure at
    // the end.
    auto handler = IntentHandler().handlerForIntent(*intent);
    // The cast holds because this handler is given out only after a dynamic cast to the same
    // intent type succeeded.
    if (auto graph = std::get_if<std::shared_ptr<GraphWidgetIntentHandler>>(&handler))
        return answerGraph(**graph, static_cast<const GraphWidgetConfigIntent&>(*intent), request);
    if (auto action = std::get_if<std::shared_ptr<QuickActionWidgetIntentHandler>>(&handler))
        return answerQuickAction(**action, static_cast<const SelectQuickActionIntent&>(*intent), request);
    return Answer::failure("no handler for " + request.intentClass);
}

} // namespace

WidgetConfiguration::Reply WidgetConfiguration::run(const std::vector<std::string>& arguments) const {
    if (!arguments.empty() && arguments[0] == "focus-filter") {
        // Only the arguments after the command word are passed on. All failures from here exit
        // with 1, as parsing and answering share one result.
        auto answered = FocusFilterRequests().run({arguments.begin() + 1, arguments.end()});
        if (answered.isFailure()) return {1, widgets::WidgetProtocol::encodeError(answered.error())};
        return {0, answered.value()};
    }
    auto request = parseRequest(arguments);
    if (request.isFailure()) return {2, widgets::WidgetProtocol::encodeError(request.error())};
    auto answered = answer(request.value());
    if (answered.isFailure()) return {1, widgets::WidgetProtocol::encodeError(answered.error())};
    return {0, answered.value()};
}
