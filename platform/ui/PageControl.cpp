/*
 * Keeps the current page within the page count, draws the dots in 16-point cells centred in the
 * bounds, and moves one page per tap. Only a tap that changes the page sends valueChanged; the
 * setters stay silent.
 */
#include "platform/ui/PageControl.hpp"

#include <algorithm>

namespace ui {

void PageControl::setNumberOfPages(int n) {
    pages_ = std::max(0, n);
    // Without pages the upper bound would be -1, below the lower one; the inner max keeps it at 0.
    current_ = std::clamp(current_, 0, std::max(0, pages_ - 1));
    invalidateIntrinsicContentSize();
}

void PageControl::setCurrentPage(int p) {
    current_ = std::clamp(p, 0, std::max(0, pages_ - 1));
    setNeedsDisplay();
}

void PageControl::draw(graphics::GraphicsContext& ctx, const Rect&) {
    if (pages_ == 0 || (hidesForSingle_ && pages_ == 1)) return;
    Rect b = bounds();
    double total = pages_ * 16.0;
    const Color current = currentTint_.value_or(Color{0, 0, 0, 1});
    const Color other = otherTint_.value_or(current.withAlphaComponent(current.alpha * 0.3));
    for (int i = 0; i < pages_; ++i) {
        ctx.setFillColor(i == current_ ? current : other);
        // With three pages around a centre of 100, the dots start at 80, 96 and 112.
        ctx.fillEllipse(Rect{b.midX() - total / 2 + i * 16.0 + 4, b.midY() - 4, 8, 8});
    }
}

void PageControl::touchesEnded(const std::vector<Touch>& touches) {
    Control::touchesEnded(touches);
    if (!isEnabled() || touches.empty() || pages_ == 0) return;
    // A tap right of the current dot goes forward one page, left of it back one.
    Point p = touches.front().location(this);
    // The centre of the current dot: in the same example, 100 for page 1.
    double currentX = bounds().midX() - pages_ * 8.0 + current_ * 16.0 + 8;
    int next = std::clamp(current_ + (p.x > currentX ? 1 : -1), 0, pages_ - 1);
    if (next == current_) return;
    current_ = next;
    setNeedsDisplay();
    sendActions(valueChanged);
}

} // namespace ui
