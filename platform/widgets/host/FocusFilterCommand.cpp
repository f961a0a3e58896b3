/*
 * Turns one command line into calls on the extension client and prints the outcome: results on
 * standard output, failures through fail() on standard error. Showing or setting the filter first
 * reads its settings, and a problem reported in them ends the command there. Clearing skips that
 * read, so it remains the way out of that state. Setting resolves the typed name and value to the
 * filter's own before sending anything, so a bad argument changes nothing.
 */
#include "platform/widgets/host/FocusFilterCommand.hpp"

#include <algorithm>
#include <iostream>
#include <optional>

#include "platform/widgets/host/TextMatch.hpp"

namespace widgets {
namespace {

// Hands the status back so that a caller can report and leave in one statement.
int fail(const std::string& message, int status = 1) {
    std::cerr << "varnel-widget-host: " << message << "\n";
    return status;
}

void printSummary(const FocusFilterSettings& settings) {
    std::cout << settings.summaryTitle << "\n" << settings.summarySubtitle << "\n";
}

// "  Dark  (dark)", "  EUR  Euro".
void printChoice(const FocusFilterChoice& c) {
    std::cout << "  " << c.title << (c.subtitle ? "  " + *c.subtitle : "")
              << (c.value != c.title ? "  (" + c.value + ")" : "") << "\n";
}

// The short names of the command line, or the filter's own.
std::string parameterName(const std::string& name) {
    if (name == "theme") return "themeMode";
    if (name == "from") return "fromCurrency";
    if (name == "to") return "toCurrency";
    return name;
}

// The currency a text names: its code, its name, or the one currency a search for it finds.
foundation::Result<std::string, std::string> currencyNamed(const WidgetExtensionClient& client,
                                                           const std::string& text) {
    using R = foundation::Result<std::string, std::string>;
    auto found = client.focusFilterCurrencies(text);
    if (found.isFailure()) return R::failure(found.error().message);
    const auto& choices = found.value();
    // An exact code or name wins before the matches are counted, so a text that also finds other
    // currencies is still accepted. The result is the choice's code, not the text as typed.
    // Without an exact match, a single find is taken and several are listed in the error.
    for (const auto& c : choices)
        if (sameText(c.value, text) || (c.subtitle && sameText(*c.subtitle, text)))
            return R::success(c.value);
    if (choices.size() == 1) return R::success(choices.front().value);
    if (choices.empty()) return R::failure("\"" + text + "\" names no currency");
    std::string names;
    for (const auto& c : choices)
        names += "\n  " + c.value + (c.subtitle ? "  " + *c.subtitle : "");
    return R::failure("\"" + text + "\" matches " + std::to_string(choices.size()) +
                      " currencies; give one of their codes:" + names);
}

// args starts at the verb: "set to EUR" arrives as three elements and "set to" as two, which asks
// for the choices. It is a copy, so removing the search option leaves the caller's vector alone.
int setParameter(const WidgetExtensionClient& client, const FocusFilterSettings& settings,
                 std::vector<std::string> args) {
    std::optional<std::string> search;
    // The option and its text are taken out before the arguments are counted, so they may stand
    // anywhere after the verb: "set --search eur to" becomes "set to".
    if (auto s = std::find(args.begin(), args.end(), "--search"); s != args.end()) {
        if (s + 1 == args.end()) return fail("--search needs a text", 64);
        search = *(s + 1);
        args.erase(s, s + 2);
    }
    if (args.size() != 2 && args.size() != 3) return fail("set takes theme, from or to and a value", 64);
    const FocusFilterParameter* parameter = settings.parameter(parameterName(args[1]));
    if (!parameter)
        return fail("the focus filter has no parameter \"" + args[1] + "\"; it has: theme from to", 64);
    // An entity's choices must be asked of the extension; the other kind carries its cases in the
    // settings already read.
    const bool entity = parameter->kind == FocusFilterParameter::Kind::entity;
    if (args.size() == 2) {
        if (!entity) {
            std::for_each(parameter->cases.begin(), parameter->cases.end(), printChoice);
            return 0;
        }
        auto choices = client.focusFilterCurrencies(search);
        if (choices.isFailure()) return fail(choices.error().message);
        std::for_each(choices.value().begin(), choices.value().end(), printChoice);
        return 0;
    }
    const std::string& text = args[2];
    // Stays empty when the text is "none" for an entity, and an empty value unsets the parameter.
    std::string value;
    if (!entity) {
        auto chosen = std::find_if(parameter->cases.begin(), parameter->cases.end(), [&](const auto& c) {
            return sameText(c.value, text) || sameText(c.title, text);
        });
        if (chosen == parameter->cases.end())
            return fail("\"" + text + "\" is no choice of " + parameter->name);
        value = chosen->value;
    } else if (!sameText(text, "none")) {
        auto named = currencyNamed(client, text);
        if (named.isFailure()) return fail(named.error());
        value = named.value();
    }
    // The reply carries settings, so the summary printed comes from the extension's answer and not
    // from those read before the change.
    auto stored = client.setFocusFilter({{parameter->name, value}});
    if (stored.isFailure()) return fail(stored.error().message);
    printSummary(stored.value());
    return 0;
}

} // namespace

int focusFilterCommand(const WidgetExtensionClient& client, const std::vector<std::string>& args) {
    const std::string verb = args.size() > 1 ? args[1] : "";
    // Handled before the settings are read, because the check for a problem below would otherwise
    // refuse to clear the filter.
    if (verb == "clear") {
        if (args.size() != 2) return fail("clear takes nothing more", 64);
        auto cleared = client.clearFocusFilter();
        if (cleared.isFailure()) return fail(cleared.error().message);
        printSummary(cleared.value());
        return 0;
    }
    if (!verb.empty() && verb != "set") return fail("focus-filter takes set or clear (see --help)", 64);
    auto settings = client.focusFilter();
    if (settings.isFailure()) return fail(settings.error().message);
    if (settings.value().problem)
        return fail(*settings.value().problem + " (" + settings.value().file + "; clear it to start anew)");
    if (verb == "set") return setParameter(client, settings.value(), {args.begin() + 1, args.end()});
    std::cout << settings.value().title << "\n";
    printSummary(settings.value());
    return 0;
}

} // namespace widgets
