// The window's key input: key commands along the responder chain, text for the first responder,
// Escape's cancel of what lies on top, and the list of key commands shown while Ctrl is held.
#include "platform/ui/KeyCommandListView.hpp"
#include "platform/ui/NavigationController.hpp"
#include "platform/ui/TextField.hpp"
#include "platform/ui/ViewController.hpp"
#include "platform/ui/Window.hpp"

namespace ui {

namespace {
std::vector<std::shared_ptr<Responder>> chainFrom(std::shared_ptr<Responder> start) {
    std::vector<std::shared_ptr<Responder>> chain;
    for (auto r = std::move(start); r && chain.size() < 256; r = r->nextResponder())
        chain.push_back(r);
    return chain;
}
} // namespace

std::vector<KeyCommand> Window::availableKeyCommands() const {
    std::shared_ptr<Responder> start = firstResponder_.lock();
    if (!start) {
        auto top = topViewController();
        if (top) start = top;
    }
    std::vector<KeyCommand> out;
    for (auto& r : chainFrom(start))
        for (auto& k : r->keyCommands())
            out.push_back(k);
    return out;
}

bool Window::sendKey(const KeyPress& press) {
    auto keep = selfView();
    // Escape cancels what lies on top before any key command hears it.
    if (press.input == KeyCommand::inputEscape && press.modifierFlags == modifierNone && cancelTopmost())
        return true;
    hideKeyCommandList();
    std::shared_ptr<Responder> first = firstResponder_.lock();
    std::shared_ptr<Responder> start = first;
    if (!start) {
        auto top = topViewController();
        // The deepest visible child of the top controller answers first.
        while (top) {
            if (auto* nav = dynamic_cast<NavigationController*>(top.get()); nav && nav->topViewController())
                top = nav->topViewController();
            else
                break;
        }
        start = top;
    }
    // A text field being edited keeps plain typing to itself unless a command asks for priority.
    bool editing = first && dynamic_cast<TextField*>(first.get()) != nullptr;
    const auto chain = chainFrom(start);
    auto runCommand = [&](unsigned modifiers) {
        for (auto& r : chain) {
            for (auto& k : r->keyCommands()) {
                if (k.input != press.input || k.modifierFlags != modifiers) continue;
                if (editing && !k.wantsPriorityOverSystemBehavior && modifiers == modifierNone) continue;
                if (k.action) k.action(k);
                markDisplayChanged();
                return true;
            }
        }
        return false;
    };
    if (runCommand(press.modifierFlags)) return true;
    // Ctrl is this desktop's command key: a Ctrl press that no command takes as Control runs the
    // Command one.
    if ((press.modifierFlags & modifierControl) && !(press.modifierFlags & modifierCommand) &&
        runCommand((press.modifierFlags & ~unsigned(modifierControl)) | modifierCommand))
        return true;
    if (first) {
        if (press.input == KeyCommand::inputBackspace) {
            first->deleteBackward();
            return true;
        }
        if ((press.modifierFlags & ~(unsigned)modifierShift) == 0 && !press.input.empty() &&
            press.input.rfind("UIKeyInput", 0) != 0) {
            first->insertText(press.input);
            return true;
        }
    }
    if (start) start->pressesBegan(press);
    return false;
}

bool Window::cancelTopmost() {
    if (keyCommandList_) {
        hideKeyCommandList();
        return true;
    }
    if (menu_) {
        dismissMenu();
        return true;
    }
    // A press held down (a key's popup open under it, a drag) is called off.
    if (!touches_.empty()) {
        cancelTouches();
        return true;
    }
    auto top = topViewController();
    if (!top || top == root_ || !top->presentingViewController()) return false;
    // A presentation that refuses to go still keeps Escape from the screen below it.
    top->accessibilityPerformEscape();
    return true;
}

void Window::showKeyCommandList() {
    hideKeyCommandList();
    auto list = KeyCommandListView::make(availableKeyCommands());
    list->setFrame(bounds());
    list->setAutoresizingMask(flexibleWidth | flexibleHeight);
    // Only a sight: the pointer and touches reach the screen below.
    list->setUserInteractionEnabled(false);
    addSubview(list);
    list->setNeedsLayout();
    keyCommandList_ = list;
    markDisplayChanged();
}

void Window::hideKeyCommandList() {
    if (!keyCommandList_) return;
    keyCommandList_->removeFromSuperview();
    keyCommandList_.reset();
    markDisplayChanged();
}

} // namespace ui
