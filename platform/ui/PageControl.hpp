#pragma once
// The dots of a paged view; a tap beside the current one moves to the next or previous page.
#include <algorithm>
#include <optional>

#include "platform/ui/Control.hpp"

namespace ui {

class PageControl : public Control {
  public:
    int numberOfPages() const { return pages_; }
    void setNumberOfPages(int n);
    int currentPage() const { return current_; }
    void setCurrentPage(int p);
    bool hidesForSinglePage() const { return hidesForSingle_; }
    void setHidesForSinglePage(bool h) {
        hidesForSingle_ = h;
        setNeedsDisplay();
    }
    std::optional<Color> currentPageIndicatorTintColor() const { return currentTint_; }
    void setCurrentPageIndicatorTintColor(std::optional<Color> c) {
        currentTint_ = c;
        setNeedsDisplay();
    }
    // The other pages' dots; unset: the current dot's colour at 30 %, so they show wherever it does.
    std::optional<Color> pageIndicatorTintColor() const { return otherTint_; }
    void setPageIndicatorTintColor(std::optional<Color> c) {
        otherTint_ = c;
        setNeedsDisplay();
    }
    Size intrinsicContentSize() const override { return {std::max(0, pages_) * 16.0 + 8, 26}; }
    void draw(graphics::GraphicsContext& ctx, const Rect& rect) override;
    void touchesEnded(const std::vector<Touch>& touches) override;

  private:
    int pages_ = 0, current_ = 0;
    bool hidesForSingle_ = false;
    std::optional<Color> currentTint_, otherTint_;
};

} // namespace ui
