// The layout side of views: the layout pass (constraints solved, then layoutSubviews top down),
// autoresizing, intrinsic and fitting sizes, safe areas, margins, constraints and guides.
#include <algorithm>
#include <cstdlib>
#include <cxxabi.h>
#include <functional>
#include <typeinfo>
#include <vector>

#include "platform/ui/LayoutChanges.hpp"
#include "platform/ui/LayoutEngine.hpp"
#include "platform/ui/View.hpp"
#include "platform/ui/ViewController.hpp"
#include "platform/ui/Window.hpp"

namespace ui {

// Only asks for layoutSubviews: what the solver reads tells LayoutChanges itself.
void View::setNeedsLayout() {
    needsLayout_ = true;
    markDisplayChanged();
    // Stops at the first ancestor already flagged, because whoever flagged it flagged the ones
    // above too. Repeated requests in one branch therefore cost little.
    for (View* v = superview_.lock().get(); v && !v->descendantNeedsLayout_; v = v->superview_.lock().get())
        v->descendantNeedsLayout_ = true;
}

// Makes the whole subtree lay out again, for changes that reach every view in it, such as new
// window insets.
void View::markSubtreeNeedsLayout() {
    LayoutChanges::planChanged();
    std::function<void(View&)> mark = [&](View& v) {
        v.needsLayout_ = true;
        // A leaf has nothing below it to visit, so its flag stays down and takePendingLayout stops
        // there.
        v.descendantNeedsLayout_ = !v.subviews_.empty();
        for (auto& s : v.subviews_)
            mark(*s);
    };
    mark(*this);
    // The recursion only goes down. This call raises the flag on the ancestors, without which a
    // pass from the top would never reach this subtree.
    setNeedsLayout();
}

namespace {
// True as soon as one view in the subtree holds a constraint or has given up its autoresizing
// mask. layoutIfNeeded uses it to skip the solver for trees placed by frames alone.
bool hasConstraints(const View& v) {
    if (!v.constraints().empty() || !v.translatesAutoresizingMaskIntoConstraints()) return true;
    for (auto& s : v.subviews())
        if (hasConstraints(*s)) return true;
    return false;
}
// Climbs from v until it meets top or runs out of superviews. A view counts as being under itself.
bool isUnder(const View& v, const View& top) {
    const View* at = &v;
    while (at && at != &top)
        at = at->superview().get();
    return at == &top;
}
} // namespace

// The views waiting for layout, in tree order; only the branches that lead to one are walked.
void View::takePendingLayout(std::vector<std::shared_ptr<View>>& out) {
    // A view goes in before its subviews, so a parent sets their frames before they lay out.
    // needsLayout_ stays set here; layoutIfNeeded clears it for the whole batch.
    if (needsLayout_) out.push_back(selfView());
    if (!descendantNeedsLayout_) return;
    descendantNeedsLayout_ = false;
    for (auto& s : subviews_)
        s->takePendingLayout(out);
}

// Lays out the entire tree that holds this view, not just the part below it: the work starts from
// the topmost superview.
void View::layoutIfNeeded() {
    View* top = this;
    while (auto s = top->superview())
        top = s.get();
    // Layout callbacks may drop the last outside reference to the top view, so one is held until
    // the passes are over.
    auto keep = top->selfView();
    std::vector<std::shared_ptr<View>> pending;
    // Requests made during a pass are served by the next one. The limit of four keeps views that
    // ask again on each layout from looping forever; what is left stays flagged for a later call.
    for (int pass = 0; pass < 4 && (top->needsLayout_ || top->descendantNeedsLayout_); ++pass) {
        // Solving comes before the collection, so layoutSubviews sees solved frames and views
        // flagged while solving join this same pass.
        if (hasConstraints(*top)) LayoutEngine::solve(*top);
        pending.clear();
        top->takePendingLayout(pending);
        // Clear first so requests made during layoutSubviews survive for the next pass.
        for (auto& v : pending)
            v->needsLayout_ = false;
        // Comparing this count is cheap, so the climb in isUnder is made only once the tree has
        // changed during the pass.
        const auto tree = LayoutChanges::treeChanges();
        for (auto& v : pending) {
            // A view an earlier one's layout took out of the tree waits for its next one.
            if (LayoutChanges::treeChanges() != tree && !isUnder(*v, *top)) {
                // Its flag was cleared with the batch, so it has to be raised again, this time
                // along its present ancestors.
                v->setNeedsLayout();
                continue;
            }
            auto controller = v->owningViewController();
            if (controller) controller->viewWillLayoutSubviews();
            v->layoutSubviews();
            if (controller) controller->viewDidLayoutSubviews();
        }
    }
}

void View::layoutSubviews() {}

std::string View::layoutName() const {
    if (!accessibilityIdentifier_.empty()) return accessibilityIdentifier_;
    return typeName(typeid(*this));
}

// Falls back to the raw type name when demangling fails. The demangled buffer comes from malloc,
// hence std::free as the deleter.
std::string typeName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> plain(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                 std::free);
    return status == 0 && plain ? plain.get() : type.name();
}

// Spreads the change of size over each subview's flexible parts in proportion to their old
// lengths. Call it after bounds_ has the new size. For example, at old width 100 a subview has x
// 20 and width 60, with left margin and width flexible. Growing to 140 gives 40 * 20 / 80 = 10 to
// the margin and 30 to the width: x 30, width 90, right margin still 20.
void View::applyAutoresizing(Size old) {
    // From an empty size there are no proportions to keep, so the subviews' frames stay as they
    // were set.
    if (old.width == 0 && old.height == 0) return;
    double dw = bounds_.size.width - old.width, dh = bounds_.size.height - old.height;
    for (auto& s : subviews_) {
        unsigned m = s->autoresizing_;
        // Views placed by constraints are left to the solver.
        if (m == autoresizingNone || !s->translates_) continue;
        Rect f = s->frame();
        auto share = [](double delta, bool a, bool b, bool c, double wa, double wb, double wc, double& da,
                        double& db, double& dc) {
            double total = (a ? wa : 0) + (b ? wb : 0) + (c ? wc : 0);
            int n = a + b + c;
            da = db = dc = 0;
            if (n == 0) return;
            // With no length to weigh by, the flexible parts share equally: two zero margins and a
            // change of 40 get 20 each.
            if (total <= 0) {
                da = a ? delta / n : 0, db = b ? delta / n : 0, dc = c ? delta / n : 0;
                return;
            }
            da = a ? delta * wa / total : 0, db = b ? delta * wb / total : 0, dc = c ? delta * wc / total : 0;
        };
        double dl, dwid, dr;
        share(dw, m & flexibleLeftMargin, m & flexibleWidth, m & flexibleRightMargin, f.minX(), f.width(),
              old.width - f.maxX(), dl, dwid, dr);
        double dt, dhei, db;
        share(dh, m & flexibleTopMargin, m & flexibleHeight, m & flexibleBottomMargin, f.minY(), f.height(),
              old.height - f.maxY(), dt, dhei, db);
        s->setFrame(Rect{f.origin.x + dl, f.origin.y + dt, f.size.width + dwid, f.size.height + dhei});
    }
}

void View::invalidateIntrinsicContentSize() {
    // The next solve reads this view's content size again, not the whole tree.
    LayoutChanges::viewChanged(*this, LayoutChanges::Kind::contentSize);
    setNeedsLayout();
    // A view that places its subviews itself (a stack) takes its size from them: it and the view
    // that places it lay out again, up to the first view whose size does not follow its content.
    for (auto s = superview(); s; s = s->superview()) {
        // Marked before the test, so the first view that does not place its own subviews still
        // lays out once around the changed content.
        s->setNeedsLayout();
        if (!s->placesSubviewsItself()) break;
        LayoutChanges::viewChanged(*s, LayoutChanges::Kind::contentSize);
    }
}

// Each axis is decided alone: one without an intrinsic size keeps its current length.
Size View::sizeThatFits(Size) const {
    Size s = intrinsicContentSize();
    return Size{s.width == noIntrinsicMetric ? bounds_.size.width : s.width,
                s.height == noIntrinsicMetric ? bounds_.size.height : s.height};
}

void View::sizeToFit() {
    Size s = sizeThatFits(bounds_.size);
    Rect f = frame();
    setFrame(Rect{f.origin, s});
}

// Each later source overrides the earlier one: the target, then the intrinsic size, then constant
// constraints. With target 300 by 200, intrinsic width 120, no intrinsic height and a height
// constraint of 44, the result is 120 by 44.
Size View::systemLayoutSizeFitting(Size target) const {
    // The last result is reused while the measures count and the target are unchanged.
    if (fitting_.measures == LayoutChanges::measures() && fitting_.target == target) return fitting_.size;
    Size s = intrinsicContentSize();
    Size out = target;
    if (s.width != noIntrinsicMetric) out.width = s.width;
    if (s.height != noIntrinsicMetric) out.height = s.height;
    // Constant size constraints on the view itself win.
    for (const View* holder = this; holder; holder = holder->superview_.lock().get()) {
        // A constraint on this view may be held by any ancestor, so each holder's list is
        // searched. If several match, the outermost holder's last one decides.
        for (auto& c : holder->constraints_) {
            if (c->first_.view.lock().get() != this || !c->second_.isNull() ||
                c->relation_ != LayoutRelation::equal)
                continue;
            if (c->firstAttribute_ == LayoutAttribute::width) out.width = c->constant_;
            if (c->firstAttribute_ == LayoutAttribute::height) out.height = c->constant_;
        }
    }
    fitting_ = {LayoutChanges::measures(), target, out};
    return out;
}

// Compares rectangles in window coordinates and returns how far this view reaches past the safe
// one on each side. With a top inset of 50, a view starting at y 20 gets 30 and one starting at y
// 60 gets 0. Outside a window the insets are zero.
EdgeInsets View::safeAreaInsets() const {
    Window* w = window_;
    if (!w) return {};
    EdgeInsets windowInsets = w->windowSafeAreaInsets();
    Rect safe = w->bounds().inset(windowInsets);
    // A controller's additional insets apply to its root view and everything inside it.
    for (const View* v = this; v; v = v->superview_.lock().get()) {
        if (auto c = v->controller_.lock()) {
            EdgeInsets extra = c->additionalSafeAreaInsets();
            Rect r = v->convertRectTo(v->bounds(), nullptr).inset(extra);
            // Without extra insets, r is just the root view's own rectangle, and intersecting with
            // it would cut the safe area down to that view.
            if (extra != EdgeInsets{}) safe = safe.intersection(r);
        }
    }
    Rect mine = convertRectTo(bounds_, nullptr);
    auto clamp0 = [](double d) { return std::max(0.0, d); };
    return EdgeInsets{clamp0(safe.minY() - mine.minY()), clamp0(safe.minX() - mine.minX()),
                      clamp0(mine.maxY() - safe.maxY()), clamp0(mine.maxX() - safe.maxX())};
}

void View::setLayoutMargins(EdgeInsets m) {
    layoutMargins_ = m;
    LayoutChanges::planChanged();
    setNeedsLayout();
}

void View::setTranslatesAutoresizingMaskIntoConstraints(bool v) {
    translates_ = v;
    LayoutChanges::planChanged();
    setNeedsLayout();
    if (auto s = superview()) s->setNeedsLayout();
}

void View::addConstraint(std::shared_ptr<LayoutConstraint> c) {
    if (!c) return;
    // Done before holder_ is overwritten, while the constraint still knows its former holder.
    if (c->active_) c->setActive(false);
    // The view owns the constraint, so the link back is weak; a strong one would keep both alive.
    c->holder_ = weakSelf();
    c->active_ = true;
    constraints_.push_back(std::move(c));
    LayoutChanges::planChanged();
    setNeedsLayout();
}

void View::removeConstraint(const std::shared_ptr<LayoutConstraint>& c) {
    auto it = std::find(constraints_.begin(), constraints_.end(), c);
    // A constraint this view does not hold is left untouched, and no new layout is asked for.
    if (it == constraints_.end()) return;
    (*it)->active_ = false;
    (*it)->holder_.reset();
    constraints_.erase(it);
    LayoutChanges::planChanged();
    setNeedsLayout();
}

// Made on first use; later calls return the same guide, so constraints against it share one
// object.
LayoutGuide& View::safeAreaLayoutGuide() {
    if (!safeAreaGuide_) {
        safeAreaGuide_ = std::make_shared<LayoutGuide>(LayoutGuide::Kind::safeArea);
        safeAreaGuide_->owner_ = weakSelf();
        safeAreaGuide_->ownerView_ = this;
    }
    return *safeAreaGuide_;
}

LayoutGuide& View::layoutMarginsGuide() {
    if (!marginsGuide_) {
        marginsGuide_ = std::make_shared<LayoutGuide>(LayoutGuide::Kind::layoutMargins);
        marginsGuide_->owner_ = weakSelf();
        marginsGuide_->ownerView_ = this;
    }
    return *marginsGuide_;
}

void View::addLayoutGuide(std::shared_ptr<LayoutGuide> guide) {
    // The guide must not be null, and its owner has to be set before the move empties the pointer.
    guide->owner_ = weakSelf();
    guide->ownerView_ = this;
    guides_.push_back(std::move(guide));
}

} // namespace ui
