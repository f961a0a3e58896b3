#include "platform/ui/LayoutConstraint.hpp"

#include <algorithm>
#include <map>
#include <sstream>

#include "platform/foundation/Console.hpp"
#include "platform/ui/LinearSolver.hpp"
#include "platform/ui/View.hpp"

namespace ui {

std::shared_ptr<View> LayoutItem::owningView() const {
    if (auto v = view.lock()) return v;
    if (auto g = guide.lock()) return g->owningView();
    return nullptr;
}

namespace {
std::shared_ptr<LayoutConstraint> relate(const LayoutAnchor& a, LayoutRelation r, const LayoutAnchor* b,
                                         double m, double c) {
    return LayoutConstraint::make(a.item(), a.attribute(), r, b ? b->item() : LayoutItem{},
                                  b ? b->attribute() : LayoutAttribute::notAnAttribute, m, c);
}
} // namespace

std::shared_ptr<LayoutConstraint> LayoutAnchor::constraintEqualTo(const LayoutAnchor& o, double c) const {
    return relate(*this, LayoutRelation::equal, &o, 1, c);
}
std::shared_ptr<LayoutConstraint> LayoutAnchor::constraintGreaterThanOrEqualTo(const LayoutAnchor& o,
                                                                               double c) const {
    return relate(*this, LayoutRelation::greaterThanOrEqual, &o, 1, c);
}
std::shared_ptr<LayoutConstraint> LayoutAnchor::constraintLessThanOrEqualTo(const LayoutAnchor& o,
                                                                            double c) const {
    return relate(*this, LayoutRelation::lessThanOrEqual, &o, 1, c);
}
std::shared_ptr<LayoutConstraint> LayoutAnchor::constraintEqualToConstant(double c) const {
    return relate(*this, LayoutRelation::equal, nullptr, 1, c);
}
std::shared_ptr<LayoutConstraint> LayoutAnchor::constraintGreaterThanOrEqualToConstant(double c) const {
    return relate(*this, LayoutRelation::greaterThanOrEqual, nullptr, 1, c);
}
std::shared_ptr<LayoutConstraint> LayoutAnchor::constraintLessThanOrEqualToConstant(double c) const {
    return relate(*this, LayoutRelation::lessThanOrEqual, nullptr, 1, c);
}
std::shared_ptr<LayoutConstraint> LayoutAnchor::constraintEqualTo(const LayoutAnchor& o, double m,
                                                                  double c) const {
    return relate(*this, LayoutRelation::equal, &o, m, c);
}

std::shared_ptr<LayoutConstraint> LayoutConstraint::make(LayoutItem first, LayoutAttribute fa,
                                                         LayoutRelation r, LayoutItem second,
                                                         LayoutAttribute sa, double m, double c) {
    std::shared_ptr<LayoutConstraint> out(new LayoutConstraint());
    out->first_ = std::move(first);
    out->firstAttribute_ = fa;
    out->relation_ = r;
    out->second_ = std::move(second);
    out->secondAttribute_ = sa;
    out->multiplier_ = m;
    out->constant_ = c;
    return out;
}

void LayoutConstraint::invalidate() {
    if (auto h = holder_.lock()) h->setNeedsLayout();
}

void LayoutConstraint::setConstant(double c) {
    constant_ = c;
    invalidate();
}

void LayoutConstraint::setPriority(double p) {
    p = std::clamp(p, 1.0, 1000.0);
    if (active_ && (priority_ >= LayoutPriority::required) != (p >= LayoutPriority::required)) {
        foundation::console::print("Mutating a priority from required to not on an installed constraint (or "
                                   "vice-versa) is not supported. " +
                                   description());
        return;
    }
    priority_ = p;
    invalidate();
}

void LayoutConstraint::setActive(bool active) {
    if (active == active_) return;
    if (!active) {
        if (auto h = holder_.lock()) h->removeConstraint(shared_from_this());
        active_ = false;
        holder_.reset();
        return;
    }
    // Held by the nearest common ancestor of the two items.
    auto a = first_.owningView(), b = second_.owningView();
    if (!a) return;
    std::shared_ptr<View> holder = a;
    if (b) {
        holder.reset();
        for (View* v = a.get(); v; v = v->superview().get()) {
            if (b.get() == v || b->isDescendant(v)) {
                holder = v->selfView();
                break;
            }
        }
        if (!holder) {
            foundation::console::print(
                "Unable to activate constraint with anchors that have no common ancestor: " + description());
            return;
        }
    }
    holder->addConstraint(shared_from_this());
}

void LayoutConstraint::activate(const std::vector<std::shared_ptr<LayoutConstraint>>& constraints) {
    for (auto& c : constraints)
        if (c) c->setActive(true);
}

void LayoutConstraint::deactivate(const std::vector<std::shared_ptr<LayoutConstraint>>& constraints) {
    for (auto& c : constraints)
        if (c) c->setActive(false);
}

namespace {
const char* attributeName(LayoutAttribute a) {
    switch (a) {
    case LayoutAttribute::left:
        return "left";
    case LayoutAttribute::right:
        return "right";
    case LayoutAttribute::top:
        return "top";
    case LayoutAttribute::bottom:
        return "bottom";
    case LayoutAttribute::leading:
        return "leading";
    case LayoutAttribute::trailing:
        return "trailing";
    case LayoutAttribute::width:
        return "width";
    case LayoutAttribute::height:
        return "height";
    case LayoutAttribute::centerX:
        return "centerX";
    case LayoutAttribute::centerY:
        return "centerY";
    case LayoutAttribute::firstBaseline:
        return "firstBaseline";
    case LayoutAttribute::lastBaseline:
        return "lastBaseline";
    case LayoutAttribute::notAnAttribute:
        return "";
    }
    return "";
}
std::string itemName(const LayoutItem& item) {
    auto v = item.owningView();
    std::string name =
        v ? (v->accessibilityIdentifier().empty() ? std::string("View") : v->accessibilityIdentifier())
          : "nil";
    if (auto g = item.guide.lock()) {
        name += g->kind() == LayoutGuide::Kind::safeArea ? ".safeArea"
                : g->kind() == LayoutGuide::Kind::layoutMargins
                    ? ".margins"
                    : "." + (g->identifier().empty() ? std::string("guide") : g->identifier());
    }
    return name;
}
} // namespace

std::string LayoutConstraint::description() const {
    std::ostringstream out;
    out << (identifier_.empty() ? "" : "'" + identifier_ + "' ") << itemName(first_) << "."
        << attributeName(firstAttribute_)
        << (relation_ == LayoutRelation::equal             ? " == "
            : relation_ == LayoutRelation::lessThanOrEqual ? " <= "
                                                           : " >= ");
    if (!second_.isNull()) {
        out << itemName(second_) << "." << attributeName(secondAttribute_);
        if (multiplier_ != 1) out << " * " << multiplier_;
        if (constant_ != 0) out << (constant_ > 0 ? " + " : " - ") << std::abs(constant_);
    } else {
        out << constant_;
    }
    if (priority_ < LayoutPriority::required) out << " @" << priority_;
    return out.str();
}

Rect LayoutGuide::layoutFrame() const {
    auto v = owner_.lock();
    if (!v) return {};
    if (kind_ == Kind::safeArea) return v->bounds().inset(v->safeAreaInsets());
    if (kind_ == Kind::layoutMargins) {
        EdgeInsets m = v->layoutMargins();
        if (v->insetsLayoutMarginsFromSafeArea()) m = m + v->safeAreaInsets();
        return v->bounds().inset(m);
    }
    return customFrame_;
}

// The engine -------------------------------------------------------------------------------------------

namespace {

using Term = LinearSolver::Term;

struct Box {
    LinearSolver::Variable left, top, width, height;
};

struct Engine {
    LinearSolver solver;
    std::map<const View*, Box> views;
    std::map<const LayoutGuide*, Box> guides;
    View* root = nullptr;

    Box newBox() {
        return Box{solver.newVariable(), solver.newVariable(), solver.newVariable(), solver.newVariable()};
    }

    // An attribute as a linear expression: terms + constant.
    bool expression(const LayoutItem& item, LayoutAttribute attr, std::vector<Term>& terms, double& constant,
                    double sign) {
        Box box;
        EdgeInsets inset;
        auto guide = item.guide.lock();
        auto view = item.owningView();
        if (!view) return false;
        auto vb = views.find(view.get());
        if (vb == views.end()) return false;
        if (guide && guide->kind() == LayoutGuide::Kind::custom) {
            auto it = guides.find(guide.get());
            if (it == guides.end()) it = guides.emplace(guide.get(), newBox()).first;
            box = it->second;
        } else {
            box = vb->second;
            if (guide)
                inset = guide->kind() == LayoutGuide::Kind::safeArea
                            ? view->safeAreaInsets()
                            : (view->insetsLayoutMarginsFromSafeArea()
                                   ? view->layoutMargins() + view->safeAreaInsets()
                                   : view->layoutMargins());
        }
        auto add = [&](LinearSolver::Variable v, double k) { terms.push_back({v, sign * k}); };
        switch (attr) {
        case LayoutAttribute::left:
        case LayoutAttribute::leading:
            add(box.left, 1);
            constant += sign * inset.left;
            break;
        case LayoutAttribute::right:
        case LayoutAttribute::trailing:
            add(box.left, 1);
            add(box.width, 1);
            constant -= sign * inset.right;
            break;
        case LayoutAttribute::top:
            add(box.top, 1);
            constant += sign * inset.top;
            break;
        case LayoutAttribute::bottom:
            add(box.top, 1);
            add(box.height, 1);
            constant -= sign * inset.bottom;
            break;
        case LayoutAttribute::width:
            add(box.width, 1);
            constant -= sign * (inset.left + inset.right);
            break;
        case LayoutAttribute::height:
            add(box.height, 1);
            constant -= sign * (inset.top + inset.bottom);
            break;
        case LayoutAttribute::centerX:
            add(box.left, 1);
            add(box.width, 0.5);
            constant += sign * (inset.left - inset.right) / 2;
            break;
        case LayoutAttribute::centerY:
            add(box.top, 1);
            add(box.height, 0.5);
            constant += sign * (inset.top - inset.bottom) / 2;
            break;
        case LayoutAttribute::firstBaseline:
        case LayoutAttribute::lastBaseline: {
            add(box.top, 1);
            auto base = guide ? std::nullopt : view->firstBaselineFromTop();
            if (base) {
                constant += sign * *base;
            } else {
                add(box.height, 1);
            }
            break;
        }
        case LayoutAttribute::notAnAttribute:
            return false;
        }
        return true;
    }
};

void collect(View& v, Engine& e, std::vector<View*>& order) {
    e.views.emplace(&v, e.newBox());
    order.push_back(&v);
    for (auto& s : v.subviews())
        collect(*s, e, order);
}

} // namespace

LayoutEngine::Report LayoutEngine::solve(View& root) {
    Report report;
    std::vector<std::shared_ptr<LayoutConstraint>> downgraded;
    for (int attempt = 0; attempt < 16; ++attempt) {
        Engine e;
        e.root = &root;
        std::vector<View*> order;
        collect(root, e, order);
        const double R = LinearSolver::requiredStrength;
        // Views not placed by constraints stay where they are; the root keeps its bounds.
        std::vector<bool> constrained(order.size());
        for (std::size_t i = 0; i < order.size(); ++i) {
            View* v = order[i];
            Box b = e.views[v];
            auto parent = v->superview();
            bool stackPlaced = parent && parent->placesSubviewsItself() && !parent->isHidden();
            constrained[i] = v != &root && !v->translatesAutoresizingMaskIntoConstraints() && !stackPlaced;
            if (v == &root) {
                Rect bb = root.bounds();
                e.solver.add({{b.left, 1}}, -bb.origin.x, LinearSolver::Relation::equal, R);
                e.solver.add({{b.top, 1}}, -bb.origin.y, LinearSolver::Relation::equal, R);
                e.solver.add({{b.width, 1}}, -bb.size.width, LinearSolver::Relation::equal, R);
                e.solver.add({{b.height, 1}}, -bb.size.height, LinearSolver::Relation::equal, R);
                continue;
            }
            Box p = e.views[parent.get()];
            Rect pb = parent->bounds();
            if (!constrained[i]) {
                Rect f = v->frame();
                e.solver.add({{b.left, 1}, {p.left, -1}}, -(f.origin.x - pb.origin.x),
                             LinearSolver::Relation::equal, R);
                e.solver.add({{b.top, 1}, {p.top, -1}}, -(f.origin.y - pb.origin.y),
                             LinearSolver::Relation::equal, R);
                e.solver.add({{b.width, 1}}, -f.size.width, LinearSolver::Relation::equal, R);
                e.solver.add({{b.height, 1}}, -f.size.height, LinearSolver::Relation::equal, R);
            } else {
                Size is = v->intrinsicContentSize();
                if (is.width != View::noIntrinsicMetric) {
                    e.solver.add(
                        {{b.width, 1}}, -is.width, LinearSolver::Relation::greaterThanOrEqual,
                        std::min(999.0, v->contentCompressionResistancePriority(LayoutAxis::horizontal)));
                    e.solver.add({{b.width, 1}}, -is.width, LinearSolver::Relation::lessThanOrEqual,
                                 std::min(999.0, v->contentHuggingPriority(LayoutAxis::horizontal)));
                }
                if (is.height != View::noIntrinsicMetric) {
                    e.solver.add(
                        {{b.height, 1}}, -is.height, LinearSolver::Relation::greaterThanOrEqual,
                        std::min(999.0, v->contentCompressionResistancePriority(LayoutAxis::vertical)));
                    e.solver.add({{b.height, 1}}, -is.height, LinearSolver::Relation::lessThanOrEqual,
                                 std::min(999.0, v->contentHuggingPriority(LayoutAxis::vertical)));
                }
            }
        }
        std::shared_ptr<LayoutConstraint> failed;
        for (View* v : order) {
            for (auto& c : v->constraints()) {
                std::vector<Term> terms;
                double constant = 0;
                if (!e.expression(c->firstItem(), c->firstAttribute(), terms, constant, 1)) continue;
                if (!c->secondItem().isNull()) {
                    std::vector<Term> second;
                    double k = 0;
                    if (!e.expression(c->secondItem(), c->secondAttribute(), second, k, 1)) continue;
                    for (auto& t : second)
                        terms.push_back({t.variable, -c->multiplier() * t.coefficient});
                    constant -= c->multiplier() * k;
                }
                constant -= c->constant();
                auto rel = c->relation() == LayoutRelation::equal ? LinearSolver::Relation::equal
                           : c->relation() == LayoutRelation::lessThanOrEqual
                               ? LinearSolver::Relation::lessThanOrEqual
                               : LinearSolver::Relation::greaterThanOrEqual;
                bool isDowngraded = std::find(downgraded.begin(), downgraded.end(), c) != downgraded.end();
                double strength = isDowngraded ? 999 : c->priority();
                c->broken_ = isDowngraded;
                if (!e.solver.add(terms, constant, rel, strength)) {
                    failed = c;
                    break;
                }
                ++report.constraints;
            }
            if (failed) break;
        }
        if (failed) {
            foundation::console::print("Unable to simultaneously satisfy constraints.");
            foundation::console::print("Will attempt to recover by breaking constraint " +
                                       failed->description());
            downgraded.push_back(failed);
            report.constraints = 0;
            continue;
        }
        report.broken = downgraded;
        report.variables = e.views.size() * 4 + e.guides.size() * 4;
        // Write the frames back, parents first (positions are relative to the parent's bounds).
        for (std::size_t i = 0; i < order.size(); ++i) {
            if (!constrained[i]) continue;
            View* v = order[i];
            Box b = e.views[v];
            auto parent = v->superview();
            Box p = e.views[parent.get()];
            Rect pb = parent->bounds();
            double x = e.solver.value(b.left) - e.solver.value(p.left) + pb.origin.x;
            double y = e.solver.value(b.top) - e.solver.value(p.top) + pb.origin.y;
            v->setFrame(Rect{x, y, e.solver.value(b.width), e.solver.value(b.height)});
        }
        for (auto& [g, b] : e.guides) {
            auto owner = g->owningView();
            if (!owner) continue;
            Box p = e.views[owner.get()];
            Rect ob = owner->bounds();
            const_cast<LayoutGuide*>(g)->customFrame_ =
                Rect{e.solver.value(b.left) - e.solver.value(p.left) + ob.origin.x,
                     e.solver.value(b.top) - e.solver.value(p.top) + ob.origin.y, e.solver.value(b.width),
                     e.solver.value(b.height)};
        }
        return report;
    }
    return report;
}

} // namespace ui
