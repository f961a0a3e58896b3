#include "platform/ui/LayoutChanges.hpp"

#include "platform/ui/View.hpp"

namespace ui {

void LayoutChanges::intrinsicChanged(View& view) {
    // A view still being made is in no tree yet: joining one is a change of its own.
    auto weak = view.weak_from_this();
    if (weak.expired()) return;
    if (intrinsic_.size() >= maxIntrinsic) {
        base_ += intrinsic_.size();
        intrinsic_.clear();
        planChanged();
    }
    intrinsic_.push_back(std::move(weak));
}

bool LayoutChanges::intrinsicSince(std::uint64_t since, std::vector<std::shared_ptr<View>>& out) {
    out.clear();
    if (since < base_ || since > intrinsicEnd()) return false;
    for (std::size_t i = static_cast<std::size_t>(since - base_); i < intrinsic_.size(); ++i)
        if (auto v = intrinsic_[i].lock()) out.push_back(std::static_pointer_cast<View>(std::move(v)));
    return true;
}

} // namespace ui
