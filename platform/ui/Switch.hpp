/*
 * Holds the state and the two optional tints that draw reads; each setter stores its value and
 * then asks for a redraw, so a change shows without further calls.
 */
#pragma once
// An on/off switch; a tap toggles it and sends valueChanged.
#include <optional>

#include "platform/ui/Control.hpp"

namespace ui {

class Switch : public Control {
  public:
    Switch();
    bool isOn() const { return on_; }
    void setOn(bool on, bool animated = false);
    std::optional<Color> onTintColor() const { return onTint_; }
    void setOnTintColor(std::optional<Color> c) {
        onTint_ = c;
        setNeedsDisplay();
    }
    std::optional<Color> thumbTintColor() const { return thumbTint_; }
    void setThumbTintColor(std::optional<Color> c) {
        thumbTint_ = c;
        setNeedsDisplay();
    }
    // Matches the track size that draw uses, which does not scale with the bounds.
    Size intrinsicContentSize() const override { return {51, 31}; }
    void draw(graphics::GraphicsContext& ctx, const Rect& rect) override;
    void didTap() override;
    bool isAccessibilityElement() const override { return true; }

  private:
    bool on_ = false;
    // While empty, draw falls back to system green for the on track and white for the thumb.
    std::optional<Color> onTint_, thumbTint_;
};

} // namespace ui
