/*
 * Turns a view tree and its constraints into rows of a linear solver, and does no more of that
 * work than a change calls for. solve first tries the announced changes alone, then a walk that
 * compares the tree with the last solve's rows, then a new plan patched into the living solver,
 * and last a full build that may break constraints. Views and custom guides own four solver
 * variables each, numbered by their place in the walk, so collect must run before rows are planned
 * or compared. plan_ holds the rows being made, solved_ those the solver holds; finish swaps them,
 * and handles_ goes by the same row index.
 */
#include "platform/ui/LayoutSystem.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>

#include "platform/foundation/Console.hpp"
#include "platform/ui/LayoutChanges.hpp"
#include "platform/ui/LayoutConstraint.hpp"
#include "platform/ui/LayoutGuide.hpp"
#include "platform/ui/View.hpp"

namespace ui {
namespace {

using Relation = LinearSolver::Relation;
constexpr double required = LinearSolver::requiredStrength;

} // namespace

// True when the two plans differ at most in constants, strengths and editable flags, which update
// can patch without a build. Whether a row is required counts as shape, its exact strength does
// not: 750 to 500 is a patch, 1000 to 750 a rebuild.
bool LayoutSystem::Plan::sameShape(const Plan& other) const {
    if (views != other.views || guides != other.guides || entries.size() != other.entries.size() ||
        terms.size() != other.terms.size())
        return false;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Entry &a = entries[i], &b = other.entries[i];
        if (a.begin != b.begin || a.end != b.end || a.relation != b.relation || a.required() != b.required())
            return false;
        // copiedFrom is a row index in solved_, set by replan. It settles the comparison only when
        // the row also kept its index, and only because update passes solved_ as the other plan.
        if (a.copiedFrom == i) continue; // the same terms by construction
        for (std::uint32_t t = a.begin; t < a.end; ++t)
            if (terms[t].variable != other.terms[t].variable ||
                terms[t].coefficient != other.terms[t].coefficient)
                return false;
    }
    return true;
}

// Preorder, so a parent has its index before its subviews. order_ and parents_ stay parallel, and
// layoutIndex_ lets viewBase find a view without searching.
void LayoutSystem::gather(View& v, View* parent) {
    v.layoutIndex_ = static_cast<int>(order_.size());
    order_.push_back(&v);
    parents_.push_back(parent);
    for (auto& s : v.subviews())
        gather(*s, &v);
}

void LayoutSystem::collect(View& root) {
    order_.clear();
    parents_.clear();
    guides_.clear();
    gather(root, nullptr);
    constrained_.assign(order_.size(), 0);
}

// First of the view's four variables, or -1 for null or a view outside the collected tree.
// layoutIndex_ may be left from another tree or an earlier pass, so it counts only if order_ holds
// this very view there. A view at index 3 starts at variable 12.
int LayoutSystem::viewBase(const View* view) const {
    int i = view ? view->layoutIndex_ : -1;
    if (i < 0 || static_cast<std::size_t>(i) >= order_.size() || order_[static_cast<std::size_t>(i)] != view)
        return -1;
    return 4 * i;
}

// Guides are numbered after the views in the order they are first asked for: with 5 views, the
// second guide starts at 4 * (5 + 1) = 24. The same constraints must therefore be read in the same
// order for the numbers to match those of the last solve.
int LayoutSystem::guideBase(const LayoutGuide* guide) {
    auto it = std::find(guides_.begin(), guides_.end(), guide);
    // Taken before push_back, which may invalidate the iterator.
    std::size_t g = static_cast<std::size_t>(it - guides_.begin());
    if (it == guides_.end()) guides_.push_back(guide);
    return static_cast<int>(4 * (order_.size() + g));
}

// Closes a row over the terms appended since termsBegin, so callers append their terms first. A
// row reads: sum of terms + constant, compared with 0; a width of 100 is stored as width with the
// constant -100.
void LayoutSystem::addEntry(std::size_t termsBegin, Relation relation, double constant, double strength,
                            LayoutConstraint* constraint) {
    Entry& e = plan_.entries.emplace_back();
    e.begin = static_cast<std::uint32_t>(termsBegin);
    e.end = static_cast<std::uint32_t>(plan_.terms.size());
    e.relation = relation;
    e.constant = constant;
    e.strength = strength;
    e.constraint = constraint;
}

// Appends one side of a constraint as solver terms and adds its fixed offset to constant. False
// means the side has no place in this tree: its item or the guide's owner is gone, the view was
// not collected, or there is no attribute.
bool LayoutSystem::expression(const LayoutConstraint& c, bool second, double& constant) {
    // The constraint's own pointers, checked against its weak references (no locking: this runs
    // for every constraint on every pass).
    const LayoutItem& item = second ? c.second_ : c.first_;
    LayoutAttribute attr = second ? c.secondAttribute_ : c.firstAttribute_;
    const LayoutGuide* guide = second ? c.secondGuide_ : c.firstGuide_;
    View* view = second ? c.secondView_ : c.firstView_;
    if (guide) {
        // The weak references are tested before ownerView_ is used, as that raw pointer holds only
        // while owner_ does.
        if (item.guide.expired() || guide->owner_.expired()) return false;
        view = guide->ownerView_;
    } else if (!view || item.view.expired()) {
        return false;
    }
    int base = viewBase(view);
    if (base < 0) return false;
    EdgeInsets inset;
    // Only a custom guide has variables of its own. A safe area or margins guide is written as its
    // owner's variables shifted by insets, which adds no unknowns but makes the row's constant
    // depend on the view's state.
    if (guide && guide->kind() == LayoutGuide::Kind::custom) {
        base = guideBase(guide);
    } else if (guide) {
        inset = guide->kind() == LayoutGuide::Kind::safeArea ? view->safeAreaInsets()
                : view->insetsLayoutMarginsFromSafeArea()    ? view->layoutMargins() + view->safeAreaInsets()
                                                             : view->layoutMargins();
    }
    // With margins of 16 on both sides, the margins guide's trailing edge becomes left + width -
    // 16, its width becomes width - 32, and its centerX stays left + width / 2, since equal insets
    // cancel out.
    auto& terms = plan_.terms;
    auto add = [&](Field f, double k) { terms.push_back({base + f, k}); };
    switch (attr) {
    case LayoutAttribute::left:
    case LayoutAttribute::leading:
        add(left, 1);
        constant += inset.left;
        break;
    case LayoutAttribute::right:
    case LayoutAttribute::trailing:
        add(left, 1);
        add(width, 1);
        constant -= inset.right;
        break;
    case LayoutAttribute::top:
        add(top, 1);
        constant += inset.top;
        break;
    case LayoutAttribute::bottom:
        add(top, 1);
        add(height, 1);
        constant -= inset.bottom;
        break;
    case LayoutAttribute::width:
        add(width, 1);
        constant -= inset.left + inset.right;
        break;
    case LayoutAttribute::height:
        add(height, 1);
        constant -= inset.top + inset.bottom;
        break;
    case LayoutAttribute::centerX:
        add(left, 1);
        add(width, 0.5);
        constant += (inset.left - inset.right) / 2;
        break;
    case LayoutAttribute::centerY:
        add(top, 1);
        add(height, 0.5);
        constant += (inset.top - inset.bottom) / 2;
        break;
    case LayoutAttribute::firstBaseline:
    case LayoutAttribute::lastBaseline: {
        add(top, 1);
        // A view without a baseline, and any guide, is aligned by its bottom edge. Gaining or
        // losing a baseline thus changes the terms, not just the constant.
        auto baseline = guide ? std::nullopt : view->firstBaselineFromTop();
        if (baseline)
            constant += *baseline;
        else
            add(height, 1);
        break;
    }
    case LayoutAttribute::notAnAttribute:
        return false;
    }
    return true;
}

// A required width or height equal to a plain number, with no second item. Such a row holds a
// single variable, which is what makes it worth placing early in walk.
bool LayoutSystem::isFixedSize(const LayoutConstraint& c) {
    return !c.firstGuide_ && !c.secondView_ && !c.secondGuide_ && c.relation_ == LayoutRelation::equal &&
           c.priority_ >= LayoutPriority::required &&
           (c.firstAttribute_ == LayoutAttribute::width || c.firstAttribute_ == LayoutAttribute::height);
}

// Shortcut for planConstraint: copies the constraint's row from the last solve when both its views
// still have the same variables. False leaves plan_ untouched, and the row is worked out in full.
bool LayoutSystem::replan(LayoutConstraint& c) {
    std::size_t at = c.layoutEntry_;
    if (at >= solved_.entries.size()) return false;
    const Entry& old = solved_.entries[at];
    // layoutEntry_ may come from a plan that was never solved, so the index alone proves nothing;
    // the serial tells whether the row there is this constraint's. Rows reading insets or
    // baselines are not copied, since their constants may have moved.
    if (old.serial != c.serial_ || !old.betweenViews) return false;
    int first = c.first_.view.expired() ? -1 : viewBase(c.firstView_);
    int second = !c.secondView_ || c.second_.view.expired() ? -1 : viewBase(c.secondView_);
    if (first != old.firstBase || second != old.secondBase) return false;
    std::size_t begin = plan_.terms.size();
    plan_.terms.insert(plan_.terms.end(), solved_.terms.begin() + old.begin, solved_.terms.begin() + old.end);
    // Between plain views no inset or baseline adds to the constant, so it is just the negated
    // constraint constant.
    addEntry(begin, old.relation, -c.constant_, c.priority_, &c);
    Entry& e = plan_.entries.back();
    // A constant that differs from the solved one marks the row editable, and the flag is then
    // carried from plan to plan.
    e.editable = c.edited_ || old.editable || old.constant != e.constant;
    e.serial = old.serial, e.firstBase = first, e.secondBase = second, e.betweenViews = true;
    e.copiedFrom = static_cast<std::uint32_t>(at);
    c.layoutEntry_ = plan_.entries.size() - 1;
    return true;
}

// Brings both sides to the left: first - multiplier * second - constant. For a left edge equal to
// a margins guide's left + 8, with a margin of 16, the terms are left and -1 * the owner's left,
// and the constant is 0 - 16 - 8 = -24.
bool LayoutSystem::constraintTerms(const LayoutConstraint& c, double& constant) {
    std::size_t begin = plan_.terms.size();
    constant = 0;
    bool ok = expression(c, false, constant);
    if (ok && !c.secondItem().isNull()) {
        std::size_t second = plan_.terms.size();
        double k = 0;
        ok = expression(c, true, k);
        for (std::size_t t = second; ok && t < plan_.terms.size(); ++t)
            plan_.terms[t].coefficient *= -c.multiplier();
        constant -= c.multiplier() * k;
    }
    if (!ok) {
        // Terms of a side that did succeed are dropped, so that none stay in the plan outside a
        // row.
        plan_.terms.resize(begin);
        return false;
    }
    constant -= c.constant();
    return true;
}

void LayoutSystem::planConstraint(LayoutConstraint& c) {
    // A constraint that cannot be expressed in this tree simply gets no row; it is not an error
    // and does not stop the walk.
    if (replan(c)) return;
    std::size_t begin = plan_.terms.size();
    double constant = 0;
    if (!constraintTerms(c, constant)) return;
    auto rel = c.relation() == LayoutRelation::equal             ? Relation::equal
               : c.relation() == LayoutRelation::lessThanOrEqual ? Relation::lessThanOrEqual
                                                                 : Relation::greaterThanOrEqual;
    addEntry(begin, rel, constant, c.priority(), &c);
    Entry& e = plan_.entries.back();
    // A required equality whose constant has changed before keeps its marker through builds.
    e.editable = c.edited_;
    // replan may have refused this row because its views moved or its constant is derived, yet its
    // history still counts: a constant that changed since the last solve needs a marker.
    if (c.layoutEntry_ < solved_.entries.size() && solved_.entries[c.layoutEntry_].serial == c.serial_) {
        const Entry& old = solved_.entries[c.layoutEntry_];
        e.editable = e.editable || old.editable || old.constant != constant;
    }
    e.serial = c.serial_;
    auto baseline = [](LayoutAttribute a) {
        return a == LayoutAttribute::firstBaseline || a == LayoutAttribute::lastBaseline;
    };
    // True when the terms depend only on where the two views sit in the tree. The last test also
    // fails when secondView_ is set but its view has expired, so such a row is worked out anew on
    // each pass.
    e.betweenViews = !c.firstGuide_ && !c.secondGuide_ && !baseline(c.firstAttribute_) &&
                     !baseline(c.secondAttribute_) && !c.secondItem().isNull() == (c.secondView_ != nullptr);
    e.firstBase = viewBase(c.firstView_);
    e.secondBase = c.secondView_ && !c.second_.view.expired() ? viewBase(c.secondView_) : -1;
    c.layoutEntry_ = plan_.entries.size() - 1;
    if (!e.betweenViews) plan_.derived.push_back(static_cast<std::uint32_t>(c.layoutEntry_));
}

// The solver rows of the tree in their order, handed to a sink: pin(terms, constant, relation,
// strength) for fixed frames and content sizes, constraint(c) for constraints. A sink may stop
// the walk (pin and constraint answer false).
template <class Sink> bool LayoutSystem::walk(View& root, bool hoistSizes, Sink& sink) {
    // Guide numbering starts over with each walk, so an unchanged tree gives each guide the
    // variables it had.
    guides_.clear();
    // Views not placed by constraints stay where they are; the root keeps its bounds.
    for (std::size_t i = 0; i < order_.size(); ++i) {
        View* v = order_[i];
        int b = static_cast<int>(4 * i);
        View* parent = parents_[i];
        // A visible parent that places its subviews itself has set their frames already, so they
        // are pinned there like views laid out by frame.
        bool stackPlaced = parent && parent->placesSubviewsItself() && !parent->isHidden();
        constrained_[i] = v != &root && !v->translatesAutoresizingMaskIntoConstraints() && !stackPlaced;
        if (v == &root) {
            // Variables are in the root's coordinate space, and pinning the root to its bounds,
            // origin included, anchors the rest.
            Rect bb = root.bounds();
            if (!sink.pin({{b + left, 1}}, -bb.origin.x, Relation::equal, required) ||
                !sink.pin({{b + top, 1}}, -bb.origin.y, Relation::equal, required) ||
                !sink.pin({{b + width, 1}}, -bb.size.width, Relation::equal, required) ||
                !sink.pin({{b + height, 1}}, -bb.size.height, Relation::equal, required))
                return false;
            continue;
        }
        // Only the root has no parent, so parent is not null from here on; being earlier in
        // preorder, it also has its variables.
        int p = viewBase(parent);
        Rect pb = parent->bounds();
        if (!constrained_[i]) {
            // Announced before the four pins, so that the planner records the index of the first.
            sink.frameRows(i);
            Rect f = v->frame();
            // The frame is relative to the parent's bounds origin, which a scrolled view moves: a
            // frame x of 120 under a bounds origin of 100 gives left = parent's left + 20.
            if (!sink.pin({{b + left, 1}, {p + left, -1}}, -(f.origin.x - pb.origin.x), Relation::equal,
                          required) ||
                !sink.pin({{b + top, 1}, {p + top, -1}}, -(f.origin.y - pb.origin.y), Relation::equal,
                          required) ||
                !sink.pin({{b + width, 1}}, -f.size.width, Relation::equal, required) ||
                !sink.pin({{b + height, 1}}, -f.size.height, Relation::equal, required))
                return false;
            continue;
        }
        if (hoistSizes) {
            // A view's fixed width and height go first: rows that follow then read them as
            // numbers instead of carrying them (a column of views would otherwise fill every
            // row of the tableau with the heights above it).
            for (auto& c : v->constraints())
                if (isFixedSize(*c) && c->firstView_ == v && !sink.constraint(*c)) return false;
        }
        Size is = v->intrinsicContentSize();
        // Called after the hoisted sizes, so the recorded index is that of the first content size
        // row. Bit 1 stands for a width, bit 2 for a height.
        sink.intrinsic(i, static_cast<std::uint8_t>((is.width != View::noIntrinsicMetric ? 1 : 0) |
                                                    (is.height != View::noIntrinsicMetric ? 2 : 0)));
        // One content size makes two opposing rows: at 80 wide, resistance 750 and hugging 250,
        // width >= 80 at 750 and width <= 80 at 250, so stretching costs less than squeezing. The
        // cap of 999 keeps both optional, so a content size cannot contradict a required
        // constraint.
        if (is.width != View::noIntrinsicMetric &&
            (!sink.pin({{b + width, 1}}, -is.width, Relation::greaterThanOrEqual,
                       std::min(999.0, v->contentCompressionResistancePriority(LayoutAxis::horizontal))) ||
             !sink.pin({{b + width, 1}}, -is.width, Relation::lessThanOrEqual,
                       std::min(999.0, v->contentHuggingPriority(LayoutAxis::horizontal)))))
            return false;
        if (is.height != View::noIntrinsicMetric &&
            (!sink.pin({{b + height, 1}}, -is.height, Relation::greaterThanOrEqual,
                       std::min(999.0, v->contentCompressionResistancePriority(LayoutAxis::vertical))) ||
             !sink.pin({{b + height, 1}}, -is.height, Relation::lessThanOrEqual,
                       std::min(999.0, v->contentHuggingPriority(LayoutAxis::vertical)))))
            return false;
    }
    // The rest in tree order: hoisted above are only a constrained view's own sizes that it holds
    // itself (a size held by another view, or of a view pinned where it is, comes here).
    for (std::size_t i = 0; i < order_.size(); ++i) {
        View* v = order_[i];
        // The test below must mirror the hoisting test above exactly, or a constraint would get
        // two rows or none. constrained_ was filled for the whole tree by the first loop.
        const bool hoisted = hoistSizes && constrained_[i];
        for (auto& c : v->constraints())
            if (!(hoisted && isFixedSize(*c) && c->firstView_ == v) && !sink.constraint(*c)) return false;
    }
    return true;
}

// Appends the rows to the plan.
struct LayoutSystem::Planner {
    LayoutSystem& system;
    bool pin(std::initializer_list<Term> terms, double constant, Relation relation, double strength) {
        std::size_t begin = system.plan_.terms.size();
        system.plan_.terms.insert(system.plan_.terms.end(), terms.begin(), terms.end());
        system.addEntry(begin, relation, constant, strength, nullptr);
        return true;
    }
    bool constraint(LayoutConstraint& c) {
        system.planConstraint(c);
        return true;
    }
    void intrinsic(std::size_t view, std::uint8_t axes) {
        system.plan_.rowsAt[view] = static_cast<std::uint32_t>(system.plan_.entries.size());
        system.plan_.intrinsicAxes[view] = axes;
    }
    void frameRows(std::size_t view) {
        system.plan_.rowsAt[view] = static_cast<std::uint32_t>(system.plan_.entries.size());
    }
};

// Checks the rows against the last solve's, noting changed constants and strengths; stops at
// the first row of another shape.
struct LayoutSystem::Refresher {
    LayoutSystem& system;
    bool sameTree;
    // Index of the solved row expected next; it moves on only when a row was accepted.
    std::size_t next = 0;

    void intrinsic(std::size_t, std::uint8_t) {}
    void frameRows(std::size_t) {}

    // The next solved row if it has the given shape, else null. Empty terms mean that the caller
    // has not worked them out, and skip that comparison.
    Entry* expect(std::span<const Term> terms, Relation relation, bool isRequired, std::uint64_t serial) {
        auto& entries = system.solved_.entries;
        if (next >= entries.size()) return nullptr;
        Entry& e = entries[next];
        if (e.serial != serial || e.relation != relation || e.required() != isRequired) return nullptr;
        if (!terms.empty() && !system.solvedTermsAre(e, terms)) return nullptr;
        return &e;
    }
    bool note(double constant, double strength) {
        if (!system.noteChange(next, constant, strength)) return false;
        ++next;
        return true;
    }
    bool pin(std::initializer_list<Term> terms, double constant, Relation relation, double strength) {
        Entry* e =
            expect(std::span<const Term>(terms.begin(), terms.size()), relation, strength >= required, 0);
        return e && note(constant, strength);
    }
    bool constraint(LayoutConstraint& c) {
        auto rel = c.relation_ == LayoutRelation::equal             ? Relation::equal
                   : c.relation_ == LayoutRelation::lessThanOrEqual ? Relation::lessThanOrEqual
                                                                    : Relation::greaterThanOrEqual;
        double constant = -c.constant_;
        Entry* e = expect({}, rel, c.priority_ >= required, c.serial_);
        if (!e) return false;
        if (e->betweenViews) {
            // In the same tree as last time, an active constraint's views are where they were
            // (removing a view deactivates the constraints that reach it).
            if (!sameTree) {
                int first = c.first_.view.expired() ? -1 : system.viewBase(c.firstView_);
                int second = !c.secondView_ || c.second_.view.expired() ? -1 : system.viewBase(c.secondView_);
                if (first != e->firstBase || second != e->secondBase) return false;
            }
        } else {
            // Guides and baselines: the terms and the constant again (the plan's terms are free
            // while refreshing).
            auto& terms = system.plan_.terms;
            terms.clear();
            if (!system.constraintTerms(c, constant) ||
                !expect(terms, rel, c.priority_ >= required, c.serial_))
                return false;
        }
        // The solver's row was built without a marker. Giving up here leads through update, which
        // sees the editable flags differ, to a build that adds one.
        if (c.edited_ && !e->editable && e->required() && e->relation == Relation::equal) return false;
        e->constraint = &c;
        // Restores the index into solved_, which an abandoned plan may have overwritten; replan
        // relies on it if the walk stops later.
        c.layoutEntry_ = next;
        c.broken_ = false;
        return note(constant, c.priority_);
    }
};

void LayoutSystem::plan(View& root, bool hoistSizes) {
    plan_.terms.clear();
    plan_.entries.clear();
    // The root announces no rows and keeps 0, which is correct because its four pins come first.
    plan_.rowsAt.assign(order_.size(), 0);
    plan_.intrinsicAxes.assign(order_.size(), 0);
    plan_.derived.clear();
    Planner planner{*this};
    walk(root, hoistSizes, planner);
    plan_.views = order_.size();
    // Counted after the walk, since guides are added as constraints mention them.
    plan_.guides = guides_.size();
}

// Compares the tree with the last solve's rows without making a plan. It needs a solver that
// matches solved_ and no broken constraints, whose rows hold a strength other than their own.
bool LayoutSystem::refresh(View& root) {
    if (!solver_ || !reusable_ || brokeConstraints_ || solved_.views != order_.size()) return false;
    changes_.clear();
    Refresher refresher{*this, order_ == solvedOrder_ && parents_ == solvedParents_};
    // Reaching the end is not enough: if the last constraints were removed, each remaining row
    // matches but next stops short of the row count.
    if (!walk(root, true, refresher) || refresher.next != solved_.entries.size() ||
        guides_.size() != solved_.guides)
        return false;
    if (!applyChanges()) return false;
    solvedOrder_ = order_;
    solvedParents_ = parents_;
    return true;
}

// Patches the solver from solved_'s values to plan_'s. Equal shapes mean equal row indices, so
// handles_ from the last build still fits.
bool LayoutSystem::update() {
    if (!solver_ || !reusable_ || brokeConstraints_ || !plan_.sameShape(solved_)) return false;
    auto& entries = plan_.entries;
    const auto& before = solved_.entries;
    changed_.clear();
    bool needsMarkers = false;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        Entry& e = entries[i];
        const Entry& b = before[i];
        if (e.constraint) e.constraint->broken_ = false;
        if (e.constant != b.constant || e.strength != b.strength) changed_.push_back(i);
        if (!e.required() || e.relation != Relation::equal) continue;
        // Once a required equality changed it keeps a marker, so that the next change is in place.
        e.editable = e.editable || b.editable || e.constant != b.constant;
        needsMarkers = needsMarkers || e.editable != b.editable;
    }
    // A marker can only be added by building. A constant going from 8 to 12 costs one build, and
    // the next change, 12 to 16, is made in place.
    if (needsMarkers) return false;
    // Constants first (the dual simplex keeps the objective optimal), then strengths.
    for (std::size_t i : changed_)
        if (entries[i].constant != before[i].constant &&
            !solver_->setConstant(handles_[i], entries[i].constant))
            return false;
    // A failure here or above leaves the solver partly changed; solve then falls through to build,
    // which clears it.
    for (std::size_t i : changed_)
        if (entries[i].strength != before[i].strength &&
            !solver_->setStrength(handles_[i], entries[i].strength))
            return false;
    return true;
}

// Loads plan_ into an empty solver. Returns the index of the first constraint row that contradicts
// the rows before it, or nothing on success, so row order decides which constraint is blamed.
std::optional<std::size_t> LayoutSystem::build() {
    if (solver_)
        solver_->clear(); // keeps its memory: rebuilding is common (cells come and go while scrolling)
    else
        solver_.emplace();
    // Rows that are left out keep the handle -1.
    handles_.assign(plan_.entries.size(), -1);
    LinearSolver& solver = *solver_;
    solver.reserve(4 * (plan_.views + plan_.guides), plan_.entries.size());
    // Created in order, so that the solver's numbers equal those from viewBase.
    for (std::size_t v = 0; v < 4 * plan_.views; ++v)
        solver.newVariable();
    // Guides' variables come as their first constraint does, four at a time.
    int variables = static_cast<int>(4 * plan_.views);
    std::vector<Term> terms;
    for (std::size_t i = 0; i < plan_.entries.size(); ++i) {
        const Entry& e = plan_.entries[i];
        terms.assign(plan_.terms.begin() + e.begin, plan_.terms.begin() + e.end);
        // A loop rather than one step, because a guide can be numbered by a constraint that was
        // then dropped for its other side. With 5 views and a term on variable 26, two groups are
        // added, 20 to 27.
        for (const Term& t : terms)
            while (t.variable >= variables) {
                for (int k = 0; k < 4; ++k)
                    solver.newVariable();
                variables += 4;
            }
        // Required by its own priority but planned at 999: this is how solve marks a broken
        // constraint. One set to 999 by its owner does not count.
        if (e.constraint) e.constraint->broken_ = e.strength == 999 && e.constraint->priority() >= required;
        auto handle = solver.addConstraint(terms, e.constant, e.relation, e.strength, e.editable);
        if (!handle) {
            // Contradicting fixed frames are left out, as the platform's autoresizing would.
            if (e.constraint) return i;
            continue;
        }
        handles_[i] = *handle;
    }
    return std::nullopt;
}

// Reads the whole tree again after an update of the announced changes alone, and describes the
// first difference from solved_, or returns nothing. A difference means that something changed
// without being announced.
std::optional<std::string> LayoutSystem::rowsDisagree(View& root) {
    auto order = order_;
    auto parents = parents_;
    collect(root);
    if (order_ != order || parents_ != parents) return "the tree changed";
    changes_.clear();
    Refresher refresher{*this, true};
    if (!walk(root, true, refresher) || refresher.next != solved_.entries.size() || !changes_.empty()) {
        std::string what = "a row of another shape";
        if (!changes_.empty()) {
            const Entry& e = solved_.entries[changes_.front().entry];
            what = e.constraint ? e.constraint->description() : "a view's fixed frame or content size";
            // Finds the view whose pins include the row. A constrained view without a content size
            // has no such rows, so it is skipped. The range of 4 can reach past a view with one
            // content axis: with rows 10 and 11 for one view and 12 on for the next, row 12 fits
            // both, and the later view wins as the loop runs on.
            for (std::size_t i = 0; !e.constraint && i < order_.size(); ++i)
                if (solved_.rowsAt[i] <= changes_.front().entry &&
                    changes_.front().entry < solved_.rowsAt[i] + 4 &&
                    (solved_.intrinsicAxes[i] || !constrained_[i]))
                    what = (constrained_[i] ? "the content size of " : "the frame of ") +
                           order_[i]->layoutName();
        }
        return what;
    }
    return std::nullopt;
}

LayoutEngine::Report LayoutSystem::solve(View& root) {
    // Changes made from here on (while walking, while writing frames back) are the next solve's.
    const std::uint64_t epoch = LayoutChanges::epoch(), viewChanges = LayoutChanges::viewChangesEnd();
    // The cheapest way first; each later way runs only when the one before it gave up.
    bool changedOnly = refreshChanged(root);
#ifndef NDEBUG
    // Debug builds walk the whole tree after all: the rows as read now, the frames once written.
    std::optional<std::string> missed = changedOnly ? rowsDisagree(root) : std::nullopt;
    changedOnly = changedOnly && !missed && writeBackChanged();
    if (changedOnly) missed = framesDisagree();
    if (missed) {
        const std::string message = "Layout: a change reached the layout unannounced: " + *missed;
        if (const char* check = std::getenv("VARNEL_LAYOUT_CHECK");
            check && std::string_view(check) == "fatal") {
            std::fprintf(stderr, "%s\n", message.c_str());
            std::abort();
        }
        foundation::console::print(message);
        // The solver's state no longer matches the tree, so refresh and update must refuse it and
        // the solve ends in a build.
        forget();
        changedOnly = false;
    }
#else
    changedOnly = changedOnly && writeBackChanged();
#endif
    if (changedOnly) {
        seenEpoch_ = epoch, seenChanges_ = viewChanges;
        LayoutEngine::Report out = report();
        out.inPlace = out.changedOnly = true;
        return out;
    }
    seenEpoch_ = epoch, seenChanges_ = viewChanges;
    collect(root);
    if (refresh(root)) {
        writeBack();
        LayoutEngine::Report out = report();
        out.inPlace = true;
        return out;
    }
    plan(root, true);
    if (update()) {
        LayoutEngine::Report out = finish({});
        out.inPlace = true;
        return out;
    }
    // Most contradiction-free trees end here; nothing was broken, so the list is empty.
    if (!build()) return finish({});
    // A contradiction: built again in the constraints' own order, so that the constraint broken
    // is the one the platform breaks (the last of the contradicting ones as they were added).
    plan(root, false);
    std::vector<std::shared_ptr<LayoutConstraint>> downgraded;
    // Each round breaks one more constraint and builds from scratch. Lowered strengths stay in
    // plan_, so earlier breaks hold in later rounds.
    for (int attempt = 0; attempt < 16; ++attempt) {
        auto failed = build();
        if (!failed) return finish(std::move(downgraded));
        Entry& e = plan_.entries[*failed];
        foundation::console::print("Unable to simultaneously satisfy constraints.");
        foundation::console::print("Will attempt to recover by breaking constraint " +
                                   e.constraint->description());
        downgraded.push_back(e.constraint->shared_from_this());
        // Broken as the platform breaks one: kept as strongly as an optional constraint can be.
        e.strength = 999;
    }
    // Still contradictory after 16 breaks: no frames are written, and since the solver no longer
    // matches solved_, the next solve has to build.
    reusable_ = false;
    return {};
}

void LayoutSystem::forget() {
    reusable_ = false;
}

LayoutEngine::Report LayoutSystem::finish(std::vector<std::shared_ptr<LayoutConstraint>> broken) {
    // After a break refresh and update stay off, so the next solve plans each constraint at its
    // own strength again and drops the break if the contradiction is gone.
    brokeConstraints_ = !broken.empty();
    reusable_ = true;
    // Makes the new rows the solved ones, which also turns the layoutEntry_ indices set while
    // planning into indices of solved_. report reads solved_, so the swap comes before it.
    std::swap(plan_, solved_);
    solvedOrder_ = order_;
    solvedParents_ = parents_;
    writeBack();
    LayoutEngine::Report out = report();
    out.broken = std::move(broken);
    return out;
}

LayoutEngine::Report LayoutSystem::report() const {
    LayoutEngine::Report out;
    // Counts constraint rows only, as pins have the serial 0. Variables count four for each view
    // and guide: 5 views and 1 guide give 24.
    for (const Entry& e : solved_.entries)
        out.constraints += e.serial != 0;
    out.variables = 4 * (solved_.views + solved_.guides);
    return out;
}

} // namespace ui
