/*
 * Turns the argument vector into a checked WidgetRequest or a text saying what is wrong. parse
 * works in two passes: it first gathers the options into a map by name, then reads them according
 * to the command, stopping at the first problem. Names of commands, families and modes are matched
 * exactly, case included. Whether the kind exists, or offers the family, is left to the code that
 * answers the request.
 */
#include "extensions/widgets/WidgetRequest.hpp"

#include <algorithm>
#include <iterator>
#include <map>

namespace {

using Failure = foundation::Result<WidgetRequest, std::string>;

std::optional<WidgetRequest::Command> commandNamed(const std::string& name) {
    using C = WidgetRequest::Command;
    static const std::map<std::string, C> commands{{"list", C::list},
                                                   {"placeholder", C::placeholder},
                                                   {"snapshot", C::snapshot},
                                                   {"timeline", C::timeline},
                                                   {"recommendations", C::recommendations}};
    auto it = commands.find(name);
    if (it == commands.end()) return std::nullopt;
    return it->second;
}

// Compares with the names the rendering library itself gives, so the accepted spellings are not
// repeated here. A new mode has to be added to this list before it can be requested.
std::optional<declarative::WidgetRenderingMode> renderingModeNamed(std::string_view name) {
    using M = declarative::WidgetRenderingMode;
    for (M mode : {M::fullColor, M::accented, M::vibrant})
        if (declarative::renderingModeName(mode) == name) return mode;
    return std::nullopt;
}

} // namespace

std::optional<declarative::WidgetFamily> WidgetRequest::familyNamed(std::string_view name) {
    using F = declarative::WidgetFamily;
    for (F family : {F::systemSmall, F::systemMedium, F::systemLarge, F::systemExtraLarge,
                     F::accessoryCircular, F::accessoryRectangular, F::accessoryInline})
        if (declarative::widgetFamilyName(family) == name) return family;
    return std::nullopt;
}

foundation::Result<WidgetRequest, std::string>
WidgetRequest::parse(const std::vector<std::string>& arguments) {
    if (arguments.empty()) return Failure::failure("no command");
    WidgetRequest request;
    auto command = commandNamed(arguments[0]);
    if (!command) return Failure::failure("unknown command " + arguments[0]);
    request.command = *command;
    std::map<std::string, std::string> options;
    // Options come as name and value, hence the step of two. In "timeline --kind K --family" the
    // index reaches 3 with four arguments in all, so --family is reported as lacking a value. A
    // value is taken as it is, even when it looks like an option name.
    for (std::size_t i = 1; i < arguments.size(); i += 2) {
        static const char* const known[] = {"--kind",          "--family",     "--output-dir",
                                            "--configuration", "--appearance", "--rendering-mode",
                                            "--device"};
        const std::string& name = arguments[i];
        if (std::find(std::begin(known), std::end(known), name) == std::end(known))
            return Failure::failure("unknown option " + name);
        if (i + 1 >= arguments.size()) return Failure::failure(name + " needs a value");
        // emplace does not replace an existing key, and its false result is what reveals a
        // repeated option.
        if (!options.emplace(name, arguments[i + 1]).second) return Failure::failure(name + " given twice");
    }
    // Copies the value and leaves the option in the map, so the size check for recommendations
    // still counts everything given. An option given with an empty value comes back as an empty
    // string, not as absent.
    auto take = [&](const char* name) -> std::optional<std::string> {
        auto it = options.find(name);
        if (it == options.end()) return std::nullopt;
        return it->second;
    };
    if (request.command == Command::list) {
        if (!options.empty()) return Failure::failure("list takes no options");
        return Failure::success(std::move(request));
    }
    auto kind = take("--kind");
    if (!kind) return Failure::failure("--kind is required");
    request.kind = *kind;
    if (request.command == Command::recommendations) {
        // --kind is known to be present by now, so a size other than 1 means that something else
        // was given as well.
        if (options.size() != 1) return Failure::failure("recommendations takes only --kind");
        return Failure::success(std::move(request));
    }
    auto family = take("--family");
    if (!family) return Failure::failure("--family is required");
    auto parsedFamily = familyNamed(*family);
    if (!parsedFamily) return Failure::failure("unknown family " + *family);
    request.environment.family = *parsedFamily;
    auto output = take("--output-dir");
    // An empty folder name is treated like a missing one.
    if (!output || output->empty()) return Failure::failure("--output-dir is required");
    request.outputDirectory = *output;
    // Kept as the raw archive text; it is not decoded at this stage, so a broken archive does not
    // fail here.
    request.configuration = take("--configuration");
    if (request.command == Command::placeholder && request.configuration)
        return Failure::failure("placeholder takes no --configuration");
    // This option and the two after it are optional. When one is absent, the environment keeps the
    // default it was constructed with.
    if (auto appearance = take("--appearance")) {
        if (*appearance == "light")
            request.environment.colorScheme = declarative::ColorScheme::light;
        else if (*appearance == "dark")
            request.environment.colorScheme = declarative::ColorScheme::dark;
        else
            return Failure::failure("unknown appearance " + *appearance);
    }
    if (auto mode = take("--rendering-mode")) {
        auto parsed = renderingModeNamed(*mode);
        if (!parsed) return Failure::failure("unknown rendering mode " + *mode);
        request.environment.renderingMode = *parsed;
    }
    if (auto device = take("--device")) {
        if (*device == "smallPhone")
            request.environment.device = declarative::WidgetDevice::smallPhone;
        else if (*device == "largePad")
            request.environment.device = declarative::WidgetDevice::largePad;
        else
            return Failure::failure("unknown device " + *device);
    }
    return Failure::success(std::move(request));
}
