#pragma once
// A row of the settings screens as one button: a tap anywhere on it works the row's control as a
// tap on the control would (a button's action, a switch's flip, a field's editing), and while it
// is pressed the theme's elevated background shows behind it at half strength, with rounded
// corners of 8 points.
#include <memory>

#include "platform/ui/Button.hpp"

class SettingsRowButton : public ui::Button {
  public:
    SettingsRowButton();

    std::shared_ptr<ui::Control> control() const { return control_.lock(); }
    void setControl(const std::shared_ptr<ui::Control>& control) { control_ = control; }

    void draw(graphics::GraphicsContext& ctx, const ui::Rect& rect) override;
    void didTap() override;

  private:
    std::weak_ptr<ui::Control> control_;
};
