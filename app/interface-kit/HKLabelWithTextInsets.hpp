#pragma once
// A label that draws its text inside four inner margins; its fitting size grows by them.
#include "platform/ui/Label.hpp"

class HKLabelWithTextInsets : public ui::Label {
  public:
    using ui::Label::Label;

    graphics::EdgeInsets textInsets() const { return textInsets_; }
    void setTextInsets(graphics::EdgeInsets insets);
    double topTextInset() const { return textInsets_.top; }
    void setTopTextInset(double v);
    double leftTextInset() const { return textInsets_.left; }
    void setLeftTextInset(double v);
    double bottomTextInset() const { return textInsets_.bottom; }
    void setBottomTextInset(double v);
    double rightTextInset() const { return textInsets_.right; }
    void setRightTextInset(double v);

    ui::Size intrinsicContentSize() const override;
    ui::Size sizeThatFits(ui::Size size) const override;
    // The bounds less the insets: the text wraps, fits and draws there.
    ui::Rect textRect(const ui::Rect& bounds) const override { return bounds.inset(textInsets_); }

  private:
    graphics::EdgeInsets textInsets_;
};
