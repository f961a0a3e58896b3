/*
 * Arranges the visible views of a list along one axis. intrinsicContentSize works out the room
 * they want, and layoutSubviews gives them frames: it measures the views, sums the gaps, lets the
 * distribution change sizes or gaps, then places the views one after another by the alignment.
 * Both measure through itemSize. Changes to the list or the settings go through relayout.
 */
#include "platform/ui/StackView.hpp"

#include <algorithm>

namespace ui {

StackView::StackView(std::vector<std::shared_ptr<View>> arranged) {
    for (auto& v : arranged) {
        // Only recorded here; layoutSubviews adds it as a subview.
        arranged_.push_back(v);
    }
}

void StackView::addArrangedSubview(std::shared_ptr<View> v) {
    insertArrangedSubview(std::move(v), arranged_.size());
}

void StackView::insertArrangedSubview(std::shared_ptr<View> v, std::size_t index) {
    if (!v) return;
    // Taking it out first makes inserting a listed view a move, and index counts the list without
    // it: A at 2 in A, B, C gives B, C, A. The limit below covers an index left past the end, as
    // addArrangedSubview passes for a view already listed.
    arranged_.erase(std::remove(arranged_.begin(), arranged_.end(), v), arranged_.end());
    arranged_.insert(arranged_.begin() + static_cast<std::ptrdiff_t>(std::min(index, arranged_.size())), v);
    if (v->superview().get() != this) addSubview(v);
    relayout();
}

void StackView::removeArrangedSubview(const View* v) {
    // The view leaves the list but stays a subview, no longer placed by this layout.
    arranged_.erase(std::remove_if(arranged_.begin(), arranged_.end(), [&](auto& a) { return a.get() == v; }),
                    arranged_.end());
    relayout();
}

void StackView::setCustomSpacing(double s, const View* after) {
    custom_[after] = s;
    relayout();
}

void StackView::relayout() {
    invalidateIntrinsicContentSize();
    setNeedsLayout();
}

Size StackView::itemSize(const View& v) const {
    return v.systemLayoutSizeFitting(v.bounds().size);
}

Size StackView::intrinsicContentSize() const {
    bool horizontal = axis_ == Axis::horizontal;
    double along = 0, cross = 0;
    int n = 0;
    for (std::size_t i = 0; i < arranged_.size(); ++i) {
        const auto& v = arranged_[i];
        if (v->isHidden()) continue;
        Size s = itemSize(*v);
        if (n > 0) {
            auto it = custom_.find(arranged_[i - 1].get());
            along += it == custom_.end() ? spacing_ : it->second;
        }
        along += horizontal ? s.width : s.height;
        cross = std::max(cross, horizontal ? s.height : s.width);
        ++n;
    }
    if (distribution_ == Distribution::fillEqually && n > 0) {
        double biggest = 0;
        for (auto& v : arranged_)
            if (!v->isHidden())
                biggest = std::max(biggest, horizontal ? itemSize(*v).width : itemSize(*v).height);
        // Each view gets the room of the biggest: 30, 50 and 40 with spacing 8 need 50 * 3 + 16 =
        // 166.
        along = biggest * n + spacing_ * (n - 1);
    }
    EdgeInsets m = marginsRelative_ ? layoutMargins() : EdgeInsets{};
    return horizontal ? Size{along + m.left + m.right, cross + m.top + m.bottom}
                      : Size{cross + m.left + m.right, along + m.top + m.bottom};
}

void StackView::layoutSubviews() {
    for (auto& v : arranged_)
        if (v->superview().get() != this) addSubview(v);
    std::vector<View*> items;
    for (auto& v : arranged_)
        if (!v->isHidden()) items.push_back(v.get());
    // Needed before the code below, where items.size() - 1 would wrap around on an empty list.
    if (items.empty()) return;
    bool horizontal = axis_ == Axis::horizontal;
    Rect area = marginsRelative_ ? bounds().inset(layoutMargins()) : bounds();
    double available = horizontal ? area.width() : area.height();
    double crossSize = horizontal ? area.height() : area.width();
    std::vector<double> gaps(items.size(), 0);
    double totalGaps = 0;
    for (std::size_t i = 0; i + 1 < items.size(); ++i) {
        auto it = custom_.find(items[i]);
        gaps[i] = it == custom_.end() ? spacing_ : it->second;
        totalGaps += gaps[i];
    }
    std::vector<double> sizes;
    double natural = 0;
    for (View* v : items) {
        Size s = itemSize(*v);
        sizes.push_back(horizontal ? s.width : s.height);
        natural += sizes.back();
    }
    // Negative when the views do not fit. With 310 available, views of 50 and 100 and a gap of 10,
    // extra is 150; the cases below use these numbers.
    double extra = available - totalGaps - natural;
    switch (distribution_) {
    case Distribution::fillEqually:
        // Both views become 150, whatever they measured.
        for (auto& s : sizes)
            s = std::max(0.0, (available - totalGaps) / items.size());
        break;
    case Distribution::fillProportionally:
        // Shares out 300 in proportion: 100 and 200. Sizes that sum to zero are left alone, which
        // avoids dividing by zero.
        if (natural > 0)
            for (auto& s : sizes)
                s = std::max(0.0, s / natural * (available - totalGaps));
        break;
    case Distribution::equalSpacing:
    case Distribution::equalCentering:
        // The sizes stay and the gap grows to 160. When space is short the gaps stay too, and the
        // views run past the end.
        if (items.size() > 1 && extra > 0)
            for (std::size_t i = 0; i + 1 < items.size(); ++i)
                gaps[i] += extra / (items.size() - 1);
        break;
    case Distribution::fill: {
        // Extra space goes to the item that hugs least; a shortfall comes from the one that resists least.
        LayoutAxis ax = horizontal ? LayoutAxis::horizontal : LayoutAxis::vertical;
        std::size_t pick = items.size() - 1;
        double best = 1e9;
        for (std::size_t i = 0; i < items.size(); ++i) {
            double p = extra >= 0 ? items[i]->contentHuggingPriority(ax)
                                  : items[i]->contentCompressionResistancePriority(ax);
            // Strictly less, so the first of equal priorities is picked.
            if (p < best) best = p, pick = i;
        }
        // The picked view alone takes the whole 150. A shortfall larger than its size leaves it at
        // 0, and the rest overflows.
        sizes[pick] = std::max(0.0, sizes[pick] + extra);
        break;
    }
    }
    double pos = horizontal ? area.minX() : area.minY();
    for (std::size_t i = 0; i < items.size(); ++i) {
        View* v = items[i];
        Size s = itemSize(*v);
        double itemCross = horizontal ? s.height : s.width;
        double c0 = horizontal ? area.minY() : area.minX(), c = c0, cs = itemCross;
        switch (alignment_) {
        case Alignment::fill:
            c = c0, cs = crossSize;
            break;
        case Alignment::leading:
            c = c0;
            break;
        case Alignment::center:
        case Alignment::firstBaseline:
        case Alignment::lastBaseline:
            // A view of 20 in a cross size of 50 starts 15 in; a larger one sticks out equally on
            // both sides.
            c = c0 + (crossSize - itemCross) / 2;
            break;
        case Alignment::trailing:
            c = c0 + crossSize - itemCross;
            break;
        }
        v->setFrame(horizontal ? Rect{pos, c, sizes[i], cs} : Rect{c, pos, cs, sizes[i]});
        pos += sizes[i] + gaps[i];
    }
}

} // namespace ui
