/*
 * Keeps a content view pinned inside and reports its fitted height plus the inset above and below
 * as the intrinsic height, or 0 without content or while hidden; the width is left open.
 */
#include "app/interface-kit/StackContainerView.hpp"

#include "app/interface-kit/ViewUtilities.hpp"

void StackContainerView::setContent(std::shared_ptr<ui::View> content, double inset) {
    content_ = std::move(content);
    inset_ = inset;
    addSubview(content_);
    pinEdges(*content_, *this, graphics::EdgeInsets{inset, inset, inset, inset});
    invalidateIntrinsicContentSize();
}

ui::Size StackContainerView::intrinsicContentSize() const {
    if (!content_ || isHidden()) return {noIntrinsicMetric, 0};
    const ui::Size inner = content_->systemLayoutSizeFitting(content_->bounds().size);
    // Content 40 high with an inset of 8 gives 56.
    return {noIntrinsicMetric, inner.height + 2 * inset_};
}
