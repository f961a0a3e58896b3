/*
 * Implements the view tree: geometry, hierarchy edits, coordinate conversion, hit testing and
 * trait lookup. A superview owns its subviews through shared pointers; the link up is weak, and
 * the raw window pointer is pushed down the subtree on insert and removal. Geometry setters report
 * what the layout must read again, record old and new values while an animation block is open,
 * then store the final value at once and mark the display. The presentation getters give the value
 * on screen meanwhile. A view must already be owned by a shared_ptr when it receives a subview,
 * because weakSelf needs it.
 */
#include "platform/ui/View.hpp"

#include <algorithm>
#include <cmath>

#include "platform/ui/Animation.hpp"
#include "platform/ui/GestureRecognizer.hpp"
#include "platform/ui/LayoutChanges.hpp"
#include "platform/ui/LayoutSystem.hpp"
#include "platform/ui/ViewController.hpp"
#include "platform/ui/Window.hpp"

namespace ui {
namespace {

// These helpers pack each property into number slots for the animation code, with zeros in the
// spare ones. The presentation getters further down unpack them by index, so both sides must keep
// the same order.
animation::Values pointValues(Point p) {
    return {p.x, p.y, 0, 0, 0, 0};
}
animation::Values rectValues(const Rect& r) {
    return {r.origin.x, r.origin.y, r.size.width, r.size.height, 0, 0};
}
animation::Values transformValues(const AffineTransform& t) {
    return {t.a, t.b, t.c, t.d, t.tx, t.ty};
}
animation::Values colorValues(const std::optional<Color>& c) {
    // No colour counts as transparent black, so a fade to or from none has numbers to interpolate.
    Color v = c.value_or(Color{0, 0, 0, 0});
    return {v.red, v.green, v.blue, v.alpha, 0, 0};
}

} // namespace

View::View() : layer_(std::make_shared<Layer>()) {
    // The hook captures a raw this, while the layer can outlive the view through layerPointer().
    // The destructor therefore clears it.
    layer_->setRemoveAllHook([this] { animation::removeAll(this); });
}

View::View(Rect frame) : View() {
    // The fields are set directly, so nothing is reported or recorded. A frame of (10, 20, 100,
    // 40) gives bounds (0, 0, 100, 40) and centre (60, 40).
    bounds_ = Rect{0, 0, frame.size.width, frame.size.height};
    center_ = Point{frame.origin.x + frame.size.width / 2, frame.origin.y + frame.size.height / 2};
}

View::~View() {
    layer_->setRemoveAllHook(nullptr);
    // Subviews held elsewhere live on, so they are detached here; nothing would clear their raw
    // window pointer later.
    for (auto& sub : subviews_) {
        sub->superview_.reset();
        sub->setWindowRecursively(nullptr);
    }
}

Rect View::frame() const {
    // The rectangle is laid around the origin because the transform acts about the centre. With
    // bounds 100 by 40, centre (60, 40) and a scale of 2, it grows to (-100, -40, 200, 80) and the
    // frame is (-40, 0, 200, 80).
    Rect local{-bounds_.size.width / 2, -bounds_.size.height / 2, bounds_.size.width, bounds_.size.height};
    Rect r = transform_.isIdentity() ? local : transform_.apply(local);
    return r.offsetBy(center_.x, center_.y);
}

void View::setFrame(Rect frame) {
    placeFrame(frame, true);
}

void View::placeFrame(Rect frame, bool byHand) {
    if (!transform_.isIdentity()) {
        // With a transform the frame is undefined; keep the bounds size, move the centre.
        moveCenter(frame.center(), byHand);
        return;
    }
    moveCenter(Point{frame.origin.x + frame.size.width / 2, frame.origin.y + frame.size.height / 2}, byHand);
    // The bounds' origin is kept, so a new frame does not lose the scroll position.
    resizeBounds(Rect{bounds_.origin, frame.size}, byHand);
}

void View::setBounds(Rect bounds) {
    resizeBounds(bounds, true);
}

void View::resizeBounds(Rect bounds, bool byHand) {
    if (bounds == bounds_) return;
    // A frame set by hand is one the solver reads (views it does not place) or overrides; moving
    // the bounds' origin (scrolling) moves every subview's place in the solver.
    if (byHand && bounds.origin != bounds_.origin)
        LayoutChanges::planChanged();
    else if (byHand)
        LayoutChanges::viewChanged(*this, LayoutChanges::Kind::frame);
    // The start value is the one on screen, not the stored one, so a change made in the middle of
    // an animation continues from where the view appears to be.
    if (animation::recording())
        animation::record(this, AnimatedProperty::bounds, rectValues(presentationBounds()),
                          rectValues(bounds));
    Size old = bounds_.size;
    bounds_ = bounds;
    // Moving only the origin skips this block. A new size is reported even when the solver set it,
    // and the subviews' autoresizing gets the size from before the change.
    if (old != bounds.size) {
        LayoutChanges::sizeChanged();
        setNeedsLayout();
        applyAutoresizing(old);
    }
    markDisplayChanged();
}

void View::setCenter(Point c) {
    moveCenter(c, true);
}

void View::moveCenter(Point c, bool byHand) {
    // Placing a view where it already is ends here, with no report, recording or redraw.
    if (c == center_) return;
    if (byHand) LayoutChanges::viewChanged(*this, LayoutChanges::Kind::frame);
    if (animation::recording())
        animation::record(this, AnimatedProperty::center, pointValues(presentationCenter()), pointValues(c));
    center_ = c;
    markDisplayChanged();
}

void View::setTransform(AffineTransform t) {
    // The frame is derived from the transform, so this is reported as a frame change.
    LayoutChanges::viewChanged(*this, LayoutChanges::Kind::frame);
    if (animation::recording())
        animation::record(this, AnimatedProperty::transform, transformValues(presentationTransform()),
                          transformValues(t));
    transform_ = t;
    markDisplayChanged();
}

void View::setAlpha(double a) {
    if (animation::recording()) animation::record(this, AnimatedProperty::alpha, {presentationAlpha()}, {a});
    alpha_ = a;
    markDisplayChanged();
}

void View::setHidden(bool hidden) {
    if (hidden_ == hidden) return;
    hidden_ = hidden;
    LayoutChanges::planChanged(); // a hidden stack places nothing
    markDisplayChanged();
    // A stack's size follows which of its views show.
    if (auto s = superview()) {
        if (s->placesSubviewsItself())
            s->invalidateIntrinsicContentSize();
        else
            s->setNeedsLayout();
    }
}

void View::setBackgroundColor(std::optional<Color> color) {
    if (animation::recording())
        animation::record(this, AnimatedProperty::backgroundColor, colorValues(presentationBackgroundColor()),
                          colorValues(color));
    background_ = color;
    markDisplayChanged();
}

Color View::tintColor() const {
    for (const View* v = this; v; v = v->superview_.lock().get())
        if (v->tint_) return *v->tint_;
    return Color{0, 122.0 / 255, 1, 1};
}

void View::setTintColor(std::optional<Color> color) {
    tint_ = color;
    // The walk stops at subviews with a tint of their own, since what they inherit does not matter
    // to them. This view is told in any case.
    std::function<void(View&)> tell = [&](View& v) {
        v.tintColorDidChange();
        for (auto& s : v.subviews_)
            if (!s->tint_) tell(*s);
    };
    tell(*this);
    markDisplayChanged();
}

void View::setMaskView(std::shared_ptr<View> mask) {
    mask_ = std::move(mask);
    markDisplayChanged();
}

void View::setContentMode(ContentMode mode) {
    contentMode_ = mode;
    markDisplayChanged();
}

void View::setOverrideUserInterfaceStyle(UserInterfaceStyle s) {
    // Read before the assignment, because traitCollection() looks at overrideStyle_. An override
    // equal to the inherited style, such as dark inside a dark window, then notifies nobody.
    TraitCollection before = traitCollection();
    overrideStyle_ = s;
    if (before != traitCollection()) notifyTraitChange(before);
}

// Hierarchy ---------------------------------------------------------------------------------

void View::addSubview(std::shared_ptr<View> view) {
    insertSubview(std::move(view), subviews_.size());
}

void View::insertSubview(std::shared_ptr<View> view, std::size_t index) {
    // isDescendant is true here when the new view is an ancestor of this one; inserting it would
    // close a cycle in the tree.
    if (!view || view.get() == this || isDescendant(view.get())) return;
    auto keep = view;
    if (view->superview().get() == this) {
        auto it = std::find(subviews_.begin(), subviews_.end(), view);
        std::size_t at = static_cast<std::size_t>(it - subviews_.begin());
        subviews_.erase(it);
        // The index counts the list with the view still in it. Moving A to 2 in A, B, C erases it,
        // lowers the index to 1 and gives B, A, C. A reorder like this calls none of the move
        // hooks.
        if (index > at) --index;
        subviews_.insert(subviews_.begin() + static_cast<std::ptrdiff_t>(std::min(index, subviews_.size())),
                         view);
        LayoutChanges::planChanged();
        markDisplayChanged();
        return;
    }
    view->willMoveToSuperview(this);
    // Leaving the old parent drops the constraints to the old surroundings and clears the window.
    // A view that had a parent also gets the hooks for that removal, with a null superview, before
    // those for the new one.
    view->removeFromSuperview();
    LayoutChanges::treeChanged();
    view->superview_ = weakSelf();
    view->layoutSystem_.reset(); // no longer the root of a layout
    subviews_.insert(subviews_.begin() + static_cast<std::ptrdiff_t>(std::min(index, subviews_.size())),
                     view);
    // The window is set before didMoveToSuperview, so that hook already sees it.
    if (view->window_ != window_) view->setWindowRecursively(window_);
    view->didMoveToSuperview();
    didAddSubview(view.get());
    view->setNeedsLayout();
    setNeedsLayout();
    markDisplayChanged();
}

void View::insertSubviewAbove(std::shared_ptr<View> view, const View* sibling) {
    auto it = std::find_if(subviews_.begin(), subviews_.end(), [&](auto& s) { return s.get() == sibling; });
    // An unknown sibling puts the view on top of all others.
    insertSubview(std::move(view), it == subviews_.end()
                                       ? subviews_.size()
                                       : static_cast<std::size_t>(it - subviews_.begin()) + 1);
}

void View::insertSubviewBelow(std::shared_ptr<View> view, const View* sibling) {
    auto it = std::find_if(subviews_.begin(), subviews_.end(), [&](auto& s) { return s.get() == sibling; });
    // An unknown sibling puts the view at the back. Taking the sibling's own index pushes the
    // sibling one place forward.
    insertSubview(std::move(view),
                  it == subviews_.end() ? 0 : static_cast<std::size_t>(it - subviews_.begin()));
}

void View::removeFromSuperview() {
    auto parent = superview();
    if (!parent) return;
    // The parent's list may hold the last reference; this one keeps the view alive through the
    // erase and the hooks after it.
    auto keep = selfView();
    LayoutChanges::treeChanged();
    parent->willRemoveSubview(this);
    willMoveToSuperview(nullptr);
    // Constraints that tie this subtree to the rest go with it.
    for (View* v = parent.get(); v; v = v->superview_.lock().get()) {
        // A constraint sits on the nearest common ancestor of its items, so those reaching out of
        // this subtree are found on the way up, and those wholly inside it stay. They are
        // collected first so that deactivating them cannot disturb the loop over constraints_.
        std::vector<std::shared_ptr<LayoutConstraint>> drop;
        for (auto& c : v->constraints_) {
            auto a = c->first_.owningView(), b = c->second_.owningView();
            bool inA = a && (a.get() == this || a->isDescendant(this));
            bool inB = b && (b.get() == this || b->isDescendant(this));
            if (inA || inB) drop.push_back(c);
        }
        for (auto& c : drop)
            c->setActive(false);
    }
    // The window is told while the view is still attached, since the window pointer and the
    // superview link are cleared below.
    if (Window* w = window_) w->viewWillLeave(this);
    auto& list = parent->subviews_;
    list.erase(std::remove(list.begin(), list.end(), keep), list.end());
    superview_.reset();
    // The superview link is already cut, so didMoveToWindow hooks run by this call see a detached
    // subtree.
    setWindowRecursively(nullptr);
    didMoveToSuperview();
    parent->setNeedsLayout();
    markDisplayChanged();
}

void View::bringSubviewToFront(const View* view) {
    auto it = std::find_if(subviews_.begin(), subviews_.end(), [&](auto& s) { return s.get() == view; });
    // The last subview is the front one. If it is there already, the layout plan stays valid.
    if (it == subviews_.end() || it + 1 == subviews_.end()) return;
    auto v = *it;
    subviews_.erase(it);
    subviews_.push_back(v);
    LayoutChanges::planChanged(); // the solver's rows follow the order of the tree
    markDisplayChanged();
}

void View::sendSubviewToBack(const View* view) {
    auto it = std::find_if(subviews_.begin(), subviews_.end(), [&](auto& s) { return s.get() == view; });
    // Index 0 is the back; an unknown view or one already there changes nothing.
    if (it == subviews_.end() || it == subviews_.begin()) return;
    auto v = *it;
    subviews_.erase(it);
    subviews_.insert(subviews_.begin(), v);
    LayoutChanges::planChanged();
    markDisplayChanged();
}

bool View::isDescendant(const View* of) const {
    // The walk starts at the view itself, so a view counts as its own descendant. A null argument
    // gives false.
    for (const View* v = this; v; v = v->superview_.lock().get())
        if (v == of) return true;
    return false;
}

std::shared_ptr<View> View::viewWithTag(int tag) {
    // The view itself is checked first, then its subviews depth first from back to front. Tags
    // start at 0, so a search for 0 usually ends right here.
    if (tag_ == tag) return selfView();
    for (auto& s : subviews_)
        if (auto v = s->viewWithTag(tag)) return v;
    return nullptr;
}

std::shared_ptr<View> View::viewWithAccessibilityIdentifier(const std::string& identifier) {
    if (accessibilityIdentifier_ == identifier) return selfView();
    // Searched from front to back, unlike viewWithTag: when two sibling branches share an
    // identifier, the one in front wins.
    for (auto it = subviews_.rbegin(); it != subviews_.rend(); ++it)
        if (auto v = (*it)->viewWithAccessibilityIdentifier(identifier)) return v;
    return nullptr;
}

Window* View::window() const {
    return window_;
}

void View::setWindowRecursively(Window* window) {
    // An equal window ends the walk for the whole subtree, which relies on subviews having the
    // same window as their superview.
    if (window_ == window) return;
    TraitCollection before = traitCollection();
    window_ = window;
    // Subviews go first, so didMoveToWindow reaches the deepest views before their ancestors.
    for (auto& s : subviews_)
        s->setWindowRecursively(window);
    didMoveToWindow();
    if (auto c = controller_.lock()) c->viewDidMoveToWindow(window != nullptr);
    // Only entering a window reports changed traits; leaving one does not.
    if (window && before != traitCollection()) {
        traitCollectionDidChange(before);
        // A presented screen's controller restyles too once it reaches a window of another look.
        if (auto c = controller_.lock();
            c && before.userInterfaceStyle != traitCollection().userInterfaceStyle)
            c->traitCollectionDidChange(before);
    }
}

// Coordinates ------------------------------------------------------------------------------------

namespace {
// Local point → superview point.
Point toSuper(const View& v, Point p) {
    // Measured from the middle of the bounds, as the transform expects. With bounds (0, 50, 100,
    // 200), centre (50, 100) and no transform, (10, 60) becomes (-40, -90) and then (10, 10):
    // scrolling by 50 moves content up by 50.
    Rect b = v.bounds();
    Point rel{p.x - b.origin.x - b.size.width / 2, p.y - b.origin.y - b.size.height / 2};
    Point t = v.transform().apply(rel);
    return {t.x + v.center().x, t.y + v.center().y};
}
Point fromSuper(const View& v, Point p) {
    // Undoes toSuper in reverse order, so the (10, 10) from there comes back as (10, 60).
    Point rel{p.x - v.center().x, p.y - v.center().y};
    Point t = v.transform().inverted().apply(rel);
    Rect b = v.bounds();
    return {t.x + b.origin.x + b.size.width / 2, t.y + b.origin.y + b.size.height / 2};
}
// To the top of the tree (the window's coordinates when in one).
Point toRoot(const View* v, Point p) {
    // The view without a superview is not converted, so the result is in its own coordinates. A
    // null view returns the point unchanged, which makes null mean root coordinates in the
    // conversions below.
    for (; v && v->superview(); v = v->superview().get())
        p = toSuper(*v, p);
    return p;
}
Point fromRoot(const View* v, Point p) {
    // The links lead only upwards, but the conversion must start at the outermost view, so the
    // path is collected and then walked backwards.
    std::vector<const View*> chain;
    for (; v && v->superview(); v = v->superview().get())
        chain.push_back(v);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        p = fromSuper(**it, p);
    return p;
}
} // namespace

Point View::convertPointTo(Point p, const View* to) const {
    // The way leads over the root, so both views must be in the same tree for the result to have a
    // meaning.
    return fromRoot(to, toRoot(this, p));
}
Point View::convertPointFrom(Point p, const View* from) const {
    return fromRoot(this, toRoot(from, p));
}

Rect View::convertRectTo(const Rect& r, const View* to) const {
    // All four corners are converted because a rotation can make any of them the outermost. The
    // result is the box around them: a 100 by 40 rectangle turned by 90 degrees comes out 40 by
    // 100.
    Point a = convertPointTo({r.minX(), r.minY()}, to), b = convertPointTo({r.maxX(), r.maxY()}, to);
    Point c = convertPointTo({r.maxX(), r.minY()}, to), d = convertPointTo({r.minX(), r.maxY()}, to);
    double x0 = std::min({a.x, b.x, c.x, d.x}), x1 = std::max({a.x, b.x, c.x, d.x});
    double y0 = std::min({a.y, b.y, c.y, d.y}), y1 = std::max({a.y, b.y, c.y, d.y});
    return Rect{x0, y0, x1 - x0, y1 - y0};
}

Rect View::convertRectFrom(const Rect& r, const View* from) const {
    if (from) return from->convertRectTo(r, this);
    Point a = convertPointFrom({r.minX(), r.minY()}, nullptr),
          b = convertPointFrom({r.maxX(), r.maxY()}, nullptr);
    // A half turn or a flip swaps the corners; min and abs keep the origin at the top left and the
    // size positive.
    return Rect{std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

// Hit testing ----------------------------------------------------------------------------------------

bool View::pointInside(Point p) const {
    return bounds_.contains(p);
}

std::shared_ptr<View> View::hitTest(Point p) {
    // Each of these conditions rules out the whole subtree. The stored alpha is tested, not the
    // one on screen, so a view fading to 0 stops taking touches as soon as the fade is set.
    if (hidden_ || !userInteraction_ || alpha_ < 0.01) return nullptr;
    // Subviews that stick out of these bounds are not reached there, unless a subclass widens
    // pointInside.
    if (!pointInside(p)) return nullptr;
    // The last subview is in front, so it is asked first.
    for (auto it = subviews_.rbegin(); it != subviews_.rend(); ++it) {
        auto& sub = *it;
        if (auto hit = sub->hitTest(fromSuper(*sub, p))) return hit;
    }
    return selfView();
}

void View::draw(graphics::GraphicsContext&, const Rect&) {}

void View::addGestureRecognizer(std::shared_ptr<GestureRecognizer> recognizer) {
    if (!recognizer) return;
    // A recognizer belongs to one view at a time. The parameter keeps it alive while the old
    // view's list lets go of it, and adding it to the same view again moves it to the end.
    if (auto old = recognizer->view()) old->removeGestureRecognizer(recognizer.get());
    recognizer->view_ = weakSelf();
    recognizers_.push_back(std::move(recognizer));
}

void View::removeGestureRecognizer(const GestureRecognizer* recognizer) {
    auto it = std::find_if(recognizers_.begin(), recognizers_.end(),
                           [&](auto& r) { return r.get() == recognizer; });
    if (it == recognizers_.end()) return;
    (*it)->view_.reset();
    recognizers_.erase(it);
}

void View::addInteraction(std::shared_ptr<Interaction> interaction) {
    interaction->view = weakSelf();
    interactions_.push_back(std::move(interaction));
}

std::optional<PointerStyle> View::contentPointerStyle(Point) {
    return std::nullopt;
}

TraitCollection View::traitCollection() const {
    // The window gives the base, or defaults when there is none. Going up, the nearest style
    // override wins, and a view's own comes before its controller's; the other traits pass through
    // unchanged.
    TraitCollection t = window_ ? window_->windowTraitCollection() : TraitCollection{};
    for (const View* v = this; v; v = v->superview_.lock().get()) {
        if (v->overrideStyle_ != UserInterfaceStyle::unspecified) {
            t.userInterfaceStyle = v->overrideStyle_;
            break;
        }
        if (auto c = v->controller_.lock();
            c && c->overrideUserInterfaceStyle() != UserInterfaceStyle::unspecified) {
            t.userInterfaceStyle = c->overrideUserInterfaceStyle();
            break;
        }
    }
    return t;
}

void View::notifyTraitChange(const TraitCollection& previous) {
    (void)previous;
    std::function<void(View&)> walk = [&](View& v) {
        // Each view compares against what it had; the window passes its own previous traits.
        v.traitCollectionDidChange(previous);
        if (auto c = v.controller_.lock()) c->traitCollectionDidChange(previous);
        // Copied because a trait handler may add or remove subviews during the walk. The copy is
        // made after this view's own handlers, so subviews they add are visited too.
        auto subs = v.subviews_;
        for (auto& s : subs)
            walk(*s);
    };
    walk(*this);
    markDisplayChanged();
}

Point View::presentationCenter() const {
    auto v = animation::presentation(this, AnimatedProperty::center);
    return v ? Point{(*v)[0], (*v)[1]} : center_;
}
Rect View::presentationBounds() const {
    auto v = animation::presentation(this, AnimatedProperty::bounds);
    return v ? Rect{(*v)[0], (*v)[1], (*v)[2], (*v)[3]} : bounds_;
}
double View::presentationAlpha() const {
    auto v = animation::presentation(this, AnimatedProperty::alpha);
    return v ? (*v)[0] : alpha_;
}
AffineTransform View::presentationTransform() const {
    auto v = animation::presentation(this, AnimatedProperty::transform);
    return v ? AffineTransform{(*v)[0], (*v)[1], (*v)[2], (*v)[3], (*v)[4], (*v)[5]} : transform_;
}
std::optional<Color> View::presentationBackgroundColor() const {
    auto v = animation::presentation(this, AnimatedProperty::backgroundColor);
    // Without an animation a missing colour stays missing. While one runs, a colour is returned
    // even if one end of the fade is none.
    if (!v) return background_;
    return Color{(*v)[0], (*v)[1], (*v)[2], (*v)[3]};
}
void View::removeAllAnimations() {
    animation::removeAll(this);
}

std::shared_ptr<ViewController> View::enclosingViewController() const {
    for (const View* v = this; v; v = v->superview_.lock().get())
        if (auto c = v->controller_.lock()) return c;
    return nullptr;
}

std::shared_ptr<Responder> View::nextResponder() const {
    // A controller's root view passes events to the controller before the superview, which puts
    // the controller between the two in the responder chain.
    if (auto c = controller_.lock()) return c;
    if (auto s = superview()) return s;
    return nullptr;
}

} // namespace ui
