#pragma once
// Hosts run a window for a program: headless (renders to PNG) or in an SDL2 window at the device
// profile's size (mouse → touches, keys → key commands, the desktop clipboard as the pasteboard).
// Both take a scripted session from the command line, run in order:
//   --device NAME        the device profile (before anything else)
//   --keys TEXT          key presses; {return} {backspace} {escape} {tab} {up} {down} {left} {right}
//                        and {cmd+c}, {ctrl+shift+z}... for keys with modifiers
//   --tap ID             taps the visible view with that accessibility identifier
//   --screenshot FILE    writes the window as a PNG
//   --dump               prints the visible accessible texts, one a line
//   --wait SECONDS       lets the run loop run
//   --resize WxH         resizes the window to W × H points (as a user dragging its edge)
//   --explore DEPTH      walks the states a user reaches from here (StateExplorer), DEPTH openings
//                        deep, and prints each layout fault as "explored: state | fault" (headless;
//                        the session then runs on virtual time, so --wait passes no real time)
//   --scale N            pixels a point of screenshots and of the SDL window (device scale headless, 1
//   windowed)
//   --headless / --window  chooses the host (default: a window when a display is there)
//   --dump-on-signal     (window) stays open after the steps, printing the visible texts between
//                        dumpBeginLine and dumpEndLine once the window is up and on each SIGUSR1,
//                        each with its frame: "text<TAB>@x y width height" (points)
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Geometry.hpp"
#include "platform/ui/Responder.hpp"

namespace ui {

class ViewController;
class Window;

struct HostStep {
    enum class Kind { keys, tap, screenshot, dump, wait, resize, explore };
    Kind kind;
    std::string argument;
};

struct HostScript {
    std::optional<std::string> device;
    std::vector<HostStep> steps;
    std::optional<double> scale;
    enum class Mode { automatic, headless, window } mode = Mode::automatic;
    bool dumpOnSignal = false;
};

// The lines around each dump of --dump-on-signal.
inline constexpr const char* dumpBeginLine = "--- visible texts ---";
inline constexpr const char* dumpEndLine = "--- end of visible texts ---";

// The options above as a program's --help lists them, one a line.
const char* hostOptionsHelp();
// Parses the scripted session; a message for the first bad argument. Unknown arguments are left
// in `rest` for the program.
struct HostArguments {
    HostScript script;
    std::vector<std::string> rest;
    std::string error;
};
HostArguments parseHostArguments(int argc, const char* const* argv);
// "12+{cmd+c}{return}" → key presses.
std::vector<KeyPress> parseKeys(const std::string& text);
// "1366x1024" → a window size in points; none for anything else.
std::optional<Size> parseWindowSize(const std::string& text);
// The window's size after the key, when it is the rotation shortcut (ctrl+left or ctrl+right on a
// pad: portrait and landscape swap); none for any other key or device.
std::optional<Size> rotatedWindowSize(const Window& window, const KeyPress& press);

using RootFactory = std::function<std::shared_ptr<ViewController>()>;

// Runs the script headless; answers the exit status (0, or 1 when a step failed).
int runHeadless(const HostScript& script, const RootFactory& makeRoot);
// Runs in an SDL2 window; with no steps it stays until the window is closed. 2 when no window can open.
int runWindowed(const HostScript& script, const RootFactory& makeRoot);
// Parses the arguments and runs the host they choose.
int runHost(int argc, const char* const* argv, const RootFactory& makeRoot);

// Performs one step on a window (shared by the hosts); false when it failed. `resize` gives the
// window a new size (the host's own window); by default the window takes it at once.
bool performStep(Window& window, const HostStep& step, double scale,
                 const std::function<void(Size)>& resize = {});
// Lets posted work, timers and running animations finish (up to `limit` seconds of real time),
// then the program's work on other threads (setSettleWork). In a headless session nobody watches
// the animations: they jump to their end instead of playing.
void settle(double limit = 2.0);
// Work on other threads that settling waits for while `busy` answers true (a program's requests to
// other programs), up to `limitSeconds`; none by default. Main thread.
void setSettleWork(std::function<bool()> busy, double limitSeconds = 60);

} // namespace ui
