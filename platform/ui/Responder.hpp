#pragma once
// Responders: the chain that touches, key presses and key commands travel. It runs view → its
// controller (if it is a controller's root view) → superview … → window → application.
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/KeyCommand.hpp"
#include "platform/ui/KeyPress.hpp"
#include "platform/ui/Touch.hpp"

namespace ui {

class View;
class Window;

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
