/*
 * Draws the rounded icon button with two shape layers that share one path: a mask that cuts the
 * icon and a border stroked on top. The constructor builds both, and updateBorder() then sets the
 * stroke from the current selection, also on each layout pass.
 */
#include "app/settings/KTAppIconButton.hpp"

#include "platform/ui/SystemColors.hpp"

KTAppIconButton::KTAppIconButton(ui::Rect frame)
    : ui::Button(ui::Button::Type::custom), selectedBorderColor_(ui::systemColors::green()) {
    setFrame(frame);
    setBackgroundColor(graphics::Color{0, 0, 0, 0});
    const auto path = graphics::Path::roundedRect(bounds(), cornerRadius_);
    auto mask = std::make_shared<ui::ShapeLayer>();
    mask->setPath(path);
    mask->setFillColor(graphics::Color::black());
    mask->setFrame(bounds());
    layer().setMask(mask);
    borderLayer_->setPath(path);
    borderLayer_->setFillColor(graphics::Color{0, 0, 0, 0});
    borderLayer_->setFrame(bounds());
    layer().addSublayer(borderLayer_);
    updateBorder();
}

void KTAppIconButton::updateBorder() {
    borderLayer_->setLineWidth(borderWidth_);
    borderLayer_->setStrokeColor(borderColor_);
    borderLayer_->setFrame(bounds());
    // The normal stroke is set first and overridden here, so deselecting needs no branch of its
    // own.
    if (iconSelected_) {
        borderLayer_->setStrokeColor(selectedBorderColor_);
        borderLayer_->setLineWidth(selectedBorderWidth_);
    }
}

void KTAppIconButton::layoutSubviews() {
    ui::Button::layoutSubviews();
    updateBorder();
}
