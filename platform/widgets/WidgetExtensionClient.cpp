/*
 * Turns each question into a command line, runs one of the two extension programs and decodes what
 * it prints. Every request goes through ask(), which maps the ways a run can end to the output or
 * a reason, and decoded(), which passes that reason on or runs the decoder. The default
 * configuration is built from several such requests, each seeing the values the earlier ones set.
 */
#include "platform/widgets/WidgetExtensionClient.hpp"

#include <cstdio>

#include "platform/foundation/Files.hpp"
#include "platform/foundation/ProgramLocations.hpp"
#include "platform/widgets/ProcessRunner.hpp"
#include "platform/widgets/WidgetConfiguration.hpp"

namespace widgets {

WidgetExtensionClient::WidgetExtensionClient(Programs programs, double timeoutSeconds)
    : programs_(std::move(programs)), timeout_(timeoutSeconds) {}

WidgetExtensionClient::Programs
WidgetExtensionClient::programsIn(const std::vector<std::filesystem::path>& folders) {
    Programs p;
    // Walks the two names by pointer, so each is replaced in place by what was located.
    for (std::string* program : {&p.widgets, &p.configuration}) {
        auto location = foundation::ProgramLocations::locate(*program, folders);
        // Keyed by the same text that later becomes argv[0]; ask() relies on this to say where a
        // program was looked for.
        if (!location.found()) p.searched[location.program] = location.searched;
        *program = location.program;
    }
    return p;
}

WidgetExtensionClient::Programs WidgetExtensionClient::defaultPrograms() {
    return programsIn(foundation::ProgramLocations::folders());
}

// Blocks until the program ends or is stopped. argv must hold at least the program, as argv[0] is
// read unchecked.
WidgetReply<std::string> WidgetExtensionClient::ask(const std::vector<std::string>& argv) const {
    using R = WidgetReply<std::string>;
    const std::string name = std::filesystem::path(argv[0]).filename().string();
    // The limit on the answer is 4 × 1,048,576 = 4,194,304; going over it comes back as tooLong.
    // The cancel pointer is null while no token is set, and the client's own shared pointer keeps
    // the token alive during the run.
    auto outcome = ProcessRunner::run(argv, timeout_, 4u << 20, false, cancel_.get());
    switch (outcome.status) {
    case ProcessOutcome::Status::notStarted:
        if (auto searched = programs_.searched.find(argv[0]); searched != programs_.searched.end())
            return R::failure({"cannot start " + name + ": not found in " + searched->second});
        return R::failure({"cannot start " + outcome.reason});
    case ProcessOutcome::Status::timedOut: {
        char seconds[32];
        // %g drops needless zeros: 20 prints as "20" and 2.5 as "2.5", where std::to_string would
        // give "20.000000".
        std::snprintf(seconds, sizeof seconds, "%g", timeout_);
        return R::failure({name + " did not answer within " + seconds + " s and was stopped"});
    }
    case ProcessOutcome::Status::tooLong:
        return R::failure({name + " answered too much and was stopped"});
    case ProcessOutcome::Status::signalled:
        return R::failure({name + " crashed"});
    case ProcessOutcome::Status::cancelled:
        return R::failure({name + " was stopped"});
    case ProcessOutcome::Status::exited:
        // Only a program that ended by itself goes on to the exit code; the other endings have
        // returned their reason above.
        break;
    }
    if (outcome.exitCode != 0) {
        // The error reply when there is one, else the exit code.
        if (auto error = WidgetProtocol::decodeError(outcome.output))
            return R::failure({name + ": " + *error});
        return R::failure({name + " failed (exit " + std::to_string(outcome.exitCode) + ")"});
    }
    return R::success(std::move(outcome.output));
}

namespace {

// T is named by the caller, since it cannot be deduced from the text. A failure from ask() already
// names the program and passes unchanged; only the decoder's own message gets the name put before
// it.
template <class T, class Decode>
WidgetReply<T> decoded(const WidgetReply<std::string>& text, const std::string& name, Decode decode) {
    if (text.isFailure()) return WidgetReply<T>::failure(text.error());
    auto reply = decode(text.value());
    if (reply.isFailure()) return WidgetReply<T>::failure({name + ": " + reply.error().message});
    return reply;
}

std::string nameOf(const std::string& program) {
    return std::filesystem::path(program).filename().string();
}

} // namespace

WidgetReply<std::vector<WidgetDescriptor>> WidgetExtensionClient::list() const {
    return decoded<std::vector<WidgetDescriptor>>(ask({programs_.widgets, "list"}), nameOf(programs_.widgets),
                                                  WidgetProtocol::decodeList);
}

WidgetReply<WidgetTimelineReply> WidgetExtensionClient::entries(const std::string& request,
                                                                const HostedWidget& widget,
                                                                const std::filesystem::path& outputDir,
                                                                const WidgetAppearance& appearance) const {
    std::vector<std::string> argv{
        programs_.widgets, request,        "--kind",           widget.kind,    "--family",
        widget.family,     "--output-dir", outputDir.string(), "--appearance", appearance.appearance};
    // Unset options are left out of the command line rather than passed as empty values.
    if (appearance.renderingMode) argv.insert(argv.end(), {"--rendering-mode", *appearance.renderingMode});
    if (appearance.device) argv.insert(argv.end(), {"--device", *appearance.device});
    // A placeholder is asked for without the configuration even when the widget has one.
    if (widget.configuration && request != "placeholder")
        argv.insert(argv.end(), {"--configuration", *widget.configuration});
    auto reply =
        decoded<WidgetTimelineReply>(ask(argv), nameOf(programs_.widgets), WidgetProtocol::decodeTimeline);
    if (reply.isFailure()) return reply;
    // The pictures must be where the host asked for them: it copies and later deletes them.
    for (const auto& entry : reply.value().entries) {
        // One stray picture fails the whole reply, even when the other entries are in place: for
        // the folder entries/a, a picture in entries/b is refused.
        if (!foundation::paths::isInside(entry.image, outputDir))
            return WidgetReply<WidgetTimelineReply>::failure(
                {nameOf(programs_.widgets) + ": an entry's picture is outside " + outputDir.string()});
    }
    return reply;
}

WidgetReply<std::vector<WidgetRecommendation>>
WidgetExtensionClient::recommendations(const std::string& kind) const {
    return decoded<std::vector<WidgetRecommendation>>(
        ask({programs_.widgets, "recommendations", "--kind", kind}), nameOf(programs_.widgets),
        WidgetProtocol::decodeRecommendations);
}

WidgetReply<std::vector<WidgetOptionSection>>
WidgetExtensionClient::options(const std::string& intentClass, const std::string& parameter,
                               const std::optional<std::string>& search,
                               const std::optional<std::string>& configuration) const {
    std::vector<std::string> argv{programs_.configuration, "options", "--intent", intentClass,
                                  "--parameter",           parameter};
    // No search and an empty search differ: the first leaves the flag out, the second passes it
    // with an empty argument.
    if (search) argv.insert(argv.end(), {"--search", *search});
    if (configuration) argv.insert(argv.end(), {"--configuration", *configuration});
    return decoded<std::vector<WidgetOptionSection>>(ask(argv), nameOf(programs_.configuration),
                                                     WidgetProtocol::decodeOptions);
}

WidgetReply<std::vector<WidgetParameter>>
WidgetExtensionClient::parameters(const std::string& intentClass) const {
    return decoded<std::vector<WidgetParameter>>(
        ask({programs_.configuration, "definition", "--intent", intentClass}),
        nameOf(programs_.configuration), WidgetProtocol::decodeDefinition);
}

// The result has two layers: a failure means the extension could not be asked or understood, a
// success without a value means the parameter has no default. Callers must test both before
// reading the text.
WidgetReply<std::optional<std::string>>
WidgetExtensionClient::defaultValue(const std::string& intentClass, const std::string& parameter,
                                    const std::optional<std::string>& configuration) const {
    std::vector<std::string> argv{programs_.configuration, "default", "--intent", intentClass,
                                  "--parameter",           parameter};
    if (configuration) argv.insert(argv.end(), {"--configuration", *configuration});
    return decoded<std::optional<std::string>>(ask(argv), nameOf(programs_.configuration),
                                               WidgetProtocol::decodeDefault);
}

WidgetReply<FocusFilterSettings> WidgetExtensionClient::focusFilter() const {
    return decoded<FocusFilterSettings>(ask({programs_.configuration, "focus-filter", "show"}),
                                        nameOf(programs_.configuration), WidgetProtocol::decodeFocusFilter);
}

WidgetReply<std::vector<FocusFilterChoice>>
WidgetExtensionClient::focusFilterCurrencies(const std::optional<std::string>& search) const {
    std::vector<std::string> argv{programs_.configuration, "focus-filter", "currencies"};
    if (search) argv.insert(argv.end(), {"--search", *search});
    return decoded<std::vector<FocusFilterChoice>>(ask(argv), nameOf(programs_.configuration),
                                                   WidgetProtocol::decodeFocusFilterChoices);
}

WidgetReply<FocusFilterSettings>
WidgetExtensionClient::setFocusFilter(const std::vector<std::pair<std::string, std::string>>& values) const {
    std::vector<std::string> argv{programs_.configuration, "focus-filter", "set"};
    // Each pair becomes a flag and its value, in the order given: ("theme", "dark") turns into
    // --theme dark. An empty value still takes its own place, so the flags after it stay aligned.
    for (const auto& [name, value] : values)
        argv.insert(argv.end(), {"--" + name, value});
    return decoded<FocusFilterSettings>(ask(argv), nameOf(programs_.configuration),
                                        WidgetProtocol::decodeFocusFilter);
}

WidgetReply<FocusFilterSettings> WidgetExtensionClient::clearFocusFilter() const {
    return decoded<FocusFilterSettings>(ask({programs_.configuration, "focus-filter", "clear"}),
                                        nameOf(programs_.configuration), WidgetProtocol::decodeFocusFilter);
}

// Fills the archive parameter by parameter in the definition's order. Enumerations are set here
// from the definition, while each other parameter costs one more run of the extension. With three
// of those and the default limit of 20 s, four runs one after another can block the caller for
// about 80 s.
std::optional<std::string> WidgetExtensionClient::defaultConfiguration(const std::string& intentClass) const {
    std::optional<std::string> archive;
    auto definition = parameters(intentClass);
    if (definition.isFailure()) return archive;
    for (const auto& p : definition.value()) {
        // The result needs a value before the branches assign it; a failure is the one that
        // changes nothing below.
        foundation::Result<std::string, std::string> edited =
            foundation::Result<std::string, std::string>::failure("");
        if (p.kind == WidgetParameter::Kind::enumeration) {
            if (!p.defaultValue) continue;
            edited = WidgetConfiguration::settingInteger(archive, intentClass, p, *p.defaultValue);
        } else {
            // The archive so far goes along, so the extension can take the parameters already set
            // into account.
            auto value = defaultValue(intentClass, p.name, archive);
            if (value.isFailure() || !value.value()) continue;
            edited = WidgetConfiguration::settingObject(archive, intentClass, p, *value.value());
        }
        // A refused edit keeps the previous archive, so one bad default does not lose the values
        // set before it.
        if (edited) archive = edited.value();
    }
    return archive;
}

} // namespace widgets
