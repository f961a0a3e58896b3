/*
 * Drives the delegate through the life cycle as a small state machine over state_. A transition
 * whose starting state does not fit returns without calling anyone, and the larger moves go
 * through the smaller ones, so the delegate hears each step in order. state_ changes before the
 * matching delegate call, which lets a delegate that asks for the state see the new one. Delegate
 * calls are made only after a null check and a respondsTo check.
 */
#include "platform/ui/Application.hpp"

#include "platform/ui/Window.hpp"

namespace ui {

// shared_from_this needs the application to be owned by a shared_ptr already, which makeShared
// ensures; the cast drops the const this method adds.
std::shared_ptr<Responder> Application::selfResponder() const {
    return std::const_pointer_cast<Responder>(shared_from_this());
}

bool Application::launch(const LaunchOptions& options) {
    // The local copy keeps the delegate alive through the whole launch, even if one of its calls
    // replaces the application's delegate.
    auto d = delegate_;
    using Op = ApplicationDelegate::Op;
    if (d && d->respondsTo(Op::willFinishLaunching)) d->willFinishLaunching(options);
    // With no delegate, or one that does not answer didFinishLaunching, the launch counts as
    // successful.
    bool ok = true;
    if (d && d->respondsTo(Op::didFinishLaunching)) ok = d->didFinishLaunching(options);
    // A URL or activity handed at launch is delivered after launch when the delegate agrees.
    if (ok && options.url && d && d->respondsTo(Op::openURL)) d->openURL(*options.url);
    if (ok && options.userActivity && d && d->respondsTo(Op::continueUserActivity))
        d->continueUserActivity(*options.userActivity);
    // The URL and activity above arrive while the application is still inactive, the shortcut item
    // below once it is active. A false result holds back all three but not the activation.
    becomeActive();
    if (ok && options.shortcutItem && d && d->respondsTo(Op::performActionForShortcutItem))
        d->performActionForShortcutItem(*options.shortcutItem, [](bool) {});
    return ok;
}

void Application::resignActive() {
    if (state_ != ApplicationState::active) return;
    state_ = ApplicationState::inactive;
    if (delegate_ && delegate_->respondsTo(ApplicationDelegate::Op::willResignActive))
        delegate_->willResignActive();
}

void Application::becomeActive() {
    if (state_ == ApplicationState::active) return;
    // From background the path is background, inactive, active, so willEnterForeground comes
    // before didBecomeActive.
    if (state_ == ApplicationState::background) enterForeground();
    state_ = ApplicationState::active;
    if (delegate_ && delegate_->respondsTo(ApplicationDelegate::Op::didBecomeActive))
        delegate_->didBecomeActive();
}

void Application::enterBackground() {
    if (state_ == ApplicationState::background) return;
    // Does nothing when already inactive; from active it sends willResignActive first.
    resignActive();
    state_ = ApplicationState::background;
    if (delegate_ && delegate_->respondsTo(ApplicationDelegate::Op::didEnterBackground))
        delegate_->didEnterBackground();
}

void Application::enterForeground() {
    if (state_ != ApplicationState::background) return;
    state_ = ApplicationState::inactive;
    if (delegate_ && delegate_->respondsTo(ApplicationDelegate::Op::willEnterForeground))
        delegate_->willEnterForeground();
}

void Application::terminate() {
    // From active the delegate gets willResignActive, didEnterBackground, willTerminate; from
    // background only the last.
    enterBackground();
    if (delegate_ && delegate_->respondsTo(ApplicationDelegate::Op::willTerminate))
        delegate_->willTerminate();
}

bool Application::open(const std::string& url) {
    if (!delegate_ || !delegate_->respondsTo(ApplicationDelegate::Op::openURL)) return false;
    return delegate_->openURL(url);
}

bool Application::performShortcutItem(const ShortcutItem& item) {
    if (!delegate_ || !delegate_->respondsTo(ApplicationDelegate::Op::performActionForShortcutItem))
        return false;
    bool handled = false;
    delegate_->performActionForShortcutItem(item, [&](bool h) { handled = h; });
    return handled;
}

bool Application::continueActivity(const UserActivity& activity) {
    if (!delegate_ || !delegate_->respondsTo(ApplicationDelegate::Op::continueUserActivity)) return false;
    return delegate_->continueUserActivity(activity);
}

void Application::openExternalURL(const std::string& url, std::function<void(bool)> completion) {
    // Recorded before the handler is asked, so the list also holds URLs it refuses.
    openedURLs_.push_back(url);
    // With no handler installed the opening counts as a success.
    bool ok = externalURLHandler ? externalURLHandler(url) : true;
    if (completion) completion(ok);
}

void Application::setAlternateIconName(std::string name, std::function<void(bool)> completion) {
    iconName_ = std::move(name);
    if (completion) completion(true);
}

void Application::reset() {
    delegate_.reset();
    // Set directly, not through the transitions, so no delegate is told of a reset.
    state_ = ApplicationState::inactive;
    keyWindow_ = nullptr;
    shortcutItems_.clear();
    openedURLs_.clear();
    keyCommands_.clear();
    externalURLHandler = nullptr;
    idleDisabled_ = false;
    badge_ = 0;
    iconName_.clear();
}

} // namespace ui
