/*
 * Keeps a stack of child controllers, shows the last one's view beneath a bar built from its
 * navigation item, and slides between the old and the new top. Push, pop and replacement change
 * the stack first and then call transition(), which rebuilds the bar from the new stack and runs a
 * callback to finish the parent and child bookkeeping. Until the view is loaded only the stack and
 * the parent links change; viewDidLoad() then puts the current top view in place.
 */
#include "platform/ui/NavigationController.hpp"

#include <algorithm>

#include "platform/ui/Animation.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/Window.hpp"

namespace ui {

// The root is only stored here; it becomes a child in viewDidLoad().
NavigationController::NavigationController(std::shared_ptr<ViewController> root) {
    if (root) stack_.push_back(root);
}

void NavigationController::loadView() {
    auto size = device::windowSize();
    auto root = make<View>(Rect{0, 0, size.width, size.height});
    root->setBackgroundColor(Color{1, 1, 1, 1});
    content_ = make<View>(root->bounds());
    content_->setAutoresizingMask(flexibleWidth | flexibleHeight);
    // Added before the bar, so the controllers' views stay beneath it. The content takes the full
    // height, and layoutTop() hands the bar's height to the children as a safe area inset instead.
    root->addSubview(content_);
    bar_ = make<View>(Rect{0, 0, size.width, navigationBarHeight});
    bar_->setBackgroundColor(Color{0.97, 0.97, 0.97, 0.94});
    bar_->setAccessibilityIdentifier("NavigationBar");
    root->addSubview(bar_);
    setView(root);
}

void NavigationController::viewDidLoad() {
    // Children added before the view loaded become children now.
    auto stack = stack_;
    // Walks a copy, so the loop holds even if a callback changes the stack. Controllers pushed
    // before loading already have this parent and are skipped.
    for (auto& vc : stack) {
        if (vc->parent().get() != this) {
            addChild(vc);
            vc->didMoveToParent(this);
        }
    }
    if (auto top = topViewController()) {
        auto v = top->view();
        v->setFrame(content_->bounds());
        v->setAutoresizingMask(flexibleWidth | flexibleHeight);
        content_->addSubview(v);
    }
    updateBar();
}

void NavigationController::viewDidLayoutSubviews() {
    layoutTop();
}

void NavigationController::layoutTop() {
    if (!bar_) return;
    Window* w = view()->window();
    double top = w ? w->windowSafeAreaInsets().top : 0;
    // The bar sits below the status bar when the navigation controller fills the window's top.
    Rect inWindow = view()->convertRectTo(view()->bounds(), nullptr);
    // With a window inset of 50, a controller at the window's top gets a bar 94 high whose items
    // start at 50. One placed at 20 keeps 30 of the inset, and one at 60 keeps none.
    if (inWindow.minY() > top)
        top = 0;
    else
        top -= inWindow.minY();
    bar_->setFrame(Rect{0, 0, view()->bounds().width(), top + navigationBarHeight});
    bar_->setHidden(barHidden_);
    content_->setFrame(view()->bounds());
    for (auto& sub : bar_->subviews()) {
        if (sub->accessibilityIdentifier() == "NavigationTitle")
            sub->setFrame(Rect{80, top, bar_->bounds().width() - 160, navigationBarHeight});
    }
    // Left items run inwards from the left edge and right items from the right edge, so the first
    // right item is the outermost. In a bar 320 wide, two right buttons of 40 lie at 272 and 224.
    double left = 8, right = bar_->bounds().width() - 8;
    for (auto& sub : bar_->subviews()) {
        if (sub->accessibilityIdentifier() == "NavigationTitle") continue;
        Size s = sub->intrinsicContentSize();
        double w = std::max(30.0, s.width);
        if (sub->tag() == 1) {
            sub->setFrame(Rect{left, top, w, navigationBarHeight});
            left += w + 8;
        } else {
            right -= w;
            sub->setFrame(Rect{right, top, w, navigationBarHeight});
            right -= 8;
        }
    }
    // Given to the whole stack, so a covered controller already has the right inset when a pop
    // uncovers it.
    EdgeInsets extra{barHidden_ ? 0 : navigationBarHeight, 0, 0, 0};
    for (auto& vc : stack_)
        vc->setAdditionalSafeAreaInsets(extra);
}

void NavigationController::updateBar() {
    if (!bar_) return;
    // A copy, since removing a view changes the bar's own list during the walk.
    auto subs = bar_->subviews();
    for (auto& s : subs)
        s->removeFromSuperview();
    auto top = topViewController();
    if (!top) return;
    auto title = make<Label>();
    title->setText(top->navigationItem().title.empty() ? top->title() : top->navigationItem().title);
    title->setFont(graphics::Font::systemFont(17, graphics::FontWeight::semibold));
    title->setTextAlignment(TextAlignment::center);
    title->setAccessibilityIdentifier("NavigationTitle");
    bar_->addSubview(title);
    auto addItem = [&](const BarButtonItem& item, bool leftSide) {
        auto b = make<Button>(Button::Type::system);
        if (!item.title.empty()) b->setTitle(item.title, stateNormal);
        if (item.image) b->setImage(item.image, stateNormal);
        b->setAccessibilityIdentifier(item.accessibilityIdentifier);
        // layoutTop() reads this tag to tell left items from right ones.
        b->setTag(leftSide ? 1 : 2);
        // Copied for the button to keep, because the item may be a temporary, as it is for the
        // back button.
        auto action = item.action;
        b->addTarget(
            [action](Control&) {
                if (action) action();
            },
            touchUpInside);
        bar_->addSubview(b);
    };
    // A back button needs a controller to go back to, and the top controller's own left items
    // replace it. Its text is the previous controller's back title, else that controller's title,
    // else "Back".
    if (stack_.size() > 1 && !top->navigationItem().hidesBackButton &&
        top->navigationItem().leftBarButtonItems.empty()) {
        const auto& previous = stack_[stack_.size() - 2];
        std::string back = previous->navigationItem().backButtonTitle.empty()
                               ? (previous->title().empty() ? "Back" : previous->title())
                               : previous->navigationItem().backButtonTitle;
        // Weak, because this controller owns the bar and through it the button; a strong reference
        // would form a cycle.
        std::weak_ptr<ViewController> weak = selfController();
        addItem(BarButtonItem{back, graphics::Image::systemImage("chevron.left"),
                              [weak] {
                                  if (auto self = std::static_pointer_cast<NavigationController>(weak.lock()))
                                      self->popViewController(true);
                              },
                              "BackButton"},
                true);
    }
    for (auto& item : top->navigationItem().leftBarButtonItems)
        addItem(item, true);
    for (auto& item : top->navigationItem().rightBarButtonItems)
        addItem(item, false);
    layoutTop();
}

std::shared_ptr<ViewController> NavigationController::visibleViewController() const {
    if (auto p = presentedViewController()) return p;
    return topViewController();
}

// The change is applied at once, whatever the animation argument says. Before the view is loaded
// only the flag is stored.
void NavigationController::setNavigationBarHidden(bool hidden, bool) {
    barHidden_ = hidden;
    if (bar_) layoutTop();
}

// Passes one half of an appearance pair to the top controller alone; the covered ones are not on
// show and hear nothing.
void NavigationController::forwardAppearance(bool appearing, bool animated, bool begin) {
    if (auto top = topViewController()) {
        if (begin)
            top->beginAppearanceTransition(appearing, animated);
        else
            top->endAppearanceTransition();
    }
}

// Swaps the shown view; the stack must already be in its new state, because updateBar() reads it.
// Without a loaded view only the callback runs. With a view that is not on show the views are
// swapped at once, without appearance calls. Otherwise begin and end appearance calls bracket the
// change, animated or not.
void NavigationController::transition(std::shared_ptr<ViewController> from,
                                      std::shared_ptr<ViewController> to, bool push, bool animated,
                                      std::function<void()> done) {
    if (!isViewLoaded()) {
        if (done) done();
        return;
    }
    bool visible = appearance() == Appearance::appeared || appearance() == Appearance::appearing;
    auto toView = to->view();
    if (!visible) {
        if (from && from->viewIfLoaded()) from->viewIfLoaded()->removeFromSuperview();
        toView->setFrame(content_->bounds());
        content_->addSubview(toView);
        updateBar();
        if (done) done();
        return;
    }
    if (from) from->beginAppearanceTransition(false, animated);
    to->beginAppearanceTransition(true, animated);
    Rect b = content_->bounds();
    toView->setFrame(b);
    toView->setAutoresizingMask(flexibleWidth | flexibleHeight);
    // A pushed view goes on top and slides over the old one; a popped-to view goes below, so the
    // leaving view uncovers it.
    if (push || !from)
        content_->addSubview(toView);
    else if (auto fv = from->viewIfLoaded())
        content_->insertSubviewBelow(toView, fv.get());
    else
        content_->addSubview(toView);
    updateBar();
    // Pending layout is settled here, ahead of the slide and outside its animation block.
    if (Window* w = view()->window()) w->layoutIfNeeded();
    // Holds both controllers strongly, since a popped one is no longer in the stack. The old
    // view's transform is reset, so that it is not still shifted when it is shown again.
    auto finish = [from, to, done](bool) {
        if (from && from->viewIfLoaded()) {
            from->viewIfLoaded()->removeFromSuperview();
            from->viewIfLoaded()->setTransform(AffineTransform{});
        }
        if (from) from->endAppearanceTransition();
        to->endAppearanceTransition();
        if (done) done();
    };
    if (!animated) {
        finish(true);
        return;
    }
    auto fromView = from ? from->viewIfLoaded() : nullptr;
    double width = b.width();
    // Sets the starting place without animating it. At a width of 390, a push brings the new view
    // from 390 to 0 while the old one goes to -130; a pop brings the new view from -130 to 0 while
    // the old one leaves to 390.
    View::performWithoutAnimation(
        [&] { toView->setTransform(AffineTransform::translation(push ? width : -width / 3, 0)); });
    View::animate(
        0.35, 0, curveEaseInOut,
        [&] {
            toView->setTransform(AffineTransform{});
            if (fromView) fromView->setTransform(AffineTransform::translation(push ? -width / 3 : width, 0));
        },
        finish);
}

void NavigationController::pushViewController(std::shared_ptr<ViewController> controller, bool animated) {
    // Null and a controller already in the stack are ignored, so no controller is pushed twice.
    if (!controller || std::find(stack_.begin(), stack_.end(), controller) != stack_.end()) return;
    auto from = topViewController();
    addChild(controller);
    stack_.push_back(controller);
    std::weak_ptr<ViewController> weakSelf = selfController();
    std::weak_ptr<ViewController> weakChild = controller;
    transition(from, controller, true, animated, [weakSelf, weakChild] {
        auto self = weakSelf.lock();
        auto child = weakChild.lock();
        if (self && child) child->didMoveToParent(self.get());
    });
}

// The root is never popped: with one controller or none this returns null. The popped controller
// stays a child until the transition is done, and the callback keeps it alive until then.
std::shared_ptr<ViewController> NavigationController::popViewController(bool animated) {
    if (stack_.size() <= 1) return nullptr;
    auto from = stack_.back();
    from->willMoveToParent(nullptr);
    stack_.pop_back();
    auto to = stack_.back();
    transition(from, to, false, animated, [from] { from->removeFromParent(); });
    return from;
}

std::vector<std::shared_ptr<ViewController>> NavigationController::popToRootViewController(bool animated) {
    std::vector<std::shared_ptr<ViewController>> popped;
    if (stack_.size() <= 1) return popped;
    // The ones between go quietly; the top one pops with the transition.
    while (stack_.size() > 2) {
        // From A, B, C, D this drops B and then C, and the pop below slides D away to show A; the
        // result is B, C, D.
        auto vc = stack_[1];
        stack_.erase(stack_.begin() + 1);
        vc->willMoveToParent(nullptr);
        vc->removeFromParent();
        popped.push_back(vc);
    }
    if (auto top = popViewController(animated)) popped.push_back(top);
    return popped;
}

void NavigationController::setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers,
                                              bool animated) {
    auto from = topViewController();
    // The old top is left out here even when it goes, because its view still takes part in the
    // transition; the callback below removes it.
    for (auto& vc : stack_) {
        if (std::find(controllers.begin(), controllers.end(), vc) == controllers.end() && vc != from) {
            vc->willMoveToParent(nullptr);
            vc->removeFromParent();
        }
    }
    stack_ = controllers;
    for (auto& vc : stack_) {
        if (vc->parent().get() != this) {
            addChild(vc);
            vc->didMoveToParent(this);
        }
    }
    auto to = topViewController();
    // The same top needs no change of views, but the controllers beneath it may have changed, and
    // with them the back button.
    if (to == from) {
        updateBar();
        return;
    }
    // Decided now, because the stack may have changed again by the time the callback runs. The
    // change always slides like a push.
    bool fromStays = std::find(stack_.begin(), stack_.end(), from) != stack_.end();
    transition(from, to, true, animated, [from, fromStays] {
        if (from && !fromStays) {
            from->willMoveToParent(nullptr);
            from->removeFromParent();
        }
    });
}

} // namespace ui
