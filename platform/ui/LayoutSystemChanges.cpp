// What a solve changes: the frames written back (all of them, or only those the solver moved),
// and the solve after small changes, which reads again only the rows of the views LayoutChanges
// lists and changes them in place.
#include <algorithm>
#include <cmath>

#include "platform/ui/LayoutGuide.hpp"
#include "platform/ui/LayoutSystem.hpp"
#include "platform/ui/View.hpp"

namespace ui {

Rect LayoutSystem::solvedFrame(std::size_t i) const {
    const LinearSolver& s = *solver_;
    int b = static_cast<int>(4 * i);
    View* parent = parents_[i];
    int p = viewBase(parent);
    Rect pb = parent->bounds();
    double x = s.value(b + left) - s.value(p + left) + pb.origin.x;
    double y = s.value(b + top) - s.value(p + top) + pb.origin.y;
    return Rect{x, y, s.value(b + width), s.value(b + height)};
}

void LayoutSystem::writeFrame(std::size_t i) {
    order_[i]->placeFrame(solvedFrame(i), false);
}

void LayoutSystem::writeGuides() {
    const LinearSolver& s = *solver_;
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

void LayoutSystem::writeBack() {
    // Frames go back parents first (positions are relative to the parent's bounds).
    for (std::size_t i = 0; i < order_.size(); ++i)
        if (constrained_[i]) writeFrame(i);
    writeGuides();
}

bool LayoutSystem::noteChange(std::size_t entry, double constant, double strength) {
    const Entry& e = solved_.entries[entry];
    if (constant == e.constant && strength == e.strength) return true;
    // A required equality without a marker cannot change in place: it gets one by a build.
    if (constant != e.constant && e.required() && e.relation == LinearSolver::Relation::equal && !e.editable)
        return false;
    changes_.push_back({entry, constant, strength});
    return true;
}

bool LayoutSystem::solvedTermsAre(const Entry& e, std::span<const Term> terms) const {
    if (e.end - e.begin != terms.size()) return false;
    const Term* old = solved_.terms.data() + e.begin;
    for (std::size_t t = 0; t < terms.size(); ++t)
        if (old[t].variable != terms[t].variable || old[t].coefficient != terms[t].coefficient) return false;
    return true;
}

bool LayoutSystem::applyChanges() {
    // Constants first (the dual simplex keeps the objective optimal), then strengths. A refusal
    // leaves the solver half changed: it is built again.
    for (const Change& change : changes_) {
        Entry& e = solved_.entries[change.entry];
        if (change.constant != e.constant && !solver_->setConstant(handles_[change.entry], change.constant)) {
            forget();
            return false;
        }
        e.constant = change.constant;
    }
    for (const Change& change : changes_) {
        Entry& e = solved_.entries[change.entry];
        if (change.strength != e.strength && !solver_->setStrength(handles_[change.entry], change.strength)) {
            forget();
            return false;
        }
        e.strength = change.strength;
    }
    return true;
}

bool LayoutSystem::rereadView(const LayoutChanges::Change& change) {
    View* v = change.view.get();
    // While the epoch stands no view joined or left this tree: one the last walk did not place is
    // another tree's.
    std::optional<std::size_t> i = placeOf(v);
    if (!i) return true;
    if (*i == 0) return false; // the root's rows are its bounds
    if (change.kind == LayoutChanges::Kind::contentSize) return rereadContentSize(*i);
    if (constrained_[*i]) {
        // Moved by hand where the solver places it: placed again.
        moved_.push_back(static_cast<LinearSolver::Variable>(4 * *i));
    } else {
        // Pinned where it is: its four rows follow its frame.
        Rect f = v->frame(), pb = parents_[*i]->bounds();
        std::size_t at = solved_.rowsAt[*i];
        if (!noteChange(at, -(f.origin.x - pb.origin.x), LinearSolver::requiredStrength) ||
            !noteChange(at + 1, -(f.origin.y - pb.origin.y), LinearSolver::requiredStrength) ||
            !noteChange(at + 2, -f.size.width, LinearSolver::requiredStrength) ||
            !noteChange(at + 3, -f.size.height, LinearSolver::requiredStrength))
            return false;
    }
    // A stack's size follows the sizes of its views.
    for (View* up = parents_[*i]; up && up->placesSubviewsItself();) {
        i = placeOf(up);
        if (!i || !rereadContentSize(*i)) return false;
        up = parents_[*i];
    }
    return true;
}

std::optional<std::size_t> LayoutSystem::placeOf(const View* v) const {
    auto i = static_cast<std::size_t>(v->layoutIndex_);
    if (v->layoutIndex_ < 0 || i >= order_.size() || order_[i] != v) return std::nullopt;
    return i;
}

bool LayoutSystem::rereadContentSize(std::size_t i) {
    if (!constrained_[i]) return true; // placed where it is: its content size is not read
    const View& v = *order_[i];
    Size is = v.intrinsicContentSize();
    const bool hasWidth = is.width != View::noIntrinsicMetric,
               hasHeight = is.height != View::noIntrinsicMetric;
    if ((hasWidth ? 1 : 0) + (hasHeight ? 2 : 0) != solved_.intrinsicAxes[i]) return false;
    std::size_t at = solved_.rowsAt[i];
    auto rows = [&](double size, LayoutAxis axis) {
        at += 2;
        return noteChange(at - 2, -size, std::min(999.0, v.contentCompressionResistancePriority(axis))) &&
               noteChange(at - 1, -size, std::min(999.0, v.contentHuggingPriority(axis)));
    };
    return (!hasWidth || rows(is.width, LayoutAxis::horizontal)) &&
           (!hasHeight || rows(is.height, LayoutAxis::vertical));
}

bool LayoutSystem::refreshChanged(View& root) {
    if (!solver_ || !reusable_ || brokeConstraints_ || seenEpoch_ != LayoutChanges::epoch() ||
        solved_.views != order_.size() || order_.empty() || order_.front() != &root ||
        !LayoutChanges::viewChangesSince(seenChanges_, changedViews_))
        return false;
    changes_.clear();
    moved_.clear();
    for (const auto& change : changedViews_)
        if (!rereadView(change)) return false;
    // Guides and baselines follow places and insets the solver does not see change.
    for (std::uint32_t d : solved_.derived) {
        const Entry& e = solved_.entries[d];
        plan_.terms.clear();
        double constant = 0;
        if (!e.constraint || !constraintTerms(*e.constraint, constant) || !solvedTermsAre(e, plan_.terms) ||
            !noteChange(d, constant, e.strength))
            return false;
    }
    if (changes_.empty()) return true;
    std::sort(changes_.begin(), changes_.end(),
              [](const Change& a, const Change& b) { return a.entry < b.entry; });
    changes_.erase(std::unique(changes_.begin(), changes_.end(),
                               [](const Change& a, const Change& b) { return a.entry == b.entry; }),
                   changes_.end());
    solver_->setChangeLog(&moved_);
    bool applied = applyChanges();
    solver_->setChangeLog(nullptr);
    return applied;
}

bool LayoutSystem::writeBackChanged() {
    written_.clear();
    for (LinearSolver::Variable v : moved_)
        if (static_cast<std::size_t>(v) < 4 * order_.size())
            written_.push_back(static_cast<std::size_t>(v) / 4);
    std::sort(written_.begin(), written_.end());
    written_.erase(std::unique(written_.begin(), written_.end()), written_.end());
    // A frame is relative to the parent's place: children of a moved view move in their parent.
    for (std::size_t k = 0, moved = written_.size(); k < moved; ++k)
        for (auto& child : order_[written_[k]]->subviews_) {
            auto c = placeOf(child.get());
            if (!c) return false;
            written_.push_back(*c);
        }
    std::sort(written_.begin(), written_.end());
    written_.erase(std::unique(written_.begin(), written_.end()), written_.end());
    for (std::size_t i : written_)
        if (constrained_[i]) writeFrame(i);
    writeGuides();
    return true;
}

std::optional<std::string> LayoutSystem::framesDisagree() const {
    // Placed as writeBack places it: the centre, and the size when there is no transform.
    auto near = [](double a, double b) { return std::abs(a - b) <= 1e-6; };
    for (std::size_t i = 0; i < order_.size(); ++i) {
        if (!constrained_[i]) continue;
        const View& v = *order_[i];
        Rect want = solvedFrame(i);
        bool placed = near(want.center().x, v.center().x) && near(want.center().y, v.center().y) &&
                      (!v.transform().isIdentity() ||
                       (near(want.width(), v.bounds().width()) && near(want.height(), v.bounds().height())));
        if (!placed) return "the frame of " + v.layoutName() + " (not written back)";
    }
    return std::nullopt;
}

} // namespace ui
