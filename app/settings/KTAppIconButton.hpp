#pragma once
// An app icon as a button: a rounded mask and a border stroked along it, thin and grey normally,
// thick in `selectedBorderColor` while `iconSelected`. Whoever changes the selection, the colour or
// `isWhite` calls `updateBorder` afterwards. The rounded path is made once, from the bounds at
// creation.
#include <memory>

#include "platform/ui/Button.hpp"
#include "platform/ui/ShapeLayer.hpp"

class KTAppIconButton : public ui::Button {
  public:
    explicit KTAppIconButton(ui::Rect frame);

    int cornerRadius() const { return cornerRadius_; }
    double borderWidth() const { return borderWidth_; }
    double selectedBorderWidth() const { return selectedBorderWidth_; }
    graphics::Color borderColor() const { return borderColor_; }
    graphics::Color selectedBorderColor() const { return selectedBorderColor_; }
    void setSelectedBorderColor(graphics::Color c) { selectedBorderColor_ = c; }
    bool isWhite() const { return isWhite_; }
    void setIsWhite(bool w) { isWhite_ = w; }
    bool iconSelected() const { return iconSelected_; }
    void setIconSelected(bool s) { iconSelected_ = s; }
    const std::shared_ptr<ui::ShapeLayer>& borderLayer() const { return borderLayer_; }

    void updateBorder();
    void layoutSubviews() override;

  private:
    int cornerRadius_ = 12;
    double borderWidth_ = 1;
    double selectedBorderWidth_ = 6;
    graphics::Color borderColor_ = graphics::Color::white(0.5, 0.5);
    graphics::Color selectedBorderColor_;
    bool isWhite_ = false;
    bool iconSelected_ = false;
    std::shared_ptr<ui::ShapeLayer> borderLayer_ = std::make_shared<ui::ShapeLayer>();
};
