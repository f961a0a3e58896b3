/*
 * Drives a program's window on an X display as a user would, with pointer, button and key events
 * made by the XTest extension, and reads back pixels and the clipboard. The constructor opens the
 * connection, and attach must then find the program's window before the methods that focus, hide,
 * move over or sample it have any effect. These share the connection, the window found and the
 * last pointer position, which moveInSteps starts from. Most actions end with XSync, so the X
 * server has processed them on return, though the program itself may not have reacted yet.
 */
#include "platform/testing/desktop/DesktopInput.hpp"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <poll.h>

#include <chrono>
#include <cmath>
#include <vector>

namespace varnel_testing {

struct DesktopInput::Connection {
    Display* display = nullptr;
    Window program = 0;
    Window other = 0;
    // The helper window goes before the connection it was made on. The program's window belongs to
    // another process and is left alone.
    ~Connection() {
        if (!display) return;
        if (other) XDestroyWindow(display, other);
        XCloseDisplay(display);
    }
};

namespace {

// The mapped top-level window of `pid` among the root's children, else 0.
Window windowOfProcess(Display* d, pid_t pid) {
    // Relies on the program setting _NET_WM_PID on its own top-level window. Just direct children
    // of the root are looked at, so a window placed inside a window manager's frame is not found.
    const Atom pidAtom = XInternAtom(d, "_NET_WM_PID", False);
    Window root = DefaultRootWindow(d), parent = 0, *children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (!XQueryTree(d, root, &root, &parent, &children, &count)) return 0;
    for (unsigned i = 0; i < count && !found; ++i) {
        XWindowAttributes attributes;
        // Hidden windows are passed over, as are windows that vanished since the tree was read.
        if (!XGetWindowAttributes(d, children[i], &attributes) || attributes.map_state != IsViewable)
            continue;
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        // Xlib hands back format 32 items as C longs, 8 bytes each on 64-bit Linux, hence the cast
        // to unsigned long and not to a 32-bit type.
        if (XGetWindowProperty(d, children[i], pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &items,
                               &after, &data) == Success &&
            data && items == 1 && format == 32 &&
            static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data)) == pid)
            found = children[i];
        if (data) XFree(data);
    }
    if (children) XFree(children);
    return found;
}

} // namespace

DesktopInput::DesktopInput(const std::string& display) : x_(std::make_unique<Connection>()) {
    x_->display = XOpenDisplay(display.c_str());
    int event = 0, error = 0, major = 0, minor = 0;
    // Without XTest no input can be made, so the display is closed and connected() reports false,
    // just as when it could not be opened.
    if (x_->display && !XTestQueryExtension(x_->display, &event, &error, &major, &minor)) {
        XCloseDisplay(x_->display);
        x_->display = nullptr;
    }
}

DesktopInput::~DesktopInput() = default;

bool DesktopInput::connected() const {
    return x_->display != nullptr;
}

// Scans for the window, then sleeps until the root reports a change or the time runs out, and
// scans again. Even with 0 seconds one scan is made, so a window already showing is found. A
// time-out leaves the stored window at 0, which turns the methods that check it into no-ops.
bool DesktopInput::attach(pid_t pid, double seconds) {
    Display* d = x_->display;
    if (!d) return false;
    // New and mapped windows are announced on the root: wait for those, not for time.
    XSelectInput(d, DefaultRootWindow(d), SubstructureNotifyMask);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!(x_->program = windowOfProcess(d, pid))) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        // The events serve just to wake the loop; what they say is dropped, since the next scan
        // reads the tree afresh. Left in the queue, they would pile up.
        while (XPending(d)) {
            XEvent e;
            XNextEvent(d, &e);
        }
        pollfd p{ConnectionNumber(d), POLLIN, 0};
        poll(&p, 1, static_cast<int>(left.count()));
    }
    XSelectInput(d, DefaultRootWindow(d), NoEventMask);
    // True also discards the root events still queued, so later waits do not meet them.
    XSync(d, True);
    return true;
}

void DesktopInput::focusProgram() {
    if (!x_->program) return;
    // X answers with a BadMatch error if the window is not viewable, so a hidden program must be
    // shown first.
    XSetInputFocus(x_->display, x_->program, RevertToPointerRoot, CurrentTime);
    XSync(x_->display, False);
}

void DesktopInput::focusOtherWindow() {
    Display* d = x_->display;
    if (!d) return;
    if (!x_->other) {
        // Made on the first call and reused afterwards. On a 1280x800 screen the 50x50 window sits
        // at 1220,740, leaving 10 pixels to the right and bottom edges.
        const int screen = DefaultScreen(d);
        x_->other = XCreateSimpleWindow(d, DefaultRootWindow(d), DisplayWidth(d, screen) - 60,
                                        DisplayHeight(d, screen) - 60, 50, 50, 0, 0, 0);
        // Selected before mapping; otherwise the MapNotify awaited below would not be sent here
        // and the loop would block.
        XSelectInput(d, x_->other, StructureNotifyMask);
        XMapWindow(d, x_->other);
        // Focus goes only to a viewable window: wait for it to be mapped.
        XEvent e;
        do
            XNextEvent(d, &e);
        while (e.type != MapNotify);
    }
    XSetInputFocus(d, x_->other, RevertToPointerRoot, CurrentTime);
    XSync(d, False);
}

void DesktopInput::hideProgram() {
    if (!x_->program) return;
    XUnmapWindow(x_->display, x_->program);
    XSync(x_->display, False);
}

void DesktopInput::showProgram() {
    if (!x_->program) return;
    XMapWindow(x_->display, x_->program);
    XSync(x_->display, False);
}

// Takes coordinates relative to the program's window. The position is remembered unrounded and in
// those coordinates, and stays as it was when there is no window to move over.
void DesktopInput::moveTo(double x, double y) {
    Display* d = x_->display;
    if (!d || !x_->program) return;
    int rootX = 0, rootY = 0;
    Window child = 0;
    // XTest moves the pointer in root coordinates, so the point is translated on each call and
    // stays right if the window has moved.
    XTranslateCoordinates(d, x_->program, DefaultRootWindow(d), static_cast<int>(std::lround(x)),
                          static_cast<int>(std::lround(y)), &rootX, &rootY, &child);
    XTestFakeMotionEvent(d, DefaultScreen(d), rootX, rootY, CurrentTime);
    XSync(d, False);
    pointerX_ = x;
    pointerY_ = y;
}

void DesktopInput::press(int button) {
    XTestFakeButtonEvent(x_->display, static_cast<unsigned>(button), True, CurrentTime);
    // The round trip makes the server handle this event before the next one is sent, which keeps
    // press, move and release in order.
    XSync(x_->display, False);
}

void DesktopInput::release(int button) {
    XTestFakeButtonEvent(x_->display, static_cast<unsigned>(button), False, CurrentTime);
    XSync(x_->display, False);
}

void DesktopInput::moveInSteps(double x, double y, int steps) {
    // Copied first, because moveTo overwrites the remembered position on each step. From x 0 to 10
    // in 4 steps the pointer goes to 2.5, 5, 7.5 and 10; the last step lands exactly on the
    // target, and 0 steps move nothing.
    const double fromX = pointerX_, fromY = pointerY_;
    for (int i = 1; i <= steps; ++i)
        moveTo(fromX + (x - fromX) * i / steps, fromY + (y - fromY) * i / steps);
}

// The steps between press and release give the program motion events with the button held, which a
// jump to the end would reduce to one.
void DesktopInput::drag(double fromX, double fromY, double toX, double toY, int steps) {
    moveTo(fromX, fromY);
    press();
    moveInSteps(toX, toY, steps);
    release();
}

void DesktopInput::wheel(int notches) {
    // X reports a wheel notch as a click of button 4 (up) or 5 (down).
    for (int i = 0; i < std::abs(notches); ++i) {
        // The sign picks the direction and the size the number of clicks: -2 clicks button 5
        // twice, 0 does nothing.
        press(notches > 0 ? 4 : 5);
        release(notches > 0 ? 4 : 5);
    }
}

void DesktopInput::horizontalWheel(int notches) {
    for (int i = 0; i < std::abs(notches); ++i) {
        // By X convention button 6 scrolls left and 7 right, so positive notches go left.
        press(notches > 0 ? 6 : 7);
        release(notches > 0 ? 6 : 7);
    }
}

void DesktopInput::keyDown(const std::string& name) {
    Display* d = x_->display;
    // The name is an X keysym name such as "Return" or "a". When no key of the current keyboard
    // map carries it the code is 0, and nothing is pressed. Modifiers are not added here: "A"
    // presses the same key as "a".
    const KeyCode code = XKeysymToKeycode(d, XStringToKeysym(name.c_str()));
    if (!code) return;
    XTestFakeKeyEvent(d, code, True, CurrentTime);
    XSync(d, False);
}

void DesktopInput::keyUp(const std::string& name) {
    Display* d = x_->display;
    const KeyCode code = XKeysymToKeycode(d, XStringToKeysym(name.c_str()));
    if (!code) return;
    XTestFakeKeyEvent(d, code, False, CurrentTime);
    XSync(d, False);
}

// Splits at "+", swaps the short names for X keysym names and passes other parts on as they are.
// "ctrl+shift+t" presses Control_L, Shift_L and t, then releases t, Shift_L and Control_L. As "+"
// separates the parts, it cannot stand for a key itself.
void DesktopInput::chord(const std::string& keys) {
    std::vector<std::string> names;
    std::size_t start = 0;
    while (true) {
        const auto plus = keys.find('+', start);
        std::string part = keys.substr(start, plus == std::string::npos ? std::string::npos : plus - start);
        if (part == "ctrl")
            part = "Control_L";
        else if (part == "shift")
            part = "Shift_L";
        else if (part == "alt")
            part = "Alt_L";
        else if (part == "super")
            part = "Super_L";
        else if (part == ",")
            part = "comma";
        names.push_back(part);
        if (plus == std::string::npos) break;
        start = plus + 1;
    }
    for (const auto& name : names)
        keyDown(name);
    // Reverse order keeps the modifiers held until the main key is up, as a hand would.
    for (auto it = names.rbegin(); it != names.rend(); ++it)
        keyUp(*it);
}

// Sends one key stroke per byte. Letters and digits are their own keysym names, while the
// punctuation in the table needs its spelled-out name. A character with no keysym or no key on the
// map is skipped without notice.
void DesktopInput::type(const std::string& text) {
    Display* d = x_->display;
    for (char c : text) {
        const std::string names[][2] = {{" ", "space"},     {"+", "plus"},      {"-", "minus"},
                                        {"*", "asterisk"},  {"/", "slash"},     {".", "period"},
                                        {",", "comma"},     {"=", "equal"},     {"%", "percent"},
                                        {"(", "parenleft"}, {")", "parenright"}};
        std::string name(1, c);
        for (const auto& [character, keysym] : names)
            if (name == character) name = keysym;
        const KeySym sym = XStringToKeysym(name.c_str());
        const KeyCode code = XKeysymToKeycode(d, sym);
        if (!code) continue;
        // A character on the key's shifted level needs Shift held.
        const bool shifted = XkbKeycodeToKeysym(d, code, 0, 0) != sym;
        // On a US map "%" is on the key whose plain level is 5, so the keysyms differ and Shift is
        // held; "5" itself is sent bare. Shift is released after each character, so it does not
        // leak into the next.
        if (shifted) keyDown("Shift_L");
        XTestFakeKeyEvent(d, code, True, CurrentTime);
        XTestFakeKeyEvent(d, code, False, CurrentTime);
        XSync(d, False);
        if (shifted) keyUp("Shift_L");
    }
}

// Reads one pixel at window coordinates. 0 stands for black and also for a failed read or no
// attached window, so a test for black cannot tell these apart.
std::uint32_t DesktopInput::colourAt(double x, double y) {
    Display* d = x_->display;
    if (!d || !x_->program) return 0;
    // The point must lie inside a viewable window, otherwise X answers with a BadMatch error.
    XImage* image = XGetImage(d, x_->program, static_cast<int>(std::lround(x)),
                              static_cast<int>(std::lround(y)), 1, 1, AllPlanes, ZPixmap);
    if (!image) return 0;
    const unsigned long pixel = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    // The 24-bit TrueColor visual of the virtual screen: red, green and blue bytes.
    return static_cast<std::uint32_t>(pixel & 0xFFFFFF);
}

// Empty text can mean an empty clipboard, no owner, a refusal or a time-out.
std::string DesktopInput::clipboardText(double seconds) {
    Display* d = x_->display;
    if (!d) return {};
    // The owner answers a request to convert the selection into a property of a window of ours.
    const Window requestor = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
    const Atom clipboard = XInternAtom(d, "CLIPBOARD", False), utf8 = XInternAtom(d, "UTF8_STRING", False),
               property = XInternAtom(d, "VARNEL_TEST_CLIPBOARD", False);
    XConvertSelection(d, clipboard, utf8, property, requestor, CurrentTime);
    XFlush(d);
    std::string text;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (bool answered = false; !answered;) {
        XEvent e;
        // Takes just the answer meant for this window and leaves other events in the queue.
        if (XCheckTypedWindowEvent(d, requestor, SelectionNotify, &e)) {
            answered = true;
            // None means that there is no owner or that it cannot supply UTF-8 text.
            if (e.xselection.property == None) break;
            Atom type = 0;
            int format = 0;
            unsigned long items = 0, after = 0;
            unsigned char* data = nullptr;
            // The length counts 4-byte units, so up to 4 MiB is read, and True deletes the
            // property once it is read whole. Format 8 means bytes, so items is the text's length.
            // An owner that sends in pieces (INCR) answers with format 32, which leaves the text
            // empty.
            if (XGetWindowProperty(d, requestor, property, 0, 1 << 20, True, AnyPropertyType, &type, &format,
                                   &items, &after, &data) == Success &&
                data && format == 8)
                text.assign(reinterpret_cast<char*>(data), items);
            if (data) XFree(data);
            break;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        // The owner is another program that may be busy or hung, so the wait is bounded; poll
        // sleeps no longer than the time left.
        if (left.count() <= 0) break;
        pollfd p{ConnectionNumber(d), POLLIN, 0};
        poll(&p, 1, static_cast<int>(left.count()));
    }
    XDestroyWindow(d, requestor);
    XSync(d, False);
    return text;
}

} // namespace varnel_testing
