/*
 * Builds a custom button whose primary action is its menu, then reapplies the value's image, tint
 * and menu on updates.
 */
#include "packages/widget-components/KTMenuButton.hpp"

std::optional<graphics::Image> KTMenuButton::image() const {
    // An empty name sets no image, so an update can also clear an earlier one.
    if (systemImageName_.empty()) return std::nullopt;
    return graphics::Image::systemImage(systemImageName_);
}

std::shared_ptr<ui::Button> KTMenuButton::makeUIView(RepresentableContext&) const {
    auto button = ui::make<ui::Button>(ui::Button::Type::custom);
    button->setImage(image(), ui::stateNormal);
    button->setMenu(menu_);
    // Without this a plain tap would not open the menu.
    button->setShowsMenuAsPrimaryAction(true);
    button->setTintColor(tintColor_);
    return button;
}

void KTMenuButton::updateUIView(ui::Button& button, RepresentableContext&) const {
    button.setImage(image(), ui::stateNormal);
    button.setTintColor(tintColor_);
    button.setMenu(menu_);
    // At 750 the button resists growing past its natural size on both axes.
    button.setContentHuggingPriority(750, ui::LayoutAxis::vertical);
    button.setContentHuggingPriority(750, ui::LayoutAxis::horizontal);
}
