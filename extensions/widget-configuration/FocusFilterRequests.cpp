/*
 * Answers text commands about the focus filter with an encoded reply or a plain error message.
 * run() picks the command: show, set and clear work on the filter's file and, when they succeed,
 * reply with the full settings built by settingsOf(), while currencies only lists choices. The
 * file's Problem exceptions are caught here and turned into replies.
 */
#include "extensions/widget-configuration/FocusFilterRequests.hpp"

#include "app/widget-shared/AppIntentThemeMode.hpp"
#include "app/widget-shared/CurrencyQuery.hpp"
#include "platform/widgets/WidgetProtocol.hpp"

namespace {

using Answer = foundation::Result<std::string, std::string>;
using widgets::FocusFilterChoice;
using widgets::FocusFilterParameter;
using Parameter = VarnelFocusFilter::Parameter;

FocusFilterChoice choiceOf(AppIntentThemeMode mode) {
    return {app_intent_theme_mode::rawValue(mode), app_intent_theme_mode::displayRepresentation(mode),
            std::nullopt};
}

FocusFilterChoice choiceOf(const CurrencyEntity& entity) {
    auto shown = entity.displayRepresentation();
    return {entity.id, shown.title, shown.subtitle};
}

std::string choicesOf(const std::vector<CurrencyEntity>& entities) {
    std::vector<FocusFilterChoice> choices;
    for (const auto& e : entities)
        choices.push_back(choiceOf(e));
    return widgets::WidgetProtocol::encodeFocusFilterChoices(choices);
}

} // namespace

// `file` gives only its path here; the values come from `filter`, so a caller can describe a
// filter that was not read from disk.
widgets::FocusFilterSettings FocusFilterRequests::settingsOf(const VarnelFocusFilter& filter,
                                                             const FocusFilterFile& file) {
    widgets::FocusFilterSettings settings;
    settings.title = VarnelFocusFilter::title();
    for (auto parameter : VarnelFocusFilter::parameters()) {
        FocusFilterParameter p;
        p.name = VarnelFocusFilter::name(parameter);
        p.title = VarnelFocusFilter::title(parameter);
        if (parameter == Parameter::themeMode) {
            // A theme has a fixed set of cases, which travel with the settings; currencies are
            // asked for with the currencies command instead.
            for (auto mode : app_intent_theme_mode::allCases())
                p.cases.push_back(choiceOf(mode));
            p.value = choiceOf(filter.themeMode);
        } else {
            p.kind = FocusFilterParameter::Kind::entity;
            // A parameter that is neither themeMode nor fromCurrency is taken as toCurrency here,
            // so a new one needs its own branch.
            const auto& entity =
                parameter == Parameter::fromCurrency ? filter.fromCurrency : filter.toCurrency;
            if (entity) p.value = choiceOf(*entity);
        }
        settings.parameters.push_back(std::move(p));
    }
    const auto shown = filter.displayRepresentation();
    settings.summaryTitle = shown.title;
    settings.summarySubtitle = shown.subtitle;
    settings.file = file.file().string();
    return settings;
}

Answer FocusFilterRequests::run(const std::vector<std::string>& arguments) const {
    const std::string command = arguments.empty() ? "" : arguments[0];
    // With no arguments the offset is 0, since stepping past the end of an empty vector is not
    // allowed; the empty command then reaches the last failure below.
    const std::vector<std::string> options(arguments.begin() + (arguments.empty() ? 0 : 1), arguments.end());
    if (command == "show" && options.empty()) {
        try {
            return Answer::success(
                widgets::WidgetProtocol::encodeFocusFilter(settingsOf(file_.read(), file_)));
        } catch (const FocusFilterFile::Problem& problem) {
            // An unreadable file still gives a success: the reply holds a default filter with the
            // reason beside it, so there are settings to show.
            auto settings = settingsOf(VarnelFocusFilter{}, file_);
            settings.problem = problem.reason();
            return Answer::success(widgets::WidgetProtocol::encodeFocusFilter(settings));
        }
    }
    if (command == "currencies") {
        const CurrencyQuery query;
        if (options.empty()) return Answer::success(choicesOf(query.suggestedEntities()));
        if (options.size() == 2 && options[0] == "--search")
            return Answer::success(choicesOf(query.entitiesMatching(options[1])));
        return Answer::failure("currencies takes [--search TEXT]");
    }
    if (command == "set") return set(options);
    if (command == "clear" && options.empty()) {
        try {
            file_.remove();
        } catch (const FocusFilterFile::Problem& problem) {
            return Answer::failure(problem.reason());
        }
        // Describes a default filter rather than reading back the file just removed.
        return Answer::success(widgets::WidgetProtocol::encodeFocusFilter(settingsOf({}, file_)));
    }
    return Answer::failure("focus-filter takes show, currencies, set or clear");
}

Answer FocusFilterRequests::set(const std::vector<std::string>& options) const {
    if (options.empty() || options.size() % 2 != 0)
        return Answer::failure("set takes --themeMode, --fromCurrency or --toCurrency with a value each");
    try {
        // Starting from the stored filter keeps the parameters that no option names.
        VarnelFocusFilter filter = file_.read();
        const CurrencyQuery query;
        for (std::size_t i = 0; i < options.size(); i += 2) {
            const std::string& name = options[i];
            const std::string& value = options[i + 1];
            if (name == "--themeMode") {
                auto mode = app_intent_theme_mode::fromRawValue(value);
                if (!mode) return Answer::failure("\"" + value + "\" is no theme");
                filter.themeMode = *mode;
            } else if (name == "--fromCurrency" || name == "--toCurrency") {
                // A reference, so the reset and the assignment below change the filter itself.
                auto& entity = name == "--fromCurrency" ? filter.fromCurrency : filter.toCurrency;
                // An empty value removes the currency; without this check it would be looked up as
                // a code.
                if (value.empty()) {
                    entity.reset();
                    continue;
                }
                auto found = query.entities({value});
                if (found.empty()) return Answer::failure("\"" + value + "\" is no currency code");
                entity = found.front();
            } else {
                return Answer::failure("unknown option " + name);
            }
        }
        // Written once, after every pair has passed: if the second of two pairs is wrong, the
        // first is not saved either. An option given twice keeps its last value.
        file_.write(filter);
        return Answer::success(widgets::WidgetProtocol::encodeFocusFilter(settingsOf(filter, file_)));
    } catch (const FocusFilterFile::Problem& problem) {
        // A filter that cannot be read is not overwritten: clearing it is the user's choice.
        return Answer::failure(problem.reason());
    }
}
