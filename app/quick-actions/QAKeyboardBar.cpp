/*
 * Builds the keyboard bar with its closing button and, separately, styles text fields from the
 * current theme and font scale.
 */
#include "app/quick-actions/QAKeyboardBar.hpp"

#include "app/pickers/ScreenParts.hpp"
#include "app/preferences/ColorOperations.hpp"
#include "app/preferences/ThemeManager.hpp"
#include "app/preferences/UserDefaultsManager.hpp"

std::shared_ptr<QAKeyboardBar> QAKeyboardBar::make(std::function<void()> done) {
    auto bar = ui::make<QAKeyboardBar>(ui::Rect{0, 0, 320, 44});
    bar->addDoneButton(std::move(done));
    return bar;
}

void QAKeyboardBar::styleField(ui::TextField& field, std::optional<graphics::Color> background) {
    // Without a background the caret colour is left as it was; the font and text colour are set
    // either way.
    if (background) field.setTintColor(contrastingTextColor(*background));
    const double size = 17 + UserDefaultsManager::shared().fontScaleFactor();
    field.setFont(bodyFont(size, graphics::FontWeight::regular, graphics::FontWeight::medium));
    field.setTextColor(ThemeManager::tintColor());
}
