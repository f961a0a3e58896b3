#include "app/quick-actions/QAKeyboardBar.hpp"

#include "app/pickers/ScreenParts.hpp"
#include "app/preferences/ColorOperations.hpp"
#include "app/preferences/ThemeManager.hpp"
#include "app/preferences/UserDefaultsManager.hpp"
#include "platform/foundation/StringTable.hpp"
#include "platform/ui/Control.hpp"
#include "platform/ui/LayoutConstraint.hpp"

std::shared_ptr<QAKeyboardBar> QAKeyboardBar::make(std::function<void()> done) {
    auto bar = ui::make<QAKeyboardBar>(ui::Rect{0, 0, 320, 44});
    bar->kbDismissBtn_ = ui::make<ui::Button>(ui::Button::Type::custom);
    const auto& button = bar->kbDismissBtn_;
    button->setTitle(foundation::T("Done"), ui::stateNormal);
    button->setAccessibilityIdentifier("kbDismissBtn");
    addConstrained(*bar, {button});
    ui::LayoutConstraint::activate({
        button->trailingAnchor().constraintEqualTo(bar->trailingAnchor(), -16),
        button->centerYAnchor().constraintEqualTo(bar->centerYAnchor()),
    });
    button->addTarget([done = std::move(done)](ui::Control&) { done(); }, ui::touchUpInside);
    return bar;
}

void QAKeyboardBar::applyTheme(bool light) {
    setBackgroundColor(light ? graphics::Color::hsb(0.6, 0.05, 0.86) : graphics::Color{0, 0, 0, 0});
    const double size = 14 + UserDefaultsManager::shared().fontScaleFactor();
    kbDismissBtn_->setTitleFont(bodyFont(size, graphics::FontWeight::regular, graphics::FontWeight::medium));
    const auto colour = ThemeManager::contrastTextColor();
    kbDismissBtn_->setTitleColor(colour, ui::stateNormal);
    kbDismissBtn_->setTitleColor(colour.withAlphaComponent(0.5), ui::stateHighlighted);
}

void QAKeyboardBar::styleField(ui::TextField& field, std::optional<graphics::Color> background) {
    if (background) field.setTintColor(contrastingTextColor(*background));
    const double size = 17 + UserDefaultsManager::shared().fontScaleFactor();
    field.setFont(bodyFont(size, graphics::FontWeight::regular, graphics::FontWeight::medium));
    field.setTextColor(ThemeManager::tintColor());
}
