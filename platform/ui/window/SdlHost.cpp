/*
 * Runs the user interface in a desktop window: SDL events become touches, keys, scrolls and
 * life-cycle calls, and the view tree is rendered with cairo and copied to the window's surface.
 * After opening the window, runWindowed connects the clipboard, shows the root controller, plays
 * the scripted steps if there are some, and may then go on polling until the window closes. Its
 * pump handles the waiting events, lets the main run loop go idle and redraws when something
 * changed. SDL's positions are pixels here and are divided by the scale to give points.
 */
#include <cairo.h>

#include <cmath>
#include <csignal>
#include <cstdio>
#include <utility>

#include "platform/device/DeviceProfile.hpp"
#include "platform/foundation/Console.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/ui/Animation.hpp"
#include "platform/ui/Application.hpp"
#include "platform/ui/Host.hpp"
#include "platform/ui/Pasteboard.hpp"
#include "platform/ui/Renderer.hpp"
#include "platform/ui/ViewController.hpp"
#include "platform/ui/Window.hpp"
#include "platform/ui/window/SdlLibraryCalls.hpp"

namespace ui {
namespace {

// Owns what SDL handed out and releases it in order. The pasteboard bridge calls into SDL, so it
// is removed first; the cursor and the window go before SDL_Quit. It is made only after SDL_Init
// succeeded, so each later return from runWindowed cleans up through it.
struct Sdl {
    SDL_Window* window = nullptr;
    SDL_Cursor* cursor = nullptr;
    ~Sdl() {
        Pasteboard::general().setBridge(std::nullopt);
        if (cursor) SDL_FreeCursor(cursor);
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
    }
};

// Draws the tree and shows it; the window surface then holds exactly what was rendered.
void present(Sdl& sdl, Window& window, double scale) {
    graphics::Image image = Renderer::render(window, scale);
    cairo_surface_t* s = image.surface();
    cairo_surface_flush(s);
    // The SDL surface borrows the cairo image's pixels instead of copying them, so the image has
    // to live until the surface is freed below.
    SDL_Surface* src = SDL_CreateRGBSurfaceWithFormatFrom(
        cairo_image_surface_get_data(s), cairo_image_surface_get_width(s), cairo_image_surface_get_height(s),
        32, cairo_image_surface_get_stride(s), SDL_PIXELFORMAT_ARGB8888);
    // Asked for anew on each draw, because SDL invalidates this surface when the window is
    // resized. It belongs to the window and is not freed here.
    SDL_Surface* dst = SDL_GetWindowSurface(sdl.window);
    if (src && dst) {
        // Without blending the pixels replace the previous frame instead of being mixed with it.
        SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_NONE);
        SDL_BlitSurface(src, nullptr, dst, nullptr);
        SDL_UpdateWindowSurface(sdl.window);
    }
    if (src) SDL_FreeSurface(src);
}

// The pointer over `location`: a view's pointer shape (a translucent fill with a dark outline,
// the path's origin at the tip), else the system's arrow. A new cursor only when the shape changed.
void updateCursor(Sdl& sdl, Window& window, Point location, double scale,
                  std::optional<graphics::Rect>& shown) {
    auto style = window.pointerStyleAt(location);
    std::optional<graphics::Rect> bounds;
    if (style) bounds = style->shape.bounds();
    // Pointer motion comes often, so nothing is rebuilt while the bounds stay equal. No shape
    // after no shape also returns here and leaves the arrow alone.
    if (bounds == shown) return;
    shown = bounds;
    SDL_Cursor* next = nullptr;
    if (bounds && bounds->maxX() > 0 && bounds->maxY() > 0 && bounds->maxX() < 256 && bounds->maxY() < 256) {
        // The image reaches from the path's origin to its far edges, with 2 points more for the
        // outline. Far edges at 12 and 18 with scale 2 make 28 × 40 pixels.
        const int w = static_cast<int>(std::ceil((bounds->maxX() + 2) * scale)),
                  h = static_cast<int>(std::ceil((bounds->maxY() + 2) * scale));
        cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
        cairo_t* cr = cairo_create(image);
        cairo_scale(cr, scale, scale);
        style->shape.addTo(cr);
        cairo_set_source_rgba(cr, 0.5, 0.5, 0.5, 0.35);
        cairo_fill_preserve(cr);
        cairo_set_source_rgba(cr, 0.1, 0.1, 0.1, 0.9);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        cairo_destroy(cr);
        cairo_surface_flush(image);
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(cairo_image_surface_get_data(image), w, h,
                                                                  32, cairo_image_surface_get_stride(image),
                                                                  SDL_PIXELFORMAT_ARGB8888);
        if (surface) {
            // The hot spot is the image's corner, which is the path's origin. SDL makes its own
            // cursor from the surface, so both the surface and the cairo image can be released
            // afterwards.
            next = SDL_CreateColorCursor(surface, 0, 0);
            SDL_FreeSurface(surface);
        }
        cairo_surface_destroy(image);
    }
    // The new cursor is set before the old one is freed, so the cursor in use is not the one
    // destroyed. The system's arrow belongs to SDL and is therefore not stored: sdl.cursor stays
    // null for it.
    SDL_SetCursor(next ? next : SDL_GetDefaultCursor());
    if (sdl.cursor) SDL_FreeCursor(sdl.cursor);
    sdl.cursor = next;
}

// The window's pixels as a PNG.
bool screenshot(Sdl& sdl, const std::string& file) {
    // Reads back the window's surface rather than rendering again, so the caller has to present
    // the current state first.
    SDL_Surface* dst = SDL_GetWindowSurface(sdl.window);
    if (!dst) return false;
    // The window's pixel format depends on the desktop; converting gives the 32-bit layout that
    // the copy below expects.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(dst, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!argb) return false;
    cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, argb->w, argb->h);
    cairo_surface_flush(out);
    unsigned char* px = cairo_image_surface_get_data(out);
    int stride = cairo_image_surface_get_stride(out);
    SDL_LockSurface(argb);
    for (int y = 0; y < argb->h; ++y) {
        // The pitch is in bytes and the pointer steps in 32-bit words, hence the division by 4.
        const auto* row = static_cast<const std::uint32_t*>(argb->pixels) +
                          static_cast<std::ptrdiff_t>(y) * (argb->pitch / 4);
        auto* dest = reinterpret_cast<std::uint32_t*>(px + static_cast<std::ptrdiff_t>(y) * stride);
        // Alpha is forced to opaque, as a window's format may carry none: 0x00336699 becomes
        // 0xFF336699.
        for (int x = 0; x < argb->w; ++x)
            dest[x] = row[x] | 0xFF000000u;
    }
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);
    // Cairo has to be told that its pixels were written behind its back.
    cairo_surface_mark_dirty(out);
    graphics::Image image = graphics::Image::fromSurface(out, 1);
    cairo_surface_destroy(out);
    return image.writePNG(file);
}

// SDL's masks cover the left and the right key together, so either one sets the same flag, and
// several flags can be set at once.
unsigned modifiers(Uint16 mod) {
    unsigned m = modifierNone;
    if (mod & KMOD_SHIFT) m |= modifierShift;
    if (mod & KMOD_CTRL) m |= modifierControl;
    if (mod & KMOD_ALT) m |= modifierAlternate;
    if (mod & KMOD_GUI) m |= modifierCommand;
    if (mod & KMOD_CAPS) m |= modifierAlphaShift;
    return m;
}

// Turns a key event into a key press when the key brings no text of its own or is held with a
// command modifier. An empty result means that the key is left to the text event.
std::optional<KeyPress> special(const SDL_Keysym& k) {
    // Caps Lock is taken out so that a key command matches whether or not it is on.
    unsigned m = modifiers(k.mod) & ~unsigned(modifierAlphaShift);
    switch (k.sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return KeyPress{KeyCommand::inputReturn, m};
    case SDLK_BACKSPACE:
        return KeyPress{KeyCommand::inputBackspace, m};
    case SDLK_DELETE:
        return KeyPress{KeyCommand::inputDelete, m};
    case SDLK_ESCAPE:
        return KeyPress{KeyCommand::inputEscape, m};
    case SDLK_TAB:
        return KeyPress{KeyCommand::inputTab, m};
    case SDLK_UP:
        return KeyPress{KeyCommand::inputUpArrow, m};
    case SDLK_DOWN:
        return KeyPress{KeyCommand::inputDownArrow, m};
    case SDLK_LEFT:
        return KeyPress{KeyCommand::inputLeftArrow, m};
    case SDLK_RIGHT:
        return KeyPress{KeyCommand::inputRightArrow, m};
    default:
        break;
    }
    // Letters and digits with command/control/alt are key commands; plain typing comes as text.
    if ((m & (modifierCommand | modifierControl | modifierAlternate)) && k.sym >= 32 && k.sym < 127)
        return KeyPress{std::string(1, static_cast<char>(k.sym)), m};
    // Shift alone makes no command: Shift+A ends here and arrives as the text "A", while Ctrl+A
    // has already returned "a" with the control flag.
    return std::nullopt;
}

// Set by SIGUSR1 when the session prints its visible texts on request.
volatile std::sig_atomic_t dumpRequested = 0;

// A signal handler may do very little, so it only raises the flag; the polling loop at the end of
// runWindowed clears it and does the printing.
void requestDump(int) {
    dumpRequested = 1;
}

bool isControlKey(SDL_Keycode key) {
    return key == SDLK_LCTRL || key == SDLK_RCTRL;
}

} // namespace

// Returns 2 when no window can be opened, 1 when a scripted step or screenshot failed, and 0
// otherwise.
int runWindowed(const HostScript& script, const RootFactory& makeRoot) {
    // The profile comes first because the window's size, title and limits are read from it.
    if (script.device) device::setCurrent(*device::profileNamed(*script.device));
    if (std::string unavailable; !SdlLibrary::load(unavailable)) {
        foundation::console::print("cannot open a window: " + unavailable);
        return 2;
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        foundation::console::print(std::string("cannot open a window: ") + SDL_GetError());
        return 2;
    }
    Sdl sdl;
    double scale = script.scale.value_or(1);
    auto size = device::windowSize();
    int w = static_cast<int>(std::lround(size.width * scale)),
        h = static_cast<int>(std::lround(size.height * scale));
    sdl.window = SDL_CreateWindow(device::current().name.c_str(), SDL_WINDOWPOS_CENTERED,
                                  SDL_WINDOWPOS_CENTERED, w, h, SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
    if (!sdl.window) {
        foundation::console::print(std::string("cannot open a window: ") + SDL_GetError());
        return 2;
    }
    // From a phone's narrow side (a pad's third of a split screen) to the device's screen turned
    // either way.
    const device::Size screen = device::current().screenSize;
    // Both directions get the same limits, so the window can be turned. A 390 × 844 screen at
    // scale 2 allows 640 to 1688 pixels either way.
    const int longest = static_cast<int>(std::lround(std::max(screen.width, screen.height) * scale)),
              shortest = static_cast<int>(std::lround(320 * scale));
    SDL_SetWindowMinimumSize(sdl.window, shortest, shortest);
    SDL_SetWindowMaximumSize(sdl.window, longest, longest);
    // The window's surface may need a renderer, for which SDL makes the window anew, hiding and
    // showing it: done before the desktop's events count, so that is no trip to the background.
    SDL_GetWindowSurface(sdl.window);
    SDL_FlushEvent(SDL_WINDOWEVENT);
    Pasteboard::general().setBridge(
        Pasteboard::Bridge{[]() -> std::optional<std::string> {
                               if (!SDL_HasClipboardText()) return std::nullopt;
                               // SDL hands over a buffer that has to go back through SDL_free, so
                               // the text is copied into a string before that.
                               char* text = SDL_GetClipboardText();
                               std::optional<std::string> out;
                               // SDL answers a failed read with an empty string, so empty text
                               // counts as no text.
                               if (text && *text) out = std::string(text);
                               SDL_free(text);
                               return out;
                           },
                           [](const std::string& text) { SDL_SetClipboardText(text.c_str()); }});
    // Typed characters arrive as SDL_TEXTINPUT events, which the loop below handles apart from the
    // key events.
    SDL_StartTextInput();

    auto window = std::make_shared<Window>();
    window->setRootViewController(makeRoot ? makeRoot() : std::make_shared<ViewController>());
    window->makeKeyAndVisible();
    settle();
    present(sdl, *window, scale);
    // The display generation last drawn. Event handlers set it to 0 to ask the next pump for a
    // redraw.
    std::uint64_t shown = displayGeneration();

    if (script.dumpOnSignal) {
        struct sigaction action {};
        action.sa_handler = requestDump;
        sigemptyset(&action.sa_mask);
        sigaction(SIGUSR1, &action, nullptr);
    }

    // The bounds of the pointer shape now shown, kept between motions for updateCursor; empty
    // stands for the system's arrow.
    std::optional<graphics::Rect> cursorShape;
    // Ctrl held alone for a moment shows the key commands; the timer that shows them.
    foundation::TimerId keyListTimer = 0;
    // An id of 0 means that no timer is pending, so this may be called at any time.
    auto cancelKeyListTimer = [&] {
        if (keyListTimer) foundation::RunLoop::main().cancel(keyListTimer);
        keyListTimer = 0;
    };
    // The text a key press brings follows its key event; a press that ran a command brings none.
    bool swallowText = false;
    // A new window size (the user dragged an edge, or a rotation): the traits and layout follow.
    auto resized = [&](int pixelsWide, int pixelsHigh) {
        // At scale 2 a window 780 pixels wide becomes 390 points.
        window->transitionToSize(Size{pixelsWide / scale, pixelsHigh / scale});
        shown = 0;
    };
    auto resize = [&](Size points) {
        SDL_SetWindowSize(sdl.window, static_cast<int>(std::lround(points.width * scale)),
                          static_cast<int>(std::lround(points.height * scale)));
        // The size is read back because the window's limits may have changed what was asked for;
        // the layout follows the size the window really has.
        int pw = 0, ph = 0;
        SDL_GetWindowSize(sdl.window, &pw, &ph);
        resized(pw, ph);
    };
    auto& application = Application::shared();
    // One round of the session. A request to quit does not cut it short: the remaining events, the
    // run loop and the redraw still get their turn, and only then does it return false.
    auto pump = [&]() -> bool {
        SDL_Event e;
        bool quit = false;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
            case SDL_QUIT:
                quit = true;
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT)
                    window->sendTouch(TouchPhase::began, Point{e.button.x / scale, e.button.y / scale});
                break;
            case SDL_MOUSEMOTION:
                // With the left button down a motion continues the touch; without it the pointer
                // merely hovers, and its shape may change.
                if (e.motion.state & SDL_BUTTON_LMASK) {
                    window->sendTouch(TouchPhase::moved, Point{e.motion.x / scale, e.motion.y / scale});
                } else {
                    window->pointerMoved(Point{e.motion.x / scale, e.motion.y / scale});
                    updateCursor(sdl, *window, Point{e.motion.x / scale, e.motion.y / scale}, scale,
                                 cursorShape);
                }
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT)
                    window->sendTouch(TouchPhase::ended, Point{e.button.x / scale, e.button.y / scale});
                break;
            case SDL_MOUSEWHEEL: {
                // The wheel's notches and the touchpad's smooth deltas scroll what is under the
                // pointer: a notch up moves the content down.
                constexpr double notch = 40;
                // A flipped wheel reports reversed signs, which this turns back. On an ordinary
                // wheel one notch up has a preciseY of 1 and gives a vertical delta of -40 points.
                const double flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
                window->scrollWheel(Point{e.wheel.mouseX / scale, e.wheel.mouseY / scale},
                                    Point{flip * e.wheel.preciseX * notch, -flip * e.wheel.preciseY * notch});
                break;
            }
            case SDL_KEYDOWN:
                // Cleared on each key press, so a command that brought no text event cannot
                // swallow the text of the next key.
                swallowText = false;
                if (isControlKey(e.key.keysym.sym)) {
                    // Auto-repeat must not restart the wait while Ctrl is held, and Ctrl together
                    // with Shift, Alt or the GUI key is not Ctrl alone.
                    if (!e.key.repeat && !(e.key.keysym.mod & (KMOD_SHIFT | KMOD_ALT | KMOD_GUI))) {
                        cancelKeyListTimer();
                        // The timer holds the window weakly and so does not keep it alive. It
                        // refers to the local keyListTimer, which is why it is cancelled before
                        // runWindowed returns.
                        std::weak_ptr<Window> weak = window;
                        keyListTimer = foundation::RunLoop::main().postAfter(1.0, [weak, &keyListTimer] {
                            // The timer has fired, so its id is forgotten before a later cancel
                            // could use it.
                            keyListTimer = 0;
                            if (auto shown = weak.lock()) shown->showKeyCommandList();
                        });
                    }
                    break;
                }
                // Another key makes it a combination such as Ctrl+C, so the list must not pop up
                // any more.
                cancelKeyListTimer();
                if (auto press = special(e.key.keysym)) {
                    // A key press that turns the window is used up here and does not reach the
                    // views. Other presses go to the window, whose answer decides whether the text
                    // that follows is dropped.
                    if (auto turned = rotatedWindowSize(*window, *press))
                        resize(*turned);
                    else
                        swallowText = window->sendKey(*press);
                }
                break;
            case SDL_KEYUP:
                if (isControlKey(e.key.keysym.sym)) {
                    // Releasing Ctrl early stops the pending timer; releasing it later takes down
                    // the list that is already shown.
                    cancelKeyListTimer();
                    window->hideKeyCommandList();
                }
                break;
            case SDL_TEXTINPUT:
                // Reads and clears the flag in one step, so a single text event is dropped for
                // each command.
                if (std::exchange(swallowText, false)) break;
                for (const auto& press : parseKeys(e.text.text)) {
                    if (press.input == "{") continue;
                    window->sendKey(press);
                }
                break;
            case SDL_DROPTEXT:
                if (e.drop.file) {
                    // The drop event itself carries no position, so the pointer is asked where it
                    // is.
                    int x = 0, y = 0;
                    SDL_GetMouseState(&x, &y);
                    window->drop(DropSession::fromText(e.drop.file, Point{x / scale, y / scale}));
                    // SDL leaves the dropped string to the receiver of the event, who has to free
                    // it.
                    SDL_free(e.drop.file);
                }
                break;
            case SDL_WINDOWEVENT:
                // The desktop's life cycle reaches the application as the platform's does: focus
                // makes it active, a minimised window is in the background, closing ends it.
                switch (e.window.event) {
                case SDL_WINDOWEVENT_EXPOSED:
                    shown = 0;
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    resized(e.window.data1, e.window.data2);
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    application.becomeActive();
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    // Ctrl's release goes to the window that has the keys now; a button held
                    // down is an interrupted touch, its release no tap.
                    cancelKeyListTimer();
                    window->hideKeyCommandList();
                    window->cancelTouches();
                    application.resignActive();
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    window->cancelTouches();
                    application.enterBackground();
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                    application.enterForeground();
                    break;
                case SDL_WINDOWEVENT_LEAVE:
                    // Passing no position ends the hover, as no further motion arrives once the
                    // pointer is outside.
                    window->pointerMoved(std::nullopt);
                    break;
                case SDL_WINDOWEVENT_CLOSE:
                    quit = true;
                    break;
                default:
                    break;
                }
                break;
            default:
                break;
            }
        }
        // Work that the events queued runs before the drawing, so its result shows in the same
        // round.
        foundation::RunLoop::main().runUntilIdle();
        // A running animation needs a new frame each round even when the generation has not moved.
        if (displayGeneration() != shown || animation::runningCount() > 0) {
            present(sdl, *window, scale);
            // Read after drawing, so a change made by the rendering itself does not cause another
            // redraw.
            shown = displayGeneration();
        }
        return !quit;
    };

    // What the window shows, for a program that drives it: the input that reached the window is
    // handled and the screen settled first.
    auto dump = [&] {
        // The first pump delivers the waiting input, settle lets its effects finish, and the
        // second pump handles and draws what came of that.
        pump();
        settle();
        pump();
        foundation::console::print(dumpBeginLine);
        // Each text with where it lies: "text<TAB>@x y width height" in points, and " covered"
        // when a click there would land on something over it.
        for (const auto& element : window->accessibleElements()) {
            char frame[96];
            // Only the numbers and the flag go through the fixed buffer; the text is joined as a
            // string and may have any length. A frame at (20, 100) of 200 × 40 prints as "@20 100
            // 200 40".
            std::snprintf(frame, sizeof frame, "\t@%.0f %.0f %.0f %.0f%s", element.frame.minX(),
                          element.frame.minY(), element.frame.width(), element.frame.height(),
                          element.covered ? " covered" : "");
            foundation::console::print(element.text + frame);
        }
        foundation::console::print(dumpEndLine);
    };
    int status = 0;
    if (!script.steps.empty()) {
        bool open = true;
        for (const auto& step : script.steps) {
            // Closing the window ends the session.
            if (!(open = pump())) break;
            if (step.kind == HostStep::Kind::screenshot) {
                // Layout and drawing happen here whatever the generation says, because the
                // screenshot reads the window's surface and not the view tree.
                window->layoutIfNeeded();
                present(sdl, *window, scale);
                shown = displayGeneration();
                if (!screenshot(sdl, step.argument)) {
                    foundation::console::print("cannot write " + step.argument);
                    status = 1;
                }
                continue;
            }
            // A failed step is remembered in the exit status, and the script goes on with the next
            // one.
            if (!performStep(*window, step, scale, resize)) status = 1;
            if (!(open = pump())) break;
        }
        // A finished script ends the session unless dumps on a signal were asked for, in which
        // case the window stays open and the loop below takes over. Only a closed window
        // terminates the application here.
        if (!open || !script.dumpOnSignal) {
            cancelKeyListTimer();
            if (!open) application.terminate();
            return status;
        }
    }
    // The first dump comes without a signal, once the root view and the scripted steps are done.
    if (script.dumpOnSignal) dump();
    while (pump()) {
        if (dumpRequested) {
            // Cleared before the dump, so a signal that arrives while it prints leads to another
            // one.
            dumpRequested = 0;
            dump();
        }
        // A short sleep keeps the idle loop from using a whole processor; it allows at most about
        // 125 rounds a second.
        SDL_Delay(8);
    }
    cancelKeyListTimer();
    application.terminate();
    return status;
}

} // namespace ui
