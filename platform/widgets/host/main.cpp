// varnel-widget-host: shows the user's widgets on a Linux desktop. It keeps the widgets in
// widgets.json in the config folder, asks the widgets extension (varnel-widgets) for their
// timelines, writes each shown entry as a PNG in the cache folder, and opens a widget's link in
// the app (varnel --open-url) on a click. Configuration goes through varnel-widget-config.
#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/device/DeviceProfile.hpp"
#include "platform/foundation/Console.hpp"
#include "platform/foundation/Environment.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/ui/Host.hpp"
#include "platform/widgets/WidgetConfiguration.hpp"
#include "platform/widgets/WidgetExtensionClient.hpp"
#include "platform/widgets/WidgetHost.hpp"
#include "platform/widgets/WidgetList.hpp"
#include "platform/widgets/WidgetLocations.hpp"
#include "platform/widgets/host/FocusFilterCommand.hpp"
#include "platform/widgets/host/TextMatch.hpp"
#include "platform/widgets/host/WidgetHostScreen.hpp"

namespace {

using namespace widgets;

// Printed by --help alone; other mistakes get one line from fail. The options and verbs are parsed
// by hand in main and the verb functions, so a change there needs its line here.
constexpr const char* usage =
    R"usage(Usage: varnel-widget-host [options]            shows the widgets (a window when there is a display)
       varnel-widget-host --once                renders every widget to its PNG and exits
       varnel-widget-host --click ID            renders, then opens widget ID's link in the app
       varnel-widget-host list                  lists the widgets
       varnel-widget-host kinds                 lists the widget kinds and families the extension offers
       varnel-widget-host add KIND FAMILY [--configuration ARCHIVE]
       varnel-widget-host remove ID
       varnel-widget-host configure ID PARAMETER [VALUE] [--search TEXT]
                                                without VALUE: lists the choices; VALUE is a
                                                choice's identifier (number) or its name
       varnel-widget-host focus-filter          shows the app's focus filter
       varnel-widget-host focus-filter set theme|from|to [VALUE] [--search TEXT]
                                                without VALUE: lists the choices; VALUE is a
                                                theme or currency by name or code, a currency
                                                also by search text; "none" unsets a currency
       varnel-widget-host focus-filter clear    removes the focus filter

  --appearance light|dark      how the widgets and the window are drawn (default light)
  --rendering-mode MODE        fullColor, accented or vibrant
  --widget-device DEVICE       the sizes the widgets are drawn at: smallPhone or largePad
  --headless, --window, --screenshot FILE, --tap ID, --dump, --wait SECONDS, --scale N
                               the window's scripted session (a widget's tile is "widget-ID")

The widgets are kept in $XDG_CONFIG_HOME/varnel/widgets.json, their pictures in
$XDG_CACHE_HOME/varnel/widgets/ID.png ($VARNEL_HOME/config and $VARNEL_HOME/cache when set).
)usage";

// Returns the status so that callers can write return fail(...). They pass 64 for arguments that
// are wrong in themselves, such as a missing value or an unknown family, and leave 1 for what
// fails while running, such as an unknown widget id or a failed save.
int fail(const std::string& message, int status = 1) {
    std::cerr << "varnel-widget-host: " << message << "\n";
    return status;
}

// Finds a kind by asking the extension for its list. error is written only when nothing is
// returned, and tells a failed request from a kind that is not offered.
std::optional<WidgetDescriptor> descriptorOf(const WidgetExtensionClient& client, const std::string& kind,
                                             std::string& error) {
    auto list = client.list();
    if (list.isFailure()) {
        error = list.error().message;
        return std::nullopt;
    }
    for (const auto& d : list.value())
        if (d.kind == kind) return d;
    error = "the extension offers no widget kind \"" + kind + "\"";
    return std::nullopt;
}

// Each widget with what its parameters hold: by its intent's definition when the extensions
// answer, else as the archive holds them.
int listWidgets(const WidgetList& list, const WidgetExtensionClient& client) {
    // Filled only when there are widgets to show, so an empty list starts no extension. A kind
    // whose definition could not be had is left out, which sends its widgets to the raw values
    // below.
    std::map<std::string, std::vector<WidgetParameter>> definitions; // by widget kind
    if (!list.widgets().empty())
        if (auto kinds = client.list(); kinds.isSuccess())
            for (const auto& d : kinds.value())
                if (auto parameters = client.parameters(d.intentClass); parameters.isSuccess())
                    definitions[d.kind] = parameters.value();
    for (const auto& w : list.widgets()) {
        std::vector<std::pair<std::string, std::string>> values;
        if (auto d = definitions.find(w.kind); d != definitions.end()) {
            for (const auto& p : d->second)
                if (auto v = WidgetConfiguration::valueText(w.configuration, p))
                    values.emplace_back(p.name, *v);
        } else {
            values = WidgetConfiguration::rawValues(w.configuration);
        }
        // Joins the pairs with the comma before each but the first: a=1, b=2. A widget without
        // values gets no trailing spaces.
        std::string text;
        for (const auto& [name, value] : values)
            text += (text.empty() ? "" : ", ") + name + "=" + value;
        std::cout << w.id << "  " << w.kind << "  " << w.family << (text.empty() ? "" : "  " + text) << "\n";
    }
    return 0;
}

// Prints three lines for each kind: its id with the display name, the description, then the
// families in the spelling that add expects.
int listKinds(const WidgetExtensionClient& client) {
    auto list = client.list();
    if (list.isFailure()) return fail(list.error().message);
    for (const auto& d : list.value()) {
        std::cout << d.kind << "  " << d.displayName << "\n  " << d.description << "\n ";
        for (const auto& f : d.families)
            std::cout << " " << f;
        std::cout << "\n";
    }
    return 0;
}

// args starts with the verb, so KIND is args[1] and FAMILY args[2]; the only longer form has
// exactly five entries. Kind and family are checked against the extension before the list is
// touched.
int addWidget(WidgetList& list, const WidgetExtensionClient& client, const std::vector<std::string>& args) {
    if (args.size() != 3 && !(args.size() == 5 && args[3] == "--configuration"))
        return fail("add takes KIND FAMILY [--configuration ARCHIVE]", 64);
    std::string error;
    auto descriptor = descriptorOf(client, args[1], error);
    if (!descriptor) return fail(error);
    if (std::find(descriptor->families.begin(), descriptor->families.end(), args[2]) ==
        descriptor->families.end())
        return fail(args[1] + " has no family \"" + args[2] + "\"", 64);
    // A configuration given on the command line is stored as it is, and the extension is not asked
    // for its default. Without one, the default is used, which may be empty.
    std::optional<std::string> configuration;
    if (args.size() == 5)
        configuration = args[4];
    else
        configuration = client.defaultConfiguration(descriptor->intentClass);
    const std::string id = list.add(args[1], args[2], configuration).id;
    // Saved before the id is printed, so a script that reads the id can count on the widget being
    // in the file.
    if (auto saved = list.save(); saved.isFailure()) return fail(saved.error());
    std::cout << "Added widget " << id << "\n";
    return 0;
}

// Works on the list alone, without asking the extension. An unknown id fails before the save, so
// the file is not rewritten for nothing.
int removeWidget(WidgetList& list, const std::vector<std::string>& args) {
    if (args.size() != 2) return fail("remove takes ID", 64);
    if (!list.remove(args[1])) return fail("no widget \"" + args[1] + "\"");
    if (auto saved = list.save(); saved.isFailure()) return fail(saved.error());
    return 0;
}

// Lists the choices without VALUE and sets one with it. args is taken by value because --search
// and its text are cut out of it first.
int configureWidget(WidgetList& list, const WidgetExtensionClient& client, std::vector<std::string> args) {
    std::optional<std::string> search;
    // The search may stand anywhere after the verb. Five entries, configure ID PARAMETER --search
    // TEXT, become three, which then reads as a call without VALUE.
    if (auto s = std::find(args.begin(), args.end(), "--search"); s != args.end()) {
        if (s + 1 == args.end()) return fail("--search needs a text", 64);
        search = *(s + 1);
        args.erase(s, s + 2);
    }
    if (args.size() != 3 && args.size() != 4) return fail("configure takes ID PARAMETER [VALUE]", 64);
    // Points into the list and is used until the new configuration is set, so the list must not be
    // changed in between.
    const HostedWidget* widget = list.find(args[1]);
    if (!widget) return fail("no widget \"" + args[1] + "\"");
    std::string error;
    auto descriptor = descriptorOf(client, widget->kind, error);
    if (!descriptor) return fail(error);
    auto definition = client.parameters(descriptor->intentClass);
    if (definition.isFailure()) return fail(definition.error().message);
    // Points into definition, which therefore has to live as long as parameter is used.
    const WidgetParameter* parameter = WidgetConfiguration::parameter(definition.value(), args[2]);
    // The message names the parameters there are, so the user need not look them up elsewhere.
    if (!parameter) {
        std::string names;
        for (const auto& p : definition.value())
            names += " " + p.name;
        return fail(widget->kind + " has no parameter \"" + args[2] + "\"; it has:" + names, 64);
    }
    // Only a starting value, as the result is set in one of two branches. Each path that reaches
    // the check below has assigned it.
    foundation::Result<std::string, std::string> edited =
        foundation::Result<std::string, std::string>::failure("");
    // An enumeration is settled from its definition, without another request, and a search text
    // plays no part in it.
    if (parameter->kind == WidgetParameter::Kind::enumeration) {
        if (args.size() == 3) {
            for (const auto& c : parameter->cases)
                std::cout << "  " << c.displayName << "  (" << c.value << ")\n";
            return 0;
        }
        // A case by its value or its name.
        const WidgetParameterCase* chosen = nullptr;
        // The first match in the definition's order wins, whether by number or by name, so a name
        // that equals another case's number goes to whichever comes first.
        for (const auto& c : parameter->cases)
            if (!chosen && (std::to_string(c.value) == args[3] || sameText(c.displayName, args[3])))
                chosen = &c;
        if (!chosen) return fail("\"" + args[3] + "\" is no choice of " + parameter->name);
        edited = WidgetConfiguration::settingInteger(widget->configuration, descriptor->intentClass,
                                                     *parameter, chosen->value);
    } else {
        // VALUE is matched only against what this request returns. A choice that is not among
        // those offered first therefore needs --search as well.
        auto options =
            client.options(descriptor->intentClass, parameter->name, search, widget->configuration);
        if (options.isFailure()) return fail(options.error().message);
        if (args.size() == 3) {
            for (const auto& section : options.value()) {
                if (section.title) std::cout << *section.title << "\n";
                for (const auto& item : section.items)
                    std::cout << "  " << WidgetConfiguration::displayString(item) << "  ("
                              << WidgetConfiguration::identifier(item) << ")\n";
            }
            return 0;
        }
        // Keeps the whole item, not just its identifier, since settingObject stores the item. The
        // first match across the sections wins, so an item offered in two sections is taken from
        // the first.
        std::optional<std::string> chosen;
        for (const auto& section : options.value())
            for (const auto& item : section.items)
                if (!chosen && (WidgetConfiguration::identifier(item) == args[3] ||
                                sameText(WidgetConfiguration::displayString(item), args[3])))
                    chosen = item;
        if (!chosen) return fail("\"" + args[3] + "\" is no choice of " + parameter->name);
        edited = WidgetConfiguration::settingObject(widget->configuration, descriptor->intentClass,
                                                    *parameter, *chosen);
    }
    // Both kinds of parameter meet here: a refused value ends the command before the list or its
    // file is changed.
    if (edited.isFailure()) return fail(edited.error());
    list.setConfiguration(widget->id, edited.value());
    if (auto saved = list.save(); saved.isFailure()) return fail(saved.error());
    return 0;
}

// Renders every widget; with a click, opens that widget's link afterwards.
int renderOnce(const WidgetList& list, WidgetHost& host, const std::optional<std::string>& click) {
    // Hands over the widgets and then turns the main run loop here, as no window does it in this
    // mode. The outer loop checks again, so tiles are read only once the host has nothing left to
    // do.
    host.setWidgets(list.widgets());
    // Every request ends within the client's time limit.
    while (host.busy())
        foundation::RunLoop::main().runUntil([&] { return !host.busy(); }, 3600);
    // One failing widget does not stop the others from being printed, but it makes the whole run
    // end with 1.
    int status = 0;
    for (const auto& tile : host.tiles()) {
        if (tile.error) {
            std::cout << tile.widget.id << ": error: " << *tile.error << "\n";
            status = 1;
        } else {
            std::cout << tile.widget.id << ": " << (tile.image.empty() ? "(no entries)" : tile.image.string())
                      << (tile.url ? "  " + *tile.url : "") << "\n";
        }
    }
    // Comes after the rendering, because the link belongs to the entry a tile shows. A click that
    // works does not hide another widget's error: the status is still the one from above.
    if (click) {
        if (!host.tile(*click)) return fail("no widget \"" + *click + "\"");
        if (!host.click(*click)) return fail("the app could not open widget " + *click + "'s link");
    }
    return status;
}

} // namespace

// Takes out the options known here, runs a verb if there is one, and otherwise renders once or
// opens the window. What is not known here is left for the window's own argument parser.
int main(int argc, char** argv) {
    foundation::prepareEnvironment();
    std::vector<std::string> args(argv + 1, argv + argc);
    WidgetHost::Options options = WidgetHost::defaultOptions();
    bool once = false;
    std::optional<std::string> click;
    // Keeps the program name in front, since rest is later passed on in the form of an argv.
    std::vector<std::string> rest{argv[0]};
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Gives the argument after the current option and moves i onto it, so the loop does not
        // read it again: for --click 2 at position 0, i becomes 1 and the loop goes on at 2. Empty
        // when the option is the last argument.
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= args.size()) return std::nullopt;
            return args[++i];
        };
        // Answers as soon as it is reached, so a wrong option before it is reported first.
        if (a == "--help" || a == "-h") {
            std::cout << usage;
            return 0;
        } else if (a == "--once") {
            once = true;
        } else if (a == "--click") {
            click = value();
            if (!click) return fail("--click needs a widget id", 64);
        } else if (a == "--appearance") {
            auto v = value();
            if (!v || (*v != "light" && *v != "dark")) return fail("--appearance takes light or dark", 64);
            options.appearance.appearance = *v;
        } else if (a == "--widget-device") {
            auto v = value();
            if (!v || (*v != "smallPhone" && *v != "largePad"))
                return fail("--widget-device takes smallPhone or largePad", 64);
            options.appearance.device = *v;
        } else if (a == "--rendering-mode") {
            auto v = value();
            if (!v || (*v != "fullColor" && *v != "accented" && *v != "vibrant"))
                return fail("--rendering-mode takes fullColor, accented or vibrant", 64);
            options.appearance.renderingMode = *v;
        } else {
            // Kept in order without a judgement. As known options are taken out, they may stand
            // before the verb: --appearance dark list leaves just list.
            rest.push_back(a);
        }
    }

    // Console lines (an extension's failure) go to standard error while standard output answers;
    // the window's --dump prints on the console.
    const std::string verb = rest.size() > 1 ? rest[1] : "";
    // True for the modes that print an answer, so that a script reading standard output gets
    // nothing else. A first argument with a dash, such as --dump, is a window option and not a
    // verb.
    if (once || click || (!verb.empty() && verb[0] != '-'))
        foundation::console::setSink([](std::string_view line) { std::cerr << line << "\n"; });

    WidgetExtensionClient client;
    // Drops the program name, so each verb function finds the verb at 0 and its first argument at
    // 1.
    const std::vector<std::string> verbArgs(rest.begin() + std::min<std::size_t>(1, rest.size()), rest.end());
    // The focus filter is the app's, apart from the widgets.
    if (verb == "focus-filter") return focusFilterCommand(client, verbArgs);

    WidgetList list(WidgetLocations::listFile());
    // A failed load ends the run here, so add, remove and configure never save over a list they
    // could not read.
    if (auto loaded = list.load(); loaded.isFailure()) return fail(loaded.error());
    if (verb == "list") return listWidgets(list, client);
    if (verb == "kinds") return listKinds(client);
    if (verb == "add") return addWidget(list, client, verbArgs);
    if (verb == "remove") return removeWidget(list, verbArgs);
    // A verb that matches none of these goes on to the parser below and is refused there if that
    // does not know it either.
    if (verb == "configure") return configureWidget(list, client, verbArgs);

    // Holds pointers into the strings of rest, which must not change until runHost has returned.
    std::vector<const char*> hostArgv;
    for (const auto& a : rest)
        hostArgv.push_back(a.c_str());
    // Parsed here to refuse bad arguments with 64 before a host is made, also for --once and
    // --click. runHost gets the same arguments again.
    auto parsed = ui::parseHostArguments(static_cast<int>(hostArgv.size()), hostArgv.data());
    if (!parsed.error.empty()) return fail(parsed.error, 64);
    if (!parsed.rest.empty())
        return fail("unknown argument \"" + parsed.rest.front() + "\" (see --help)", 64);

    // Shared, because the screen keeps it too and the settle check below only looks at it weakly.
    auto host = std::make_shared<WidgetHost>(client, options);
    if (once || click) return renderOnce(list, *host, click);

    // The window: a desktop-sized one, whichever device the widgets are drawn for.
    device::setWindowSize(device::Size{1280, 800});
    const bool dark = options.appearance.appearance == "dark";
    // A copy for the window: its edits go to this one, while list stays as it was loaded.
    auto listPtr = std::make_shared<WidgetList>(list);
    // A scripted session's steps wait for the extensions' replies.
    std::weak_ptr<WidgetHost> weak = host;
    // The weak handle keeps this callback from holding the host alive; a host that is gone counts
    // as having no work.
    ui::setSettleWork([weak] {
        auto h = weak.lock();
        return h && h->busy();
    });
    // The lambda refers to the locals of main, which live until runHost returns. The screen has to
    // be made as a shared_ptr, because its methods call shared_from_this.
    return ui::runHost(static_cast<int>(hostArgv.size()), hostArgv.data(),
                       [&] { return std::make_shared<WidgetHostScreen>(host, listPtr, dark); });
}
