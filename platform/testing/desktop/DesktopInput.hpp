#pragma once
// A user at an X desktop, for tests that drive a real program's window: key presses and releases,
// mouse buttons, pointer motion in steps and wheel notches, sent as the X server's own input
// (XTest), and the keyboard focus moved as a window manager would move it.
//
// Points are in the program window's coordinates (its pixels). Every call flushes and waits until
// the server has handled the events; whether the program has handled them the test learns from the
// program (a dump, a stored file).
#include <cstdint>
#include <memory>
#include <string>
#include <sys/types.h>

namespace varnel_testing {

class DesktopInput {
  public:
    // Connects to the display (":N"); connected() is false when it cannot.
    explicit DesktopInput(const std::string& display);
    ~DesktopInput();
    DesktopInput(const DesktopInput&) = delete;
    DesktopInput& operator=(const DesktopInput&) = delete;
    bool connected() const;

    // Waits (up to `seconds`) for the top-level window of process `pid` to be mapped and takes it
    // as the window the points refer to; false when none came.
    bool attach(pid_t pid, double seconds = 60);
    // The keyboard focus to the program's window, or to a window of the test's own (the user
    // switched to another program).
    void focusProgram();
    void focusOtherWindow();
    // The program's window taken off the screen and put back, as a window manager that hides
    // windows (rather than minimising them) does.
    void hideProgram();
    void showProgram();

    void moveTo(double x, double y);
    void press(int button = 1);
    void release(int button = 1);
    // Presses at `from`, moves to `to` in `steps` even steps, releases there.
    void drag(double fromX, double fromY, double toX, double toY, int steps);
    // Moves from where the pointer is to (x, y) in `steps` even steps (the button may be held).
    void moveInSteps(double x, double y, int steps);
    // Notches of the wheel at the pointer: positive scrolls up (or left), negative down (or right).
    void wheel(int notches);
    void horizontalWheel(int notches);

    // A key by its X name ("Escape", "Return", "b", "comma", "Control_L") pressed or released.
    void keyDown(const std::string& name);
    void keyUp(const std::string& name);
    // A chord: "ctrl+shift+z", "super+b", "Escape"; modifiers pressed first and released last.
    void chord(const std::string& keys);
    // Plain text of letters, digits and spaces, a press and release each.
    void type(const std::string& text);

    // What the screen shows at a point of the window, as 0xRRGGBB.
    std::uint32_t colourAt(double x, double y);
    // The desktop clipboard's text, as a program pasting it gets it (empty when none is there
    // within `seconds`).
    std::string clipboardText(double seconds = 30);

  private:
    struct Connection;
    std::unique_ptr<Connection> x_;
    double pointerX_ = 0, pointerY_ = 0;
};

} // namespace varnel_testing
