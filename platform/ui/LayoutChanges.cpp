#include "platform/ui/LayoutChanges.hpp"

#include "platform/ui/View.hpp"

namespace ui {

void LayoutChanges::viewChanged(View& view, Kind kind) {
    ++measures_;
    // A view still being made is in no tree yet: joining one is a change of its own.
    auto weak = view.weak_from_this();
    if (weak.expired()) return;
    if (changes_.size() >= maxChanges) {
        base_ += changes_.size();
        changes_.clear();
        planChanged();
    }
    changes_.emplace_back(std::move(weak), kind);
}

bool LayoutChanges::viewChangesSince(std::uint64_t since, std::vector<Change>& out) {
    out.clear();
    if (since < base_ || since > viewChangesEnd()) return false;
    for (std::size_t i = static_cast<std::size_t>(since - base_); i < changes_.size(); ++i)
        if (auto v = changes_[i].first.lock())
            out.push_back({std::static_pointer_cast<View>(std::move(v)), changes_[i].second});
    return true;
}

} // namespace ui
