/*
 * Holds the titles, the selected index and an optional tint; the number of segments is derived
 * from the titles. Code and touch set the same index field, but only a touch that changes it
 * notifies listeners.
 */
#pragma once
// A row of segments, one selected; a tap on another sends valueChanged.
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Control.hpp"

namespace ui {

class SegmentedControl : public Control {
  public:
    // Also what setSelectedSegmentIndex stores for an index out of range.
    static constexpr int noSegment = -1;
    explicit SegmentedControl(std::vector<std::string> titles = {});
    int numberOfSegments() const { return static_cast<int>(titles_.size()); }
    void insertSegment(std::string title, int at);
    void removeAllSegments();
    std::string titleForSegment(int index) const;
    void setTitle(std::string title, int index);
    int selectedSegmentIndex() const { return selected_; }
    void setSelectedSegmentIndex(int index);
    std::optional<Color> selectedSegmentTintColor() const { return selectedTint_; }
    void setSelectedSegmentTintColor(std::optional<Color> c) {
        selectedTint_ = c;
        setNeedsDisplay();
    }
    Size intrinsicContentSize() const override;
    void draw(graphics::GraphicsContext& ctx, const Rect& rect) override;
    void touchesEnded(const std::vector<Touch>& touches) override;
    std::string accessibilityText() const override;
    bool isAccessibilityElement() const override { return true; }

  private:
    std::vector<std::string> titles_;
    int selected_ = noSegment;
    // Empty means the selected segment is filled with opaque white.
    std::optional<Color> selectedTint_;
};

} // namespace ui
