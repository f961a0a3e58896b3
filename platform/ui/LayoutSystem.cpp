#include "platform/ui/LayoutSystem.hpp"

#include <algorithm>

#include "platform/foundation/Console.hpp"
#include "platform/ui/LayoutConstraint.hpp"
#include "platform/ui/LayoutGuide.hpp"
#include "platform/ui/View.hpp"

namespace ui {
namespace {

using Relation = LinearSolver::Relation;
constexpr double required = LinearSolver::requiredStrength;

// A box's variables follow its base: left, top, width, height.
enum Field { left = 0, top = 1, width = 2, height = 3 };

} // namespace

bool LayoutSystem::Plan::sameShape(const Plan& other) const {
    if (views != other.views || guides != other.guides || entries.size() != other.entries.size() ||
        terms.size() != other.terms.size())
        return false;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Entry &a = entries[i], &b = other.entries[i];
        if (a.begin != b.begin || a.end != b.end || a.relation != b.relation || a.required() != b.required())
            return false;
    }
    for (std::size_t i = 0; i < terms.size(); ++i)
        if (terms[i].variable != other.terms[i].variable ||
            terms[i].coefficient != other.terms[i].coefficient)
            return false;
    return true;
}

void LayoutSystem::gather(View& v) {
    v.layoutIndex_ = static_cast<int>(order_.size());
    order_.push_back(&v);
    for (auto& s : v.subviews())
        gather(*s);
}

void LayoutSystem::collect(View& root) {
    order_.clear();
    guides_.clear();
    gather(root);
    constrained_.assign(order_.size(), false);
}

int LayoutSystem::viewBase(const View* view) const {
    int i = view ? view->layoutIndex_ : -1;
    if (i < 0 || static_cast<std::size_t>(i) >= order_.size() || order_[static_cast<std::size_t>(i)] != view)
        return -1;
    return 4 * i;
}

int LayoutSystem::guideBase(const LayoutGuide* guide) {
    auto it = std::find(guides_.begin(), guides_.end(), guide);
    std::size_t g = static_cast<std::size_t>(it - guides_.begin());
    if (it == guides_.end()) guides_.push_back(guide);
    return static_cast<int>(4 * (order_.size() + g));
}

void LayoutSystem::addEntry(std::size_t termsBegin, Relation relation, double constant, double strength,
                            LayoutConstraint* constraint) {
    Entry e;
    e.begin = static_cast<std::uint32_t>(termsBegin);
    e.end = static_cast<std::uint32_t>(plan_.terms.size());
    e.relation = relation;
    e.constant = constant;
    e.strength = strength;
    e.constraint = constraint;
    plan_.entries.push_back(e);
}

bool LayoutSystem::expression(const LayoutItem& item, LayoutAttribute attr, double& constant) {
    auto guide = item.guide.lock();
    auto view = item.owningView();
    int base = viewBase(view.get());
    if (base < 0) return false;
    EdgeInsets inset;
    if (guide && guide->kind() == LayoutGuide::Kind::custom) {
        base = guideBase(guide.get());
    } else if (guide) {
        inset = guide->kind() == LayoutGuide::Kind::safeArea ? view->safeAreaInsets()
                : view->insetsLayoutMarginsFromSafeArea()    ? view->layoutMargins() + view->safeAreaInsets()
                                                             : view->layoutMargins();
    }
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

void LayoutSystem::plan(View& root) {
    plan_.terms.clear();
    plan_.entries.clear();
    // Views not placed by constraints stay where they are; the root keeps its bounds.
    for (std::size_t i = 0; i < order_.size(); ++i) {
        View* v = order_[i];
        int b = static_cast<int>(4 * i);
        auto parent = v->superview();
        bool stackPlaced = parent && parent->placesSubviewsItself() && !parent->isHidden();
        constrained_[i] = v != &root && !v->translatesAutoresizingMaskIntoConstraints() && !stackPlaced;
        auto pin = [&](std::vector<Term> terms, double constant, Relation relation, double strength) {
            std::size_t begin = plan_.terms.size();
            plan_.terms.insert(plan_.terms.end(), terms.begin(), terms.end());
            addEntry(begin, relation, constant, strength, nullptr);
        };
        if (v == &root) {
            Rect bb = root.bounds();
            pin({{b + left, 1}}, -bb.origin.x, Relation::equal, required);
            pin({{b + top, 1}}, -bb.origin.y, Relation::equal, required);
            pin({{b + width, 1}}, -bb.size.width, Relation::equal, required);
            pin({{b + height, 1}}, -bb.size.height, Relation::equal, required);
            continue;
        }
        int p = viewBase(parent.get());
        Rect pb = parent->bounds();
        if (!constrained_[i]) {
            Rect f = v->frame();
            pin({{b + left, 1}, {p + left, -1}}, -(f.origin.x - pb.origin.x), Relation::equal, required);
            pin({{b + top, 1}, {p + top, -1}}, -(f.origin.y - pb.origin.y), Relation::equal, required);
            pin({{b + width, 1}}, -f.size.width, Relation::equal, required);
            pin({{b + height, 1}}, -f.size.height, Relation::equal, required);
            continue;
        }
        Size is = v->intrinsicContentSize();
        if (is.width != View::noIntrinsicMetric) {
            pin({{b + width, 1}}, -is.width, Relation::greaterThanOrEqual,
                std::min(999.0, v->contentCompressionResistancePriority(LayoutAxis::horizontal)));
            pin({{b + width, 1}}, -is.width, Relation::lessThanOrEqual,
                std::min(999.0, v->contentHuggingPriority(LayoutAxis::horizontal)));
        }
        if (is.height != View::noIntrinsicMetric) {
            pin({{b + height, 1}}, -is.height, Relation::greaterThanOrEqual,
                std::min(999.0, v->contentCompressionResistancePriority(LayoutAxis::vertical)));
            pin({{b + height, 1}}, -is.height, Relation::lessThanOrEqual,
                std::min(999.0, v->contentHuggingPriority(LayoutAxis::vertical)));
        }
    }
    for (View* v : order_) {
        for (auto& c : v->constraints()) {
            std::size_t begin = plan_.terms.size();
            double constant = 0;
            bool ok = expression(c->firstItem(), c->firstAttribute(), constant);
            if (ok && !c->secondItem().isNull()) {
                std::size_t second = plan_.terms.size();
                double k = 0;
                ok = expression(c->secondItem(), c->secondAttribute(), k);
                for (std::size_t t = second; ok && t < plan_.terms.size(); ++t)
                    plan_.terms[t].coefficient *= -c->multiplier();
                constant -= c->multiplier() * k;
            }
            if (!ok) {
                plan_.terms.resize(begin);
                continue;
            }
            constant -= c->constant();
            auto rel = c->relation() == LayoutRelation::equal             ? Relation::equal
                       : c->relation() == LayoutRelation::lessThanOrEqual ? Relation::lessThanOrEqual
                                                                          : Relation::greaterThanOrEqual;
            addEntry(begin, rel, constant, c->priority(), c.get());
            plan_.entries.back().editable = c->edited_;
        }
    }
    plan_.views = order_.size();
    plan_.guides = guides_.size();
}

bool LayoutSystem::update() {
    if (!solver_ || brokeConstraints_ || !plan_.sameShape(solved_)) return false;
    auto& entries = plan_.entries;
    const auto& before = solved_.entries;
    bool needsMarkers = false;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        Entry& e = entries[i];
        if (!e.required() || e.relation != Relation::equal) continue;
        // Once a required equality changed it keeps a marker, so that the next change is in place.
        e.editable = e.editable || before[i].editable || e.constant != before[i].constant;
        needsMarkers = needsMarkers || e.editable != before[i].editable;
    }
    if (needsMarkers) return false;
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i].constant != before[i].constant &&
            !solver_->setConstant(handles_[i], entries[i].constant))
            return false;
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i].strength != before[i].strength &&
            !solver_->setStrength(handles_[i], entries[i].strength))
            return false;
    for (auto& e : entries)
        if (e.constraint) e.constraint->broken_ = false;
    return true;
}

std::optional<std::size_t> LayoutSystem::build() {
    solver_.emplace();
    handles_.assign(plan_.entries.size(), -1);
    LinearSolver& solver = *solver_;
    for (std::size_t v = 0; v < 4 * plan_.views; ++v)
        solver.newVariable();
    // Guides' variables come as their first constraint does, four at a time.
    int variables = static_cast<int>(4 * plan_.views);
    std::vector<Term> terms;
    for (std::size_t i = 0; i < plan_.entries.size(); ++i) {
        const Entry& e = plan_.entries[i];
        terms.assign(plan_.terms.begin() + e.begin, plan_.terms.begin() + e.end);
        for (const Term& t : terms)
            while (t.variable >= variables) {
                for (int k = 0; k < 4; ++k)
                    solver.newVariable();
                variables += 4;
            }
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

void LayoutSystem::writeBack() {
    LinearSolver& s = *solver_;
    // Frames go back parents first (positions are relative to the parent's bounds).
    for (std::size_t i = 0; i < order_.size(); ++i) {
        if (!constrained_[i]) continue;
        View* v = order_[i];
        int b = static_cast<int>(4 * i);
        auto parent = v->superview();
        int p = viewBase(parent.get());
        Rect pb = parent->bounds();
        double x = s.value(b + left) - s.value(p + left) + pb.origin.x;
        double y = s.value(b + top) - s.value(p + top) + pb.origin.y;
        v->setFrame(Rect{x, y, s.value(b + width), s.value(b + height)});
    }
    for (std::size_t g = 0; g < guides_.size(); ++g) {
        auto owner = guides_[g]->owningView();
        int p = viewBase(owner.get());
        if (p < 0) continue;
        int b = static_cast<int>(4 * (order_.size() + g));
        Rect ob = owner->bounds();
        const_cast<LayoutGuide*>(guides_[g])->customFrame_ =
            Rect{s.value(b + left) - s.value(p + left) + ob.origin.x,
                 s.value(b + top) - s.value(p + top) + ob.origin.y, s.value(b + width), s.value(b + height)};
    }
}

LayoutEngine::Report LayoutSystem::solve(View& root) {
    collect(root);
    plan(root);
    LayoutEngine::Report report;
    auto countConstraints = [&] {
        for (const Entry& e : plan_.entries)
            report.constraints += e.constraint != nullptr;
        report.variables = 4 * (plan_.views + plan_.guides);
    };
    if (update()) {
        countConstraints();
        std::swap(plan_, solved_);
        writeBack();
        return report;
    }
    std::vector<std::shared_ptr<LayoutConstraint>> downgraded;
    for (int attempt = 0; attempt < 16; ++attempt) {
        auto failed = build();
        if (failed) {
            Entry& e = plan_.entries[*failed];
            foundation::console::print("Unable to simultaneously satisfy constraints.");
            foundation::console::print("Will attempt to recover by breaking constraint " +
                                       e.constraint->description());
            downgraded.push_back(e.constraint->shared_from_this());
            // Broken as the platform breaks one: kept as strongly as an optional constraint can be.
            e.strength = 999;
            continue;
        }
        brokeConstraints_ = !downgraded.empty();
        report.broken = downgraded;
        countConstraints();
        std::swap(plan_, solved_);
        writeBack();
        return report;
    }
    solver_.reset();
    return report;
}

} // namespace ui
