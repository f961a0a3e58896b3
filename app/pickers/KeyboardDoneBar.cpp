/*
 * Makes the bar, adds its button and wires the tap to the caller's callback; colours and font come
 * later, from applyTheme. The button has to exist before the theme is applied, because applyTheme
 * uses it without a null check.
 */
#include "app/pickers/KeyboardDoneBar.hpp"

#include "app/pickers/ScreenParts.hpp"
#include "app/preferences/ThemeManager.hpp"
#include "app/preferences/UserDefaultsManager.hpp"
#include "platform/foundation/StringTable.hpp"
#include "platform/ui/Control.hpp"
#include "platform/ui/LayoutConstraint.hpp"

// The 320 x 44 frame is only a starting size; the button is placed by constraints and follows the
// bar's real width.
std::shared_ptr<KeyboardDoneBar> KeyboardDoneBar::make(std::function<void()> done) {
    auto bar = ui::make<KeyboardDoneBar>(ui::Rect{0, 0, 320, 44});
    bar->addDoneButton(std::move(done));
    return bar;
}

void KeyboardDoneBar::addDoneButton(std::function<void()> done) {
    kbDismissBtn_ = ui::make<ui::Button>(ui::Button::Type::custom);
    kbDismissBtn_->setTitle(foundation::T("Done"), ui::stateNormal);
    kbDismissBtn_->setAccessibilityIdentifier("kbDismissBtn");
    addConstrained(*this, {kbDismissBtn_});
    ui::LayoutConstraint::activate({
        kbDismissBtn_->trailingAnchor().constraintEqualTo(trailingAnchor(), -16),
        kbDismissBtn_->centerYAnchor().constraintEqualTo(centerYAnchor()),
    });
    // The button owns `done` for its lifetime. It must not be empty, since calling an empty
    // std::function throws, and it should not hold the bar's owner strongly, or the two could keep
    // each other alive.
    kbDismissBtn_->addTarget([done = std::move(done)](ui::Control&) { done(); }, ui::touchUpInside);
}

void KeyboardDoneBar::applyTheme(bool light) {
    setBackgroundColor(light ? graphics::Color::hsb(0.6, 0.05, 0.86) : graphics::Color{0, 0, 0, 0});
    // The scale factor is added, not multiplied: a factor of 2 gives 16 points.
    const double size = 14 + UserDefaultsManager::shared().fontScaleFactor();
    kbDismissBtn_->setTitleFont(bodyFont(size, graphics::FontWeight::regular, graphics::FontWeight::medium));
    const auto colour = ThemeManager::contrastTextColor();
    kbDismissBtn_->setTitleColor(colour, ui::stateNormal);
    kbDismissBtn_->setTitleColor(colour.withAlphaComponent(0.5), ui::stateHighlighted);
}
