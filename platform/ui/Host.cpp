/*
 * Runs a user interface from the command line. Arguments become an ordered script of steps, which
 * runs in a real window or headless, depending on the mode and on whether there is a display. In a
 * headless run each step acts on the window and then waits for the interface to settle, so the
 * next one meets a finished state. The explore step differs: it replays the steps before it in new
 * windows. Parsing checks step values up front, and the steps rely on that when they parse the
 * text again.
 */
#include "platform/ui/Host.hpp"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <sstream>

#include "platform/device/DeviceProfile.hpp"
#include "platform/foundation/Console.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/foundation/URLSession.hpp"
#include "platform/ui/Animation.hpp"
#include "platform/ui/LayoutFaults.hpp"
#include "platform/ui/Renderer.hpp"
#include "platform/ui/StateExplorer.hpp"
#include "platform/ui/ViewController.hpp"
#include "platform/ui/Window.hpp"

namespace ui {

// Splits text into key presses. A name in braces, with optional modifiers, is one press; anything
// else is one press for each character. So "12{cmd+z}" gives three presses: 1, 2, and z with the
// command flag.
std::vector<KeyPress> parseKeys(const std::string& text) {
    std::vector<KeyPress> out;
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == '{') {
            auto end = text.find('}', i);
            // An empty pair of braces or one without its end is typed as plain characters.
            if (end != std::string::npos && end > i + 1) {
                std::string token = text.substr(i + 1, end - i - 1);
                KeyPress press;
                std::size_t plus;
                // A plus sign at the very end is the key itself and no separator: "cmd++" yields
                // the command flag and then the key "+". At an unknown modifier the loop stops,
                // and the rest of the token becomes the input as it stands.
                while ((plus = token.find('+')) != std::string::npos && plus + 1 < token.size()) {
                    std::string mod = token.substr(0, plus);
                    if (mod == "cmd" || mod == "command")
                        press.modifierFlags |= modifierCommand;
                    else if (mod == "ctrl" || mod == "control")
                        press.modifierFlags |= modifierControl;
                    else if (mod == "shift")
                        press.modifierFlags |= modifierShift;
                    else if (mod == "alt" || mod == "option")
                        press.modifierFlags |= modifierAlternate;
                    else
                        break;
                    token = token.substr(plus + 1);
                }
                if (token == "return" || token == "enter")
                    press.input = KeyCommand::inputReturn;
                else if (token == "backspace")
                    press.input = KeyCommand::inputBackspace;
                else if (token == "delete")
                    press.input = KeyCommand::inputDelete;
                else if (token == "escape")
                    press.input = KeyCommand::inputEscape;
                else if (token == "tab")
                    press.input = KeyCommand::inputTab;
                else if (token == "up")
                    press.input = KeyCommand::inputUpArrow;
                else if (token == "down")
                    press.input = KeyCommand::inputDownArrow;
                else if (token == "left")
                    press.input = KeyCommand::inputLeftArrow;
                else if (token == "right")
                    press.input = KeyCommand::inputRightArrow;
                else if (token == "space")
                    press.input = " ";
                else
                    press.input = token;
                out.push_back(press);
                i = end + 1;
                continue;
            }
        }
        // One UTF-8 character.
        std::size_t len = 1;
        unsigned char c = static_cast<unsigned char>(text[i]);
        // The lead byte tells the length: 0xC3 starts a character of two bytes, 0xE2 one of three.
        // If the text ends too early, substr takes what is left and the loop ends.
        if (c >= 0xF0)
            len = 4;
        else if (c >= 0xE0)
            len = 3;
        else if (c >= 0xC0)
            len = 2;
        out.push_back(KeyPress{text.substr(i, len), modifierNone});
        i += len;
    }
    return out;
}

const char* hostOptionsHelp() {
    return R"help(  --device NAME       the device profile (default "iPhone 14"), e.g. "iPhone SE (1st generation)"
                      or "iPad Pro (12.9-inch)"
  --headless          no window: runs the steps and exits (the default without a display)
  --window            a window even when steps are given
  --keys TEXT         types keys: digits, + - * / ( ) . %, {return} {backspace} {escape}, {cmd+z} ...
  --tap ID            taps the visible view with that accessibility identifier
  --screenshot FILE   writes the window as a PNG
  --dump              prints the visible texts, one a line
  --wait SECONDS      lets the program run for a while
  --resize WxH        gives the window a new size in points (ctrl+left or ctrl+right turns a pad)
  --explore DEPTH     walks what a user can reach from here, DEPTH openings deep, and prints each
                      layout fault as "explored: state | fault" (headless, on virtual time)
  --scale N           pixels a point of screenshots and of the window
  --dump-on-signal    keeps the window open after the steps and prints the visible texts once it
                      is up and on each SIGUSR1 (for programs that drive the window)
)help";
}

// Reads "390x844" as 390 by 844 points. Each number must fill its whole part, so "390x844px" is
// refused. The empty parts need their own test, because strtod stops at the end of an empty string
// just as it does after a good number.
std::optional<Size> parseWindowSize(const std::string& text) {
    const auto x = text.find('x');
    if (x == std::string::npos) return std::nullopt;
    char* end = nullptr;
    const std::string w = text.substr(0, x), h = text.substr(x + 1);
    const double width = std::strtod(w.c_str(), &end);
    if (w.empty() || *end) return std::nullopt;
    const double height = std::strtod(h.c_str(), &end);
    if (h.empty() || *end) return std::nullopt;
    // A window as small as a phone's narrowest side and no larger than the largest pad.
    if (!(width >= 100 && width <= 2732 && height >= 100 && height <= 2732)) return std::nullopt;
    // NaN does not get this far: it fails the comparisons above, which are written to accept and
    // not to reject.
    return Size{width, height};
}

// Gives the swapped size when the press is a turn of the device, and nothing when it is an
// ordinary key. Control must be the only modifier. Both arrows do the same, as only the size
// changes: 820 by 1180 becomes 1180 by 820.
std::optional<Size> rotatedWindowSize(const Window& window, const KeyPress& press) {
    if (press.modifierFlags != modifierControl ||
        (press.input != KeyCommand::inputLeftArrow && press.input != KeyCommand::inputRightArrow))
        return std::nullopt;
    if (device::current().idiom != device::Idiom::pad) return std::nullopt;
    const Size s = window.bounds().size;
    return Size{s.height, s.width};
}

// Steps keep the order of the command line, while for the device, the scale and the mode the last
// one given wins. The first bad value sets error and stops the parsing, so a caller must look at
// error before using the script. Unknown arguments are collected in rest and are no error.
HostArguments parseHostArguments(int argc, const char* const* argv) {
    HostArguments out;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Moves i on to the value, so the loop does not read it as an option, even when it starts
        // with dashes.
        auto value = [&](const char* name) -> std::optional<std::string> {
            if (i + 1 >= argc) {
                out.error = std::string(name) + " needs a value";
                return std::nullopt;
            }
            return std::string(argv[++i]);
        };
        if (a == "--device") {
            auto v = value("--device");
            if (!v) return out;
            auto profile = device::profileMatching(*v);
            if (!profile) {
                std::string known;
                for (auto& p : device::knownProfiles())
                    known += "\n  " + p.name;
                out.error = "unknown device \"" + *v + "\"; known devices:" + known;
                return out;
            }
            // Stores the profile's own name and not what was typed, since the run looks the
            // profile up again by name.
            out.script.device = profile->name;
        } else if (a == "--keys" || a == "--tap" || a == "--screenshot" || a == "--wait") {
            auto v = value(a.c_str());
            if (!v) return out;
            HostStep::Kind kind = a == "--keys"         ? HostStep::Kind::keys
                                  : a == "--tap"        ? HostStep::Kind::tap
                                  : a == "--screenshot" ? HostStep::Kind::screenshot
                                                        : HostStep::Kind::wait;
            if (kind == HostStep::Kind::wait) {
                char* end = nullptr;
                double seconds = std::strtod(v->c_str(), &end);
                // Text left after the number is refused: for "5s" end points at the s.
                if (!end || *end || seconds < 0 || seconds > 600) {
                    out.error = "--wait needs seconds between 0 and 600";
                    return out;
                }
            }
            out.script.steps.push_back({kind, *v});
        } else if (a == "--resize") {
            auto v = value("--resize");
            if (!v) return out;
            // Parsed here only as a check. The step keeps the text, and performStep parses it
            // again and uses the result without testing it.
            if (!parseWindowSize(*v)) {
                out.error = "--resize needs WIDTHxHEIGHT in points, each between 100 and 2732";
                return out;
            }
            out.script.steps.push_back({HostStep::Kind::resize, *v});
        } else if (a == "--explore") {
            auto v = value("--explore");
            if (!v) return out;
            char* end = nullptr;
            const long depth = std::strtol(v->c_str(), &end, 10);
            if (v->empty() || *end || depth < 0 || depth > 8) {
                out.error = "--explore needs a depth between 0 and 8";
                return out;
            }
            out.script.steps.push_back({HostStep::Kind::explore, *v});
        } else if (a == "--dump") {
            out.script.steps.push_back({HostStep::Kind::dump, {}});
        } else if (a == "--scale") {
            auto v = value("--scale");
            if (!v) return out;
            char* end = nullptr;
            double s = std::strtod(v->c_str(), &end);
            if (!end || *end || s <= 0 || s > 4) {
                out.error = "--scale needs a number between 0 and 4";
                return out;
            }
            out.script.scale = s;
        } else if (a == "--headless") {
            out.script.mode = HostScript::Mode::headless;
        } else if (a == "--window") {
            out.script.mode = HostScript::Mode::window;
        } else if (a == "--dump-on-signal") {
            out.script.dumpOnSignal = true;
        } else {
            out.rest.push_back(a);
        }
    }
    return out;
}

namespace {

struct SettleWork {
    // Empty when no work was registered, in which case settle() skips that wait.
    std::function<bool()> busy;
    double limit = 0;
};

SettleWork& settleWork() {
    static SettleWork work;
    return work;
}

// Set while a headless session runs.
bool& skipAnimations() {
    // Makes settle() finish animations at once instead of waiting for them.
    static bool skip = false;
    return skip;
}

// Ends the animations that would end by themselves, and those their completions start; a chain
// that keeps starting more is left to play in real time.
void finishAnimations(foundation::RunLoop& loop) {
    // The loop has to run between rounds, because completions may start further animations, which
    // the next round finishes. The cap of 100 rounds stops an endless chain.
    for (int round = 0; round < 100 && animation::endingCount() > 0; ++round) {
        animation::finishEnding();
        loop.runUntilIdle();
    }
}

} // namespace

// Replaces the work registered before; an empty function turns the extra wait off.
void setSettleWork(std::function<bool()> busy, double limitSeconds) {
    settleWork() = SettleWork{std::move(busy), limitSeconds};
}

// Waits first for pending work and movement, then for the registered background work, and last for
// the movement that this work caused. The timed waits have separate limits, so together they can
// last twice the limit given here plus the limit of the work.
void settle(double limit) {
    auto& loop = foundation::RunLoop::main();
    loop.runUntilIdle();
    if (skipAnimations()) finishAnimations(loop);
    // Repeating animations (a blinking cursor) never end, and one set to start later (a notice
    // that fades after a while) is a state of its own: settling waits for what moves now.
    loop.runUntil([] { return animation::movingCount() == 0; }, limit);
    loop.runUntilIdle();
    // A copy, so that a callback that registers other work while the loop runs does not replace
    // the function being called.
    if (const auto work = settleWork(); work.busy && work.busy()) {
        loop.runUntil([&] { return !work.busy(); }, work.limit);
        if (skipAnimations()) finishAnimations(loop);
        loop.runUntil([] { return animation::movingCount() == 0; }, limit);
    }
}

// Performs one step and answers whether it succeeded. A tap without a matching view and a
// screenshot that cannot be written print their reason. The scale matters only for screenshots.
bool performStep(Window& window, const HostStep& step, double scale,
                 const std::function<void(Size)>& resize) {
    auto resizeTo = [&](Size size) {
        // A caller that owns a real window passes resize to change that window; otherwise the ui
        // window is moved to the new size directly.
        if (resize)
            resize(size);
        else
            window.transitionToSize(size);
        settle();
    };
    switch (step.kind) {
    case HostStep::Kind::keys:
        for (const auto& press : parseKeys(step.argument)) {
            // A turn is carried out here and is not sent to the window as a key.
            if (auto turned = rotatedWindowSize(window, press)) {
                resizeTo(*turned);
                continue;
            }
            window.sendKey(press);
            // Settling after each press lets the next one meet the effects of the last, such as a
            // moved focus or a new screen.
            settle();
        }
        return true;
    case HostStep::Kind::resize:
        resizeTo(*parseWindowSize(step.argument));
        return true;
    case HostStep::Kind::tap:
        if (!window.tapAccessibilityIdentifier(step.argument)) {
            foundation::console::print("no visible view with the accessibility identifier \"" +
                                       step.argument + "\"");
            return false;
        }
        settle();
        return true;
    case HostStep::Kind::screenshot: {
        auto image = Renderer::render(window, scale);
        if (!image.writePNG(step.argument)) {
            foundation::console::print("cannot write " + step.argument);
            return false;
        }
        return true;
    }
    case HostStep::Kind::dump:
        for (const auto& text : window.accessibleTexts())
            foundation::console::print(text);
        return true;
    case HostStep::Kind::wait: {
        double seconds = std::strtod(step.argument.c_str(), nullptr);
        // On a virtual clock nothing passes by itself, so the time is moved on. On the real clock
        // a condition that is never met keeps the loop running for the full time.
        if (std::dynamic_pointer_cast<foundation::VirtualClock>(foundation::currentClock()))
            foundation::RunLoop::main().advance(seconds);
        else
            foundation::RunLoop::main().runUntil([] { return false; }, seconds);
        return true;
    }
    case HostStep::Kind::explore:
        // Needs the session around it (runHeadless).
        return false;
    }
    return false;
}

namespace {

// The explore step: from the state the steps before it left, every state a user reaches, its
// layout faults printed one a line. A state is opened afresh by a new window with a new root and
// the steps before. Answers whether nothing was found.
bool explore(std::shared_ptr<Window>& window, const HostScript& script, std::size_t at,
             const RootFactory& makeRoot, double scale) {
    auto& loop = foundation::RunLoop::main();
    // Runs pending work, finishes animations, moves the clock on by a second for what was set to
    // start shortly, and then does the first two again for whatever that set off. Only then is the
    // layout current enough to be checked.
    const auto settleState = [&] {
        loop.runUntilQuiet(60);
        finishAnimations(loop);
        loop.advance(1);
        loop.runUntilQuiet(60);
        finishAnimations(loop);
        if (window) window->layoutIfNeeded();
    };
    // Builds the state at which exploring starts from nothing, so that one path leaves no traces
    // in the next. The old window goes first, and the loop runs until its leftovers are done. The
    // pointer is the caller's, so steps after the exploration act on the window opened last.
    const auto open = [&]() -> Window& {
        window.reset();
        loop.runUntilQuiet(60);
        window = std::make_shared<Window>();
        window->setRootViewController(makeRoot ? makeRoot() : std::make_shared<ViewController>());
        window->makeKeyAndVisible();
        settleState();
        // at is the index of the explore step. For a tap, a dump and then explore, at is 2 and
        // only the tap is replayed: output steps change nothing and would print or write again at
        // each opening.
        for (std::size_t i = 0; i < at; ++i) {
            const auto kind = script.steps[i].kind;
            if (kind == HostStep::Kind::screenshot || kind == HostStep::Kind::dump) continue;
            performStep(*window, script.steps[i], scale);
            settleState();
        }
        return *window;
    };
    bool clean = true;
    // Any line printed here makes the step count as failed, including a state that could not be
    // reached again.
    const auto print = [&](const std::string& state, const std::string& what) {
        foundation::console::print("explored: " + (state.empty() ? "first state" : state) + " | " + what);
        clean = false;
    };
    // The explorer gets the ways to open, settle and check a state, and one to report a lost one.
    // The depth was checked to be 0 to 8 during parsing.
    StateExplorer explorer({open, settleState,
                            [&](Window& shown, const std::string& state, bool held) {
                                for (const auto& fault : layoutFaults(shown, held))
                                    print(state, fault.description());
                            },
                            [&](const std::string& state) { print(state, "not reached again"); },
                            static_cast<int>(std::strtol(script.steps[at].argument.c_str(), nullptr, 10))});
    explorer.explore();
    return clean;
}

} // namespace

// Runs the script without a window on screen and returns 0, or 1 if a step failed or exploring
// found something.
int runHeadless(const HostScript& script, const RootFactory& makeRoot) {
    // Restores the flag on each way out, exceptions included, so that a later windowed run plays
    // its animations again.
    struct Skipping {
        Skipping() { skipAnimations() = true; }
        ~Skipping() { skipAnimations() = false; }
    } skipping;
    // Exploring waits for states, never for time: the session runs on a virtual clock that starts
    // at the real time.
    std::optional<foundation::Shared<foundation::Clock>::Override> virtualTime;
    // The whole script is searched beforehand, so the steps before the exploration run on the
    // virtual clock as well; a wait among them takes no real time.
    if (std::any_of(script.steps.begin(), script.steps.end(),
                    [](const HostStep& s) { return s.kind == HostStep::Kind::explore; }))
        virtualTime.emplace(std::make_shared<foundation::VirtualClock>(foundation::Date::now()));
    // Comes before the window and the scale, because the default scale and the turning keys depend
    // on the current device.
    if (script.device) device::setCurrent(*device::profileNamed(*script.device));
    auto window = std::make_shared<Window>();
    window->setRootViewController(makeRoot ? makeRoot() : std::make_shared<ViewController>());
    window->makeKeyAndVisible();
    settle();
    double scale = script.scale.value_or(device::current().scale);
    int status = 0;
    for (std::size_t i = 0; i < script.steps.size(); ++i) {
        const auto& step = script.steps[i];
        const bool done = step.kind == HostStep::Kind::explore ? explore(window, script, i, makeRoot, scale)
                                                               : performStep(*window, step, scale);
        // A failed step does not end the run: the later ones are still performed, and the status
        // stays 1.
        if (!done) status = 1;
    }
    // Requests the session started (a rates download) finish before the process does: their
    // completions would otherwise run into what is being torn down.
    foundation::URLSession::shared()->waitUntilIdle(60);
    foundation::RunLoop::main().runUntilQuiet(60);
    return status;
}

// Chooses between a window and a headless run. Bad arguments print their error and return 64
// before anything is opened.
int runHost(int argc, const char* const* argv, const RootFactory& makeRoot) {
    HostArguments args = parseHostArguments(argc, argv);
    if (!args.error.empty()) {
        foundation::console::print(args.error);
        return 64;
    }
    // The variables only have to exist; their values are not looked at.
    bool display = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
    if (args.script.mode == HostScript::Mode::window ||
        (args.script.mode == HostScript::Mode::automatic && display)) {
        int status = runWindowed(args.script, makeRoot);
        // In automatic mode a status of 2 from the windowed run leads on to the headless one. When
        // a window was asked for explicitly, the status is returned whatever it is.
        if (status != 2 || args.script.mode == HostScript::Mode::window) return status;
    }
    return runHeadless(args.script, makeRoot);
}

} // namespace ui
