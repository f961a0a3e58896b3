#pragma once
// Responders and the input they receive: touches, key presses and key commands. The responder
// chain runs view → its controller (if it is a controller's root view) → superview … → window →
// application.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/Geometry.hpp"

namespace ui {

class View;
class Window;

enum class TouchPhase { began, moved, stationary, ended, cancelled };

struct Touch {
    int identifier = 0;
    TouchPhase phase = TouchPhase::began;
    graphics::Point windowLocation;
    graphics::Point previousWindowLocation;
    std::weak_ptr<View> view;
    int tapCount = 1;
    double timestamp = 0;
    // The location in `view`'s coordinates (the window's when null).
    graphics::Point location(const View* in) const;
    graphics::Point previousLocation(const View* in) const;
};

// Modifier keys (bit set).
enum KeyModifierFlags : unsigned {
    modifierNone = 0,
    modifierShift = 1 << 0,
    modifierControl = 1 << 1,
    modifierAlternate = 1 << 2,
    modifierCommand = 1 << 3,
    modifierAlphaShift = 1 << 4,
    modifierNumericPad = 1 << 5,
};

class Responder;

struct KeyCommand {
    // Inputs for the keys that have no character.
    static constexpr const char* inputUpArrow = "UIKeyInputUpArrow";
    static constexpr const char* inputDownArrow = "UIKeyInputDownArrow";
    static constexpr const char* inputLeftArrow = "UIKeyInputLeftArrow";
    static constexpr const char* inputRightArrow = "UIKeyInputRightArrow";
    static constexpr const char* inputEscape = "UIKeyInputEscape";
    static constexpr const char* inputDelete = "UIKeyInputDelete";
    static constexpr const char* inputReturn = "\r";
    static constexpr const char* inputBackspace = "\b";
    static constexpr const char* inputTab = "\t";

    std::string input;
    unsigned modifierFlags = modifierNone;
    std::string title;
    std::string discoverabilityTitle;
    bool wantsPriorityOverSystemBehavior = false;
    std::function<void(const KeyCommand&)> action;

    static KeyCommand make(std::string input, unsigned modifiers,
                           std::function<void(const KeyCommand&)> action, std::string title = {}) {
        KeyCommand k;
        k.input = std::move(input);
        k.modifierFlags = modifiers;
        k.action = std::move(action);
        k.title = std::move(title);
        return k;
    }
};

// A key press as the hardware reports it.
struct KeyPress {
    std::string input; // the character(s), or one of KeyCommand's named inputs
    unsigned modifierFlags = modifierNone;
};

class Responder : public std::enable_shared_from_this<Responder> {
  public:
    virtual ~Responder() = default;

    virtual std::shared_ptr<Responder> nextResponder() const { return nullptr; }
    virtual bool canBecomeFirstResponder() const { return false; }
    virtual bool canResignFirstResponder() const { return true; }
    virtual bool becomeFirstResponder();
    virtual bool resignFirstResponder();
    bool isFirstResponder() const;

    virtual std::vector<KeyCommand> keyCommands() const { return {}; }
    // Key presses no key command took; the default passes them up the chain.
    virtual void pressesBegan(const KeyPress& press);

    // Touches of views; the default passes them up the chain.
    virtual void touchesBegan(const std::vector<Touch>& touches);
    virtual void touchesMoved(const std::vector<Touch>& touches);
    virtual void touchesEnded(const std::vector<Touch>& touches);
    virtual void touchesCancelled(const std::vector<Touch>& touches);

    // The text-input side of a first responder (text fields).
    virtual bool hasText() const { return false; }
    virtual void insertText(const std::string&) {}
    virtual void deleteBackward() {}

    // The current first responder of the process's key window, if any.
    static std::shared_ptr<Responder> currentFirstResponder();

  protected:
    // Called after the first responder changed to or away from this responder.
    virtual void firstResponderDidChange(bool /*isFirst*/) {}
};

} // namespace ui
