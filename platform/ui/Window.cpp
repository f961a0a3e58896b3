/*
 * Serves as the root of a view tree and directs what reaches it: touches, pointer, wheel, drops
 * and menus. A touch is offered first to an open menu, then to the gesture recognisers gathered
 * when it began, then to the hit view, with touches_ holding its state between events. The window
 * also derives its traits from device and size, and runs the root controller's appearance calls
 * around tree changes. Queries that depend on positions lay out the tree before hit testing. An
 * open menu is not a view: its layout is computed on request from menu_ and its anchor.
 */
#include "platform/ui/Window.hpp"

#include <algorithm>
#include <functional>

#include "platform/foundation/Date.hpp"
#include "platform/ui/Application.hpp"
#include "platform/ui/Control.hpp"
#include "platform/ui/DropInteraction.hpp"
#include "platform/ui/GestureRecognizer.hpp"
#include "platform/ui/PresentationController.hpp"
#include "platform/ui/ScrollView.hpp"
#include "platform/ui/TapGestureRecognizer.hpp"
#include "platform/ui/TransitionCoordinator.hpp"
#include "platform/ui/ViewController.hpp"

namespace ui {

Window::Window() : Window(Rect{0, 0, device::windowSize().width, device::windowSize().height}) {}

Window::Window(Rect frame) : View(frame) {
    // The window is its own window, so code that reads window_, such as safeAreaInsets, works on
    // it too.
    window_ = this;
    auto profile = device::current();
    safeInsets_ = EdgeInsets{profile.safeAreaInsets.top, profile.safeAreaInsets.left,
                             profile.safeAreaInsets.bottom, profile.safeAreaInsets.right};
    setBackgroundColor(Color{1, 1, 1, 1});
    // Needs the frame, since the size classes depend on the width and height.
    computeTraits();
}

Window::~Window() {
    Application::shared().windowWillClose(this);
    // viewIfLoaded avoids loading a view merely to remove it.
    if (root_ && root_->viewIfLoaded()) root_->viewIfLoaded()->removeFromSuperview();
    // Detach the subviews while this is still a window.
    for (auto& sub : subviews())
        sub->setWindowRecursively(nullptr);
}

// Rebuilds the traits from the device profile and current bounds, so it has to run after each
// change of size. Nobody is notified here; transitionToSize compares the old and new traits
// itself.
void Window::computeTraits() {
    auto profile = device::current();
    TraitCollection t;
    t.userInterfaceIdiom =
        profile.idiom == device::Idiom::pad ? UserInterfaceIdiom::pad : UserInterfaceIdiom::phone;
    t.displayScale = profile.scale;
    // A style chosen earlier survives the rebuild; an unspecified one becomes light.
    t.userInterfaceStyle = traits_.userInterfaceStyle == UserInterfaceStyle::unspecified
                               ? UserInterfaceStyle::light
                               : traits_.userInterfaceStyle;
    Size s = bounds().size;
    if (profile.idiom == device::Idiom::pad) {
        t.horizontalSizeClass =
            s.width >= 678 ? UserInterfaceSizeClass::regular : UserInterfaceSizeClass::compact;
        t.verticalSizeClass = UserInterfaceSizeClass::regular;
    } else {
        // A phone of 390 by 844 is compact wide and regular high. Turned to 844 by 390 it is
        // regular wide and compact high, while 667 by 375 is compact both ways.
        bool landscape = s.width > s.height;
        // The large phones are regular wide in landscape.
        t.horizontalSizeClass =
            landscape && s.width >= 736 ? UserInterfaceSizeClass::regular : UserInterfaceSizeClass::compact;
        t.verticalSizeClass = landscape ? UserInterfaceSizeClass::compact : UserInterfaceSizeClass::regular;
    }
    traits_ = t;
}

TraitCollection Window::traitCollection() const {
    return View::traitCollection();
}

void Window::setUserInterfaceStyle(UserInterfaceStyle style) {
    TraitCollection before = traits_;
    traits_.userInterfaceStyle = style;
    // Setting the style already in use notifies nobody.
    if (before != traits_) notifyTraitChange(before);
}

void Window::setWindowSafeAreaInsets(EdgeInsets e) {
    safeInsets_ = e;
    // The whole tree is marked, because any view's safe area may follow from the window's insets.
    markSubtreeNeedsLayout();
    // Tells each view, then the controller it belongs to, then its subviews, so parents hear of
    // the change before their children.
    std::function<void(View&)> tell = [&](View& v) {
        v.safeAreaInsetsDidChange();
        if (auto c = v.owningViewController()) c->viewSafeAreaInsetsDidChange();
        for (auto& s : v.subviews())
            tell(*s);
    };
    tell(*this);
}

void Window::setRootViewController(std::shared_ptr<ViewController> controller) {
    if (root_ == controller) return;
    // Appearance calls are made only in the key window. In another window the controller appears
    // later, in makeKeyAndVisible.
    bool visible = isKeyWindow();
    if (root_) {
        auto old = root_;
        // The old controller is told before its view leaves the tree and again once it is out.
        if (visible) old->beginAppearanceTransition(false, false);
        if (auto v = old->viewIfLoaded()) v->removeFromSuperview();
        if (visible) old->endAppearanceTransition();
    }
    root_ = controller;
    if (!root_) return;
    auto view = root_->view();
    view->setFrame(bounds());
    view->setAutoresizingMask(flexibleWidth | flexibleHeight);
    // The appearance begins before the view enters the tree and ends after the layout, when its
    // frames are settled.
    if (visible) root_->beginAppearanceTransition(true, false);
    // Goes to the bottom, below subviews the window already has.
    insertSubview(view, 0);
    layoutIfNeeded();
    if (visible) root_->endAppearanceTransition();
}

void Window::makeKeyAndVisible() {
    Application::shared().setKeyWindow(this);
    setHidden(false);
    // A root that has already appeared is skipped, so calling this repeatedly does not repeat its
    // appearance calls.
    if (root_ && root_->appearance() == ViewController::Appearance::disappeared) {
        root_->beginAppearanceTransition(true, false);
        layoutIfNeeded();
        root_->endAppearanceTransition();
    }
}

bool Window::isKeyWindow() const {
    return Application::shared().keyWindow() == this;
}

Screen Window::screen() const {
    return Screen::main();
}

// The order matters. Controllers hear of the new size while the old one still holds, then the
// device size, frame and traits change. The alongside blocks run next, before the trait
// notification and the layout, so their changes are part of that layout. Completions come last and
// see the finished state.
void Window::transitionToSize(Size size) {
    if (size == bounds().size) return;
    TraitCollection before = traits_;
    TransitionCoordinator coordinator;
    // Reaches child controllers and presented ones, since both may lie outside the root's own view
    // code.
    std::function<void(ViewController&)> tell = [&](ViewController& vc) {
        vc.viewWillTransitionToSize(size, coordinator);
        for (auto& child : vc.children())
            tell(*child);
        if (auto p = vc.presentedViewController()) tell(*p);
    };
    if (root_) tell(*root_);
    // Updated before computeTraits, which reads the device profile again.
    device::setWindowSize(device::Size{size.width, size.height});
    setFrame(Rect{frame().origin, size});
    computeTraits();
    for (auto& a : coordinator.alongside)
        a();
    if (before != traits_) notifyTraitChange(before);
    layoutIfNeeded();
    for (auto& c : coordinator.completions)
        c();
}

// Follows the chain of presentations to its end; null without a root controller.
std::shared_ptr<ViewController> Window::topViewController() const {
    auto vc = root_;
    while (vc && vc->presentedViewController())
        vc = vc->presentedViewController();
    return vc;
}

// Finds the controller that decides in two steps: down from the top past sheets to the screen
// below them, then into the child it delegates to, as far as that goes. A sheet over a full-screen
// root leaves the choice to the root. Without a controller the bar is shown.
bool Window::isStatusBarHidden() const {
    auto vc = topViewController();
    // A sheet leaves the status bar to the screen below it.
    while (vc && vc->presentingViewController() && vc->presentationController() &&
           vc->presentationController()->adaptivePresentationStyle() != ModalPresentationStyle::fullScreen &&
           vc->presentationController()->adaptivePresentationStyle() != ModalPresentationStyle::custom)
        vc = vc->presentingViewController();
    while (vc && vc->childForStatusBarHidden())
        vc = vc->childForStatusBarHidden();
    return vc ? vc->prefersStatusBarHidden() : false;
}

std::shared_ptr<Responder> Window::nextResponder() const {
    return Application::shared().selfResponder();
}

// Clears what the window still holds for a branch about to leave: the first responder inside it
// resigns, and touches that began there are cancelled.
void Window::viewWillLeave(View* view) {
    if (auto r = firstResponder_.lock()) {
        auto* v = dynamic_cast<View*>(r.get());
        if (v && v->isDescendant(view)) r->resignFirstResponder();
    }
    for (auto it = touches_.begin(); it != touches_.end();) {
        auto tv = it->second.touch.view.lock();
        if (tv && tv->isDescendant(view)) {
            std::vector<Touch> t{it->second.touch};
            t.front().phase = TouchPhase::cancelled;
            // The recognisers may sit on ancestors that stay in the tree, so they have to be told
            // that this touch is over.
            for (auto& r : it->second.recognizers)
                r->touchesCancelled(t);
            // erase returns the next entry, which is why the loop header does not advance.
            it = touches_.erase(it);
        } else {
            ++it;
        }
    }
}

// Touches ------------------------------------------------------------------------------------------------

bool Window::mayShareTouch(GestureRecognizer& a, GestureRecognizer& b) {
    using Op = GestureRecognizerDelegate::Op;
    // One yes is enough. Each delegate is asked with its own recogniser as the first argument.
    auto da = a.delegate_.lock();
    if (da && da->respondsTo(Op::shouldRecognizeSimultaneously) && da->shouldRecognizeSimultaneously(a, b))
        return true;
    auto db = b.delegate_.lock();
    return db && db->respondsTo(Op::shouldRecognizeSimultaneously) && db->shouldRecognizeSimultaneously(b, a);
}

void Window::failLosers(const std::vector<std::shared_ptr<GestureRecognizer>>& recognizers) {
    // A continuous gesture that began wins the touch: the others fail, unless either one's
    // delegate lets the two share it. Discrete ones (taps, swipes) leave the others be.
    std::vector<std::shared_ptr<GestureRecognizer>> winners;
    // The winners are gathered before anyone fails, so the outcome does not depend on the
    // recognisers' order.
    for (auto& r : recognizers)
        if (r->hasRecognized() && (r->state() == GestureState::began || r->state() == GestureState::changed))
            winners.push_back(r);
    for (auto& r : recognizers) {
        // Only those still undecided can lose; a recogniser that already has a result keeps it.
        if (r->hasRecognized() || r->state() != GestureState::possible) continue;
        for (auto& winner : winners) {
            if (!mayShareTouch(*r, *winner)) {
                r->state_ = GestureState::failed;
                break;
            }
        }
    }
}

void Window::cancelTouches() {
    // sendTouch erases from touches_, so the identifiers and last locations are copied out before
    // the loop that cancels them.
    std::vector<std::pair<int, Point>> down;
    for (const auto& [identifier, active] : touches_)
        down.emplace_back(identifier, active.touch.windowLocation);
    for (const auto& [identifier, location] : down)
        sendTouch(TouchPhase::cancelled, location, identifier);
}

// The single entry for touches. A began picks the hit view and the recognisers for the whole life
// of the touch; later phases go to that same set wherever the finger moves. Each event reaches the
// recognisers before the view, because one that recognises can take the touch away from the view.
void Window::sendTouch(TouchPhase phase, Point location, int identifier) {
    // A handler may release the window, so it is held until the event is done.
    auto keep = selfView();
    if (sendMenuTouch(phase, location, identifier)) return;
    double now = foundation::Date::now().timeIntervalSinceReferenceDate;
    if (phase == TouchPhase::began) {
        // A new touch with an identifier still in the table replaces the old entry.
        touches_.erase(identifier);
        auto hit = hitTest(location);
        if (!hit) return;
        ActiveTouch active;
        Touch& t = active.touch;
        t.identifier = identifier;
        t.phase = phase;
        t.windowLocation = t.previousWindowLocation = location;
        t.view = hit;
        t.timestamp = now;
        // The time runs from the last lift to this touch down. After a lift at 10.00, a touch at
        // 10.20 five points away counts as the second tap; one at 10.40 starts again at 1. A
        // negative lastTapTime_ means no lift yet.
        bool near = lastTapTime_ >= 0 && now - lastTapTime_ < 0.35 &&
                    std::hypot(location.x - lastTapPoint_.x, location.y - lastTapPoint_.y) < 20;
        tapCount_ = near ? tapCount_ + 1 : 1;
        t.tapCount = tapCount_;
        // Recognisers of the hit view and its ancestors; a control keeps single taps to itself.
        bool onControl = dynamic_cast<Control*>(hit.get()) != nullptr;
        for (View* v = hit.get(); v; v = v->superview().get()) {
            for (auto& r : v->gestureRecognizers()) {
                if (!r->isEnabled()) continue;
                // Recognisers on the control itself are exempt, and so are ancestors' taps that
                // need more than one tap.
                if (onControl && v != hit.get()) {
                    auto* tap = dynamic_cast<TapGestureRecognizer*>(r.get());
                    if (tap && tap->numberOfTapsRequired == 1) continue;
                }
                if (auto d = r->delegate_.lock();
                    d && d->respondsTo(GestureRecognizerDelegate::Op::shouldReceiveTouch) &&
                    !d->shouldReceiveTouch(*r, t))
                    continue;
                active.recognizers.push_back(r);
            }
        }
        // Stored before anyone is told, so that if a handler removes the view, viewWillLeave finds
        // the touch and cancels it.
        touches_[identifier] = active;
        std::vector<Touch> list{t};
        for (auto& r : active.recognizers)
            r->touchesBegan(list);
        hit->touchesBegan(list);
        return;
    }
    auto it = touches_.find(identifier);
    // Nothing began under this identifier, or the touch was dropped when its view left, so the
    // rest of it is ignored.
    if (it == touches_.end()) return;
    // A copy: actions may change the tree and drop the touch from the table.
    ActiveTouch active = it->second;
    // Has to be saved before the new location overwrites it.
    active.touch.previousWindowLocation = active.touch.windowLocation;
    active.touch.windowLocation = location;
    active.touch.phase = phase;
    active.touch.timestamp = now;
    std::vector<Touch> list{active.touch};
    auto recognizers = active.recognizers;
    // A continuous gesture in progress holds the touch: one that began on its own clock (a long
    // press while the finger rested) shuts out the others before they see the move.
    failLosers(recognizers);
    for (auto& r : recognizers) {
        if (r->isFinished() && r->state() != GestureState::possible) continue;
        switch (phase) {
        case TouchPhase::moved:
        case TouchPhase::stationary:
            r->touchesMoved(list);
            break;
        case TouchPhase::ended:
            r->touchesEnded(list);
            break;
        case TouchPhase::cancelled:
            r->touchesCancelled(list);
            break;
        case TouchPhase::began:
            break;
        }
    }
    // Run again because a gesture may have begun in this very event, and the others must fail
    // before the next one.
    failLosers(recognizers);
    bool cancelView = false;
    for (auto& r : recognizers)
        if (r->hasRecognized() && r->cancelsTouchesInView()) cancelView = true;
    auto view = active.touch.view.lock();
    // Once cancelled, the view hears no more of this touch, even if it goes on for the
    // recognisers.
    if (view && !active.viewCancelled) {
        if (cancelView) {
            active.viewCancelled = true;
            auto cancelled = list;
            // The view gets its own copy marked cancelled; the recognisers' list keeps the real
            // phase.
            cancelled.front().phase = TouchPhase::cancelled;
            view->touchesCancelled(cancelled);
        } else if (phase == TouchPhase::moved || phase == TouchPhase::stationary) {
            view->touchesMoved(list);
        } else if (phase == TouchPhase::ended) {
            view->touchesEnded(list);
        } else if (phase == TouchPhase::cancelled) {
            view->touchesCancelled(list);
        }
    }
    if (phase != TouchPhase::ended && phase != TouchPhase::cancelled) {
        // Written back only if the entry is still there; adding it again would revive a touch that
        // a handler's tree change had dropped.
        if (auto again = touches_.find(identifier); again != touches_.end()) again->second = active;
    } else {
        // A cancelled touch is no lift, so it does not count towards a double tap.
        if (phase == TouchPhase::ended) {
            lastTapTime_ = now;
            lastTapPoint_ = location;
        }
        touches_.erase(identifier);
        for (auto& r : recognizers) {
            // Long presses wait for their timer no more; taps may wait for a second tap.
            if (r->state() == GestureState::possible && dynamic_cast<TapGestureRecognizer*>(r.get())) {
                r->reset();
                continue;
            }
            r->reset();
        }
    }
}

// Searches from the hit view outwards, and the first style found wins. In each view its content is
// asked before its interactions, with the location in that view's own coordinates.
std::optional<PointerStyle> Window::pointerStyleAt(Point location) {
    layoutIfNeeded();
    // An open menu takes the system pointer.
    if (auto menu = menuLayout(); menu && menu->frame.contains(location)) return std::nullopt;
    for (auto view = hitTest(location); view; view = view->superview()) {
        if (auto style = view->contentPointerStyle(view->convertPointFrom(location, nullptr))) return style;
        for (const auto& interaction : view->interactions())
            if (auto* pointer = dynamic_cast<PointerInteraction*>(interaction.get()))
                if (auto style = pointer->style()) return style;
    }
    return std::nullopt;
}

void Window::pointerMoved(std::optional<Point> location) {
    layoutIfNeeded();
    std::shared_ptr<View> over;
    // Over an open menu, nothing below it is under the pointer.
    auto menu = menuLayout();
    if (location && !(menu && menu->frame.contains(*location))) over = hitTest(*location);
    auto before = hovered_.lock();
    // The view being left is told before the new one is entered. Moving within one view only sends
    // it the new location.
    if (before && before != over) before->pointerHovered(std::nullopt);
    // Without a location, or over a menu, this is empty, so the next move does not report leaving
    // the same view twice.
    hovered_ = over;
    if (over) over->pointerHovered(over->convertPointFrom(*location, nullptr));
}

bool Window::scrollWheel(Point location, Point delta) {
    layoutIfNeeded();
    // An open menu lies over what would scroll.
    if (auto menu = menuLayout(); menu && menu->frame.contains(location)) return false;
    // The larger component chooses the axis, and a tie counts as vertical: a delta of 3 across and
    // -10 down scrolls vertically.
    const bool across = std::abs(delta.x) > std::abs(delta.y);
    for (auto view = hitTest(location); view; view = view->superview()) {
        auto* scroll = dynamic_cast<ScrollView*>(view.get());
        if (!scroll || !scroll->isScrollEnabled()) continue;
        const Point min = scroll->minimumContentOffset(), max = scroll->maximumContentOffset();
        // The innermost scroll view with any range on that axis takes the wheel, even when it is
        // already at its end. One without range passes it on to its ancestors.
        if (across ? max.x > min.x : max.y > min.y) {
            scroll->scrollByWheel(delta);
            return true;
        }
    }
    return false;
}

// Takes the same route as a finger, menus included. Both calls need the same identifier, or the
// lift would find no touch to end.
void Window::tap(Point location) {
    sendTouch(TouchPhase::began, location, 99);
    sendTouch(TouchPhase::ended, location, 99);
}

bool Window::drop(const DropSession& session) {
    layoutIfNeeded();
    // The innermost target is offered the drop first, and one that declines leaves it to those
    // further out.
    for (auto view = hitTest(session.location); view; view = view->superview())
        for (const auto& interaction : view->interactions())
            if (auto* target = dynamic_cast<DropInteraction*>(interaction.get()))
                if (target->drop(session)) return true;
    return false;
}

// True means that a tap was sent to the middle of the match, not that the match handled it: the
// tap goes through hit testing like any other.
bool Window::tapAccessibilityIdentifier(const std::string& identifier) {
    layoutIfNeeded();
    // An open menu lies on top: its rows answer to their actions' identifiers.
    if (auto menu = menuLayout())
        for (const auto& row : menu->rows)
            if (row.action && !identifier.empty() && row.action->identifier == identifier) {
                tap(row.frame.center());
                return true;
            }
    // The topmost visible view with the identifier.
    std::shared_ptr<View> found;
    std::function<void(View&)> find = [&](View& v) {
        // Hiding a view hides its subtree, so the search does not go below it.
        if (v.isHidden() || v.alpha() < 0.01) return;
        // Later matches replace earlier ones, which leaves the one drawn last, on top of the
        // others.
        if (v.accessibilityIdentifier() == identifier) found = v.selfView();
        for (auto& s : v.subviews())
            find(*s);
    };
    find(*this);
    if (!found) return false;
    Point centre = found->convertPointTo(Point{found->bounds().midX(), found->bounds().midY()}, nullptr);
    tap(centre);
    return true;
}

// Menus --------------------------------------------------------------------------------------------------

void Window::presentMenu(Menu menu, std::weak_ptr<View> source, std::optional<Rect> sourceRect) {
    // Without a source, from the middle of the window.
    Rect anchor{bounds().midX(), bounds().midY(), 0, 0};
    // sourceRect is in the source view's coordinates; without one the view's whole bounds are the
    // anchor.
    if (auto view = source.lock()) anchor = view->convertRectTo(sourceRect.value_or(view->bounds()), nullptr);
    presentMenuAt(std::move(menu), std::move(source), anchor);
}

// The anchor is in this window's coordinates. An embedded window passes the menu to the window
// around it, which may pass it on in turn. An anchor at 10, 20 in a place whose frame starts at
// 100, 50 lies at 110, 70 in the host view, and is then converted to the outer window.
void Window::presentMenuAt(Menu menu, std::weak_ptr<View> source, Rect anchor) {
    if (embedding_) {
        auto place = embedding_();
        Window* outer = place && place->host ? place->host->window() : nullptr;
        if (outer && outer != this) {
            Rect inHost{anchor.minX() + place->frame.minX(), anchor.minY() + place->frame.minY(),
                        anchor.width(), anchor.height()};
            outer->presentMenuAt(std::move(menu), std::move(source),
                                 place->host->convertRectTo(inHost, nullptr));
            return;
        }
    }
    menu_ = std::move(menu);
    menuSource_ = std::move(source);
    menuAnchor_ = anchor;
    // A touch or highlight left from a replaced menu would refer to rows of the old one.
    menuTouch_.reset();
    menuHighlight_.reset();
    markDisplayChanged();
}

// Computed afresh on each call, so it follows changes of bounds and insets without being
// invalidated.
std::optional<MenuLayout> Window::menuLayout() const {
    if (!menu_) return std::nullopt;
    Rect area = bounds().inset(safeInsets_).insetBy(MenuLayout::margin, MenuLayout::margin);
    return MenuLayout::make(*menu_, menuAnchor_, area);
}

// The menu takes the look of the view it came from, or the window's once that view is gone.
UserInterfaceStyle Window::menuInterfaceStyle() const {
    auto source = menuSource_.lock();
    return (source ? source->traitCollection() : traitCollection()).userInterfaceStyle;
}

// Returns true when the menu has used up the event. An open menu claims each new touch, but later
// phases only for the finger it is tracking, so touches that began before it opened still reach
// their views.
bool Window::sendMenuTouch(TouchPhase phase, Point location, int identifier) {
    if (phase == TouchPhase::began ? !menu_ : menuTouch_ != identifier) return false;
    auto layout = menuLayout();
    if (phase == TouchPhase::began) {
        // Leaves no entry under this identifier. When the touch closes the menu, its later phases
        // then find nothing in touches_ and reach no view.
        touches_.erase(identifier);
        if (!layout->frame.contains(location)) {
            // Outside the menu: it closes, and the views below never see the touch.
            dismissMenu();
            return true;
        }
        menuTouch_ = identifier;
    }
    const MenuLayout::Row* row = layout ? layout->rowAt(location) : nullptr;
    // A disabled row acts like empty space: it shows no highlight and cannot be picked.
    if (row && !row->isEnabled()) row = nullptr;
    if (phase == TouchPhase::ended || phase == TouchPhase::cancelled) {
        menuTouch_.reset();
        menuHighlight_.reset();
        markDisplayChanged();
        // A lift on an enabled row picks it; a lift elsewhere in the menu leaves it open.
        if (phase == TouchPhase::ended && row) {
            // Copied because dismissing destroys the menu. The menu closes before the handler
            // runs, so a handler that presents another menu does not have it closed again.
            Action picked = *row->action;
            dismissMenu();
            if (picked.handler) picked.handler(picked);
        }
        return true;
    }
    std::optional<std::size_t> highlight;
    // The row's distance from the start of the array is its index, so the third row gives 2.
    if (row) highlight = static_cast<std::size_t>(row - layout->rows.data());
    // Moving within one row changes nothing and causes no redraw.
    if (highlight != menuHighlight_) {
        menuHighlight_ = highlight;
        markDisplayChanged();
    }
    return true;
}

// Picks an action by title without a touch. An unknown or disabled one returns false and leaves
// the menu open.
bool Window::performMenuAction(const std::string& title) {
    if (!menu_) return false;
    const Action* a = menu_->findAction(title);
    if (!a || (a->attributes & Action::disabled)) return false;
    Action copy = *a;
    dismissMenu();
    if (copy.handler) copy.handler(copy);
    return true;
}

// Touch and highlight are cleared together with the menu, since both mean nothing without it.
void Window::dismissMenu() {
    menu_.reset();
    menuSource_.reset();
    menuTouch_.reset();
    menuHighlight_.reset();
    markDisplayChanged();
}

// Lists what can be read on screen: visible elements with text, cut to the part that shows,
// followed by the actions of an open menu.
std::vector<Window::AccessibleElement> Window::accessibleElements() {
    layoutIfNeeded();
    std::vector<AccessibleElement> items;
    const auto menu = menuLayout();
    Rect visible = bounds();
    std::function<void(View&, Rect)> walk = [&](View& v, Rect clip) {
        // Shown when it will be, or still is while it fades.
        if (v.isHidden() || std::max(v.alpha(), v.presentationAlpha()) < 0.01) return;
        Rect f = v.convertRectTo(v.bounds(), nullptr);
        // clip is passed by value, so the narrower area applies to this branch and not to its
        // siblings.
        if (v.clipsToBounds()) clip = clip.intersection(f);
        if (v.isAccessibilityElement() && f.intersects(clip)) {
            std::string text = v.accessibilityText();
            if (!text.empty()) {
                const Rect shown = f.intersection(clip);
                auto hit = hitTest(shown.center());
                // The centre of the visible part is hit tested. A hit on the element, inside it or
                // on one of its ancestors counts as reaching it; an unrelated view or the menu
                // over that point does not.
                const bool reached =
                    hit && (hit.get() == &v || hit->isDescendant(&v) || v.isDescendant(hit.get())) &&
                    !(menu && menu->frame.contains(shown.center()));
                items.push_back({text, shown, !reached});
            }
        }
        for (auto& s : v.subviews())
            walk(*s, clip);
    };
    walk(*this, visible);
    std::stable_sort(items.begin(), items.end(), [](const AccessibleElement& a, const AccessibleElement& b) {
        if (std::abs(a.frame.minY() - b.frame.minY()) > 4) return a.frame.minY() < b.frame.minY();
        return a.frame.minX() < b.frame.minX();
    });
    if (auto layout = menu) {
        // Added after the sort, so menu entries keep their menu order and come last. The recursion
        // includes the actions of nested menus.
        std::function<void(const Menu&)> add = [&](const Menu& m) {
            for (auto& e : m.children) {
                if (e.action && !(e.action->attributes & Action::hidden)) {
                    // An action without a row of its own, as in a nested menu not laid out, gets
                    // the frame of the whole menu.
                    Rect frame = layout->frame;
                    for (const auto& row : layout->rows)
                        if (row.action && row.action->title == e.action->title) frame = row.frame;
                    items.push_back({e.action->title, frame});
                }
                if (e.menu) add(*e.menu);
            }
        };
        add(*menu_);
    }
    return items;
}

std::vector<std::string> Window::accessibleTexts() {
    std::vector<std::string> out;
    // The list is a temporary that lives as long as the loop, so its texts can be moved out
    // instead of copied.
    for (auto& element : accessibleElements())
        out.push_back(std::move(element.text));
    return out;
}

} // namespace ui
