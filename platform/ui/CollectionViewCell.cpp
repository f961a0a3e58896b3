/*
 * Makes the cell's content view on first request, beneath the other subviews, and fits it to the
 * bounds.
 */
#include "platform/ui/CollectionViewCell.hpp"

namespace ui {

std::shared_ptr<View> CollectionViewCell::contentView() {
    if (!content_) {
        content_ = make<View>(bounds());
        insertSubview(content_, 0);
    }
    return content_;
}

void CollectionViewCell::layoutSubviews() {
    if (content_) content_->setFrame(bounds());
}

} // namespace ui
