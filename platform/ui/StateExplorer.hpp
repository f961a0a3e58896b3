#pragma once
// Walks the states a user reaches from a window's first state, the way a user reaches them, and
// hands each to a check. On each state it scrolls every scroll view to its end, types into a
// focused text field (a long text, and for a field over a list a query the list answers and one
// it does not), presses and holds each button (sliding the finger over what the hold showed), and
// taps each control, row, menu row and tappable view in turn. A tap that opens something (a
// screen, sheet, popover, menu, alert or a focused field) leads on to that state, explored the
// same way down to a depth; a state reached before by another way is checked, not explored again.
// Taps that open nothing leave their change on the screen, as a user's would. To go back the
// explorer closes what a tap opened (dismissing, popping, closing the menu, ending the editing);
// when that does not bring the state back it opens the first state afresh and repeats the steps
// that led there. Input goes through the window (taps, touches, keys); only scrolling to an end
// and going back are set directly. Main thread.
#include <cstddef>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace ui {

class View;
class Window;

class StateExplorer {
  public:
    struct Setup {
        // Opens the first state afresh (its window shown and settled) and answers the window.
        std::function<Window&()> open;
        // Lets a state settle: posted work, timers, animations and work on other threads.
        std::function<void()> settle;
        // Every state reached, named by the steps that led there ("" for the first state); `held`
        // while a finger holds a view down (what the hold opened lies over the rest on purpose).
        std::function<void(Window&, const std::string& state, bool held)> check;
        // A state the steps that led there once do not reach again (the screen changed under
        // them: what is left of that state goes unexplored).
        std::function<void(const std::string& state)> lost;
        // How many taps that open something lead on from the first state.
        int depth = 6;
    };

    explicit StateExplorer(Setup setup);
    ~StateExplorer();
    StateExplorer(const StateExplorer&) = delete;
    StateExplorer& operator=(const StateExplorer&) = delete;

    // Explores from the first state; answers how many states went to the check.
    std::size_t explore();
    // The screens explored (each named by its controller's kind and title; an alert by its texts;
    // with a menu or a field being edited noted), for a test of how far the exploration reached.
    const std::set<std::string>& screens() const { return explored_; }

    // How a state was reached: a tap on a target, or text typed into the focused field.
    struct Step {
        enum class Kind { tap, type };
        Kind kind = Kind::tap;
        // The target's key (its identifier, text or kind) and which of the targets with that key.
        std::string key;
        std::size_t occurrence = 0;
        // The text typed.
        std::string text;
        // Where the target was touched: a target whose texts changed since is found there.
        double x = 0, y = 0;
    };
    using Path = std::vector<Step>;

  private:
    struct Structure;
    struct Target;
    void visit(const Path& path, int depth);
    void scrollToEnds(const Path& path, const Structure& here);
    void typeInto(const Path& path, const Structure& here);
    void hold(const Path& path, const Structure& here, const Target& target);
    // Answers whether the tap opened something (the state got deeper).
    bool tap(const Path& path, const Structure& here, const Target& target, int depth);
    // Brings back the state of `path`, whose structure is `here`: closes what opened since, else
    // opens the first state and repeats the path. False when that does not reach it.
    bool return_(const Path& path, const Structure& here);
    static bool popToDepth(const Structure& now, const Structure& here);
    bool replay(const Path& path);
    bool perform(const Step& step);
    void check(const std::string& state, bool held = false);
    Window& window();

    Setup setup_;
    Window* window_ = nullptr;
    std::set<std::string> explored_;
    std::size_t checks_ = 0;
};

} // namespace ui
