/*
 * Makes a settings row behave as one large button that passes its tap on to the control it holds
 * weakly, and paints a background while pressed. The background goes down before the base class
 * draws, so it stays behind.
 */
#include "app/settings/SettingsRowButton.hpp"

#include "app/preferences/ThemeManager.hpp"
#include "platform/graphics/GraphicsContext.hpp"

SettingsRowButton::SettingsRowButton() : ui::Button(ui::Button::Type::custom) {
    layer().setCornerRadius(8);
    setClipsToBounds(true);
}

void SettingsRowButton::draw(graphics::GraphicsContext& ctx, const ui::Rect& rect) {
    // The pressed background follows the theme at every press.
    if (isHighlighted()) {
        ctx.setFillColor(ThemeManager::elevatedBackgroundColor().withAlphaComponent(0.5));
        ctx.fill(bounds());
    }
    ui::Button::draw(ctx, rect);
}

void SettingsRowButton::didTap() {
    ui::Button::didTap();
    auto control = control_.lock();
    // A row whose control is gone, disabled or hidden still handles its own tap but passes nothing
    // on.
    if (control && control->isEnabled() && !control->isHidden()) control->didTap();
}
