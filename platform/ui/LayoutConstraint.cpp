/*
 * Builds constraints, installs them on a view and reports changes to them to the layout. A
 * constraint starts inactive from make; setActive finds the view to hold it and passes it over
 * with addConstraint. Later edits to the constant or priority go through invalidate, which moves
 * the layout epoch and asks the holder for a new pass. The description at the end serves the
 * console messages printed when a change is refused.
 */
#include "platform/ui/LayoutConstraint.hpp"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <memory>
#include <sstream>

#include "platform/foundation/Console.hpp"
#include "platform/ui/LayoutChanges.hpp"
#include "platform/ui/LayoutGuide.hpp"
#include "platform/ui/View.hpp"

namespace ui {

std::shared_ptr<LayoutConstraint> LayoutConstraint::make(LayoutItem first, LayoutAttribute fa,
                                                         LayoutRelation r, LayoutItem second,
                                                         LayoutAttribute sa, double m, double c) {
    // The constructor is private, so make_shared cannot reach it. Ownership by shared_ptr matters
    // because setActive calls shared_from_this.
    std::shared_ptr<LayoutConstraint> out(new LayoutConstraint());
    out->first_ = std::move(first);
    out->firstAttribute_ = fa;
    out->relation_ = r;
    out->second_ = std::move(second);
    out->secondAttribute_ = sa;
    out->multiplier_ = m;
    // Taken from the stored items, since the parameters have been moved from by now. A side that
    // is absent leaves a null pointer.
    out->firstView_ = out->first_.view.lock().get();
    out->firstGuide_ = out->first_.guide.lock().get();
    out->secondView_ = out->second_.view.lock().get();
    out->secondGuide_ = out->second_.guide.lock().get();
    static std::atomic<std::uint64_t> serials{0};
    // Counting starts at 1, so the default 0 belongs to no constraint made here.
    out->serial_ = ++serials;
    out->constant_ = c;
    return out;
}

// The epoch moves even for a constraint without a holder; only the layout request needs one.
void LayoutConstraint::invalidate() {
    LayoutChanges::planChanged();
    if (auto h = holder_.lock()) h->setNeedsLayout();
}

void LayoutConstraint::setConstant(double c) {
    // Screens set their constants at every layout; an unchanged one changes nothing.
    if (c == constant_) return;
    // Stays set even if the constant later returns to its first value.
    edited_ = true;
    constant_ = c;
    invalidate();
}

void LayoutConstraint::setPriority(double p) {
    // Clamping comes before the comparisons, so 1200 on an active required constraint becomes 1000
    // and ends as no change. On that same constraint 750 crosses the required line and is refused,
    // while going from 750 to 250 is accepted.
    p = std::clamp(p, 1.0, 1000.0);
    if (active_ && (priority_ >= LayoutPriority::required) != (p >= LayoutPriority::required)) {
        foundation::console::print("Mutating a priority from required to not on an installed constraint (or "
                                   "vice-versa) is not supported. " +
                                   description());
        return;
    }
    if (p == priority_) return;
    priority_ = p;
    invalidate();
}

void LayoutConstraint::setActive(bool active) {
    if (active == active_) return;
    if (!active) {
        // The holder may already be gone; the flag and the reference are cleared either way.
        if (auto h = holder_.lock()) h->removeConstraint(shared_from_this());
        active_ = false;
        holder_.reset();
        return;
    }
    // Held by the nearest common ancestor of the two items.
    auto a = first_.owningView(), b = second_.owningView();
    // Without a living view for the first item there is nowhere to install the constraint, so it
    // stays inactive and nothing is printed.
    if (!a) return;
    std::shared_ptr<View> holder = a;
    if (b) {
        holder.reset();
        // Climbs from the first view itself, so the first match is the nearest. For two siblings
        // the first view fails the test and their parent matches; if b lies inside a, a holds the
        // constraint at once.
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

// Takes the constraints one by one and skips null entries. One that finds no common ancestor
// prints its message and the rest still go ahead.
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
    // Reached only by a value outside the enumeration, as the switch covers every enumerator.
    return "";
}
// A guide is named after its owning view plus a suffix, such as card.safeArea, or card.guide when
// it has no identifier.
std::string itemName(const LayoutItem& item) {
    auto v = item.owningView();
    std::string name = v ? v->layoutName() : std::string("nil");
    if (auto g = item.guide.lock()) {
        name += g->kind() == LayoutGuide::Kind::safeArea ? ".safeArea"
                : g->kind() == LayoutGuide::Kind::layoutMargins
                    ? ".margins"
                    : "." + (g->identifier().empty() ? std::string("guide") : g->identifier());
    }
    return name;
}
} // namespace

// Leaves out what has no effect: multiplier 2, constant -8 and priority 750 might read "a.width >=
// b.width * 2 - 8 @750", while 1, 0 and required add nothing.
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
        // With no second item the constant is the whole right side, so it is printed even when 0.
        out << constant_;
    }
    if (priority_ < LayoutPriority::required) out << " @" << priority_;
    return out.str();
}

} // namespace ui
