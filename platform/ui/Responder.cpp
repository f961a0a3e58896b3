/*
 * Keeps one weak, process-wide reference to the first responder and hands it from one responder to
 * the next, telling the windows involved. Key presses and touches go to the next responder by
 * default, so they climb until an override takes them or the chain ends.
 */
#include "platform/ui/Responder.hpp"

#include "platform/ui/View.hpp"
#include "platform/ui/ViewController.hpp"
#include "platform/ui/Window.hpp"

namespace ui {
namespace {

std::weak_ptr<Responder>& processFirstResponder() {
    static std::weak_ptr<Responder> r;
    return r;
}

Window* windowOf(const Responder* r) {
    if (auto v = dynamic_cast<const View*>(r)) return v->window();
    // A controller whose view is not loaded has no window; asking this way does not load it.
    if (auto c = dynamic_cast<const ViewController*>(r))
        return c->viewIfLoaded() ? c->viewIfLoaded()->window() : nullptr;
    return nullptr;
}

} // namespace

std::shared_ptr<Responder> Responder::currentFirstResponder() {
    return processFirstResponder().lock();
}

bool Responder::isFirstResponder() const {
    return processFirstResponder().lock().get() == this;
}

bool Responder::becomeFirstResponder() {
    if (isFirstResponder()) return true;
    if (!canBecomeFirstResponder()) return false;
    if (auto current = processFirstResponder().lock()) {
        // The old responder must give way first; if it refuses, nothing has changed yet.
        if (!current->resignFirstResponder()) return false;
    }
    processFirstResponder() = weak_from_this();
    if (Window* w = windowOf(this)) w->setFirstResponder(weak_from_this());
    firstResponderDidChange(true);
    return true;
}

bool Responder::resignFirstResponder() {
    if (!isFirstResponder()) return true;
    if (!canResignFirstResponder()) return false;
    // Cleared before the callback, so isFirstResponder already answers false when
    // firstResponderDidChange runs.
    processFirstResponder().reset();
    if (Window* w = windowOf(this)) w->setFirstResponder({});
    firstResponderDidChange(false);
    return true;
}

void Responder::pressesBegan(const KeyPress& press) {
    if (auto next = nextResponder()) next->pressesBegan(press);
}
void Responder::touchesBegan(const std::vector<Touch>& t) {
    if (auto next = nextResponder()) next->touchesBegan(t);
}
void Responder::touchesMoved(const std::vector<Touch>& t) {
    if (auto next = nextResponder()) next->touchesMoved(t);
}
void Responder::touchesEnded(const std::vector<Touch>& t) {
    if (auto next = nextResponder()) next->touchesEnded(t);
}
void Responder::touchesCancelled(const std::vector<Touch>& t) {
    if (auto next = nextResponder()) next->touchesCancelled(t);
}

} // namespace ui
