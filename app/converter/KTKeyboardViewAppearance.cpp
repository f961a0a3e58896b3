// The keypad's look: colours by key group, the icon pipeline, the equal key's two faces, the keys'
// attributed titles and the accessibility labels. Everything is recomputed from the settings.
#include "app/converter/KTKeyboardView.hpp"
#include "app/interface-kit/ImageUtilities.hpp"
#include "app/preferences/ThemeManager.hpp"
#include "app/preferences/UserDefaultsManager.hpp"
#include "app/quick-actions/KeypadIcons.hpp"
#include "app/quick-actions/KeypadImages.hpp"
#include "app/quick-actions/QuickActionDisplay.hpp"
#include "platform/foundation/StringTable.hpp"
#include "platform/graphics/GraphicsContext.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/SystemColors.hpp"

using graphics::Color;
using graphics::Image;

namespace {

// Working tint for icon(). applyIcon tints the result again, so this near-black is not the colour
// seen on its keys.
const Color templateColor = Color::hsb(0, 0, 0.025, 1);
// Channels run from 0 to 1, so 149 becomes about 0.584. The ".0" matters, as whole-number division
// would give 0.
const Color systemOrange{1, 149.0 / 255, 0, 1};

} // namespace

// Finds the icon, flattens it to one colour and scales it to the theme's key size. The result is
// empty if the name is unknown or the tinting fails.
std::optional<Image> KTKeyboardView::icon(const std::string& name) const {
    auto image = KeypadIcons::named(name);
    if (!image) return std::nullopt;
    auto plain = tinted(*image, templateColor);
    if (!plain) return std::nullopt;
    return KeypadImages::resized(*plain, ThemeManager::keypadIconSize());
}

void KTKeyboardView::applyIcon(ui::Button& key, const std::string& name, const Color& color,
                               const Color& pressed) {
    // The font mode can select another variant of the icon, so the name is resolved at each
    // refresh.
    auto image = icon(QuickActionDisplay::iconName(name, ThemeManager::fontMode()));
    if (!image) {
        // Both states are cleared so that a key does not keep the face of a previous icon.
        key.setImage(std::nullopt, ui::stateNormal);
        key.setImage(std::nullopt, ui::stateHighlighted);
        return;
    }
    key.setImage(tinted(*image, color), ui::stateNormal);
    key.setImage(tinted(*image, pressed), ui::stateHighlighted);
}

// Colours come first and titles later, because updateKeyTitles copies each key's current colours
// into its attributed text. The special keys follow the group loops so that their own settings
// win.
void KTKeyboardView::updateAppearance() {
    setKeypadBackgroundColor(Color{0, 0, 0, 0});
    const Color digit = ThemeManager::secondaryTextColor();
    const Color pressed = ThemeManager::secondaryBackgroundColor();
    const Color function = ThemeManager::functionKeyColor();
    const Color operatorColor = ThemeManager::operatorKeyColor();
    // One half-transparent image in the digit colour serves as the pressed background of all the
    // groups below.
    const Image pressedBackground = solidImage(digit.withAlphaComponent(0.5));

    for (const auto& key : allNumberBtns_) {
        key->setTitleColor(digit, ui::stateNormal);
        key->setTitleColor(pressed, ui::stateHighlighted);
        key->setBackgroundImage(pressedBackground, ui::stateHighlighted);
    }
    for (const auto& key : allToggleBtns_) {
        key->setTitleColor(function, ui::stateNormal);
        key->setTitleColor(pressed, ui::stateHighlighted);
        key->setBackgroundImage(pressedBackground, ui::stateHighlighted);
        // Keys that show text have no image and must not be given one here.
        if (!key->image(ui::stateNormal)) continue;
        // Keys are told apart by pointer. Any other toggle key takes "k_bg"; if the equal key is
        // among them, updateEqualKey replaces that face further down.
        const char* name = key == a_functionBtn_      ? "k_history"
                           : key == a_settingsBtn_    ? "k_settings"
                           : key == a_quickActionBtn_ ? "k_action"
                                                      : "k_bg";
        applyIcon(*key, name, function, pressed);
    }
    for (const auto& key : allOperatorBtns_) {
        key->setTitleColor(operatorColor, ui::stateNormal);
        key->setTitleColor(pressed, ui::stateHighlighted);
        key->setBackgroundImage(pressedBackground, ui::stateHighlighted);
        // An operator key gets an icon only if it already shows one; otherwise its title stays its
        // face.
        if (key->image(ui::stateNormal)) applyIcon(*key, "k_bg", operatorColor, pressed);
    }

    // Set after the loops, so orange replaces any group colour given to this key.
    acBtn_->setTitle("AC", ui::stateNormal);
    acBtn_->setTitleColor(systemOrange, ui::stateNormal);
    acBtn_->setTitleColor(Color{1, 1, 1, 1}, ui::stateHighlighted);
    acBtn_->setBackgroundImage(solidImage(Color::hsb(0.98, 0.84, 0.97, 1)), ui::stateHighlighted);

    swapButton_->setTitleColor(function, ui::stateNormal);
    // The arcs are drawn at 88 and scaled down to 60 by 60, with a line width that follows the
    // font mode.
    Image arcs = KeypadImages::swapArcs(ThemeManager::accentColor(), ThemeManager::textColor(), 88,
                                        KeypadImages::swapLineWidth(ThemeManager::fontMode()));
    swapButton_->setImage(KeypadImages::resized(arcs, {60, 60}), ui::stateNormal);
    // Replaces the centred mode given by setupKeys, so the arcs scale with the key and keep their
    // proportions.
    swapButton_->setContentMode(ui::ContentMode::scaleAspectFit);
    swapButton_->setBackgroundImage(pressedBackground, ui::stateHighlighted);

    // With an empty title updateKeyTitles skips this key, and only the icon shows.
    backSpaceBtn_->setTitle(std::string(), ui::stateNormal);
    // If the icon cannot be found, the key keeps the image it had.
    if (auto clear = KeypadIcons::named("clearBck")) {
        const Image sized = KeypadImages::resized(*clear, ThemeManager::keypadIconSize());
        auto face = tinted(sized, ThemeManager::clearKeyColor());
        backSpaceBtn_->setImage(face, ui::stateNormal);
        // The same face serves both states, so a press shows only in the background.
        backSpaceBtn_->setImage(face, ui::stateHighlighted);
    }
    backSpaceBtn_->setBackgroundImage(pressedBackground, ui::stateHighlighted);

    updateEqualKey(!bookmarkMode_);
    // The equal key is absent because updateEqualKey has just refreshed its popup.
    for (const auto& key : {a_settingsBtn_, a_functionBtn_, a_quickActionBtn_})
        key->updatePopupAppearance();
    // Has to follow every colour change above, or the attributed titles would keep the old
    // colours.
    updateKeyTitles();
    setupPopups();
}

// Reads its colours from the theme again because setBookmarkMode calls it alone, outside a full
// refresh.
void KTKeyboardView::updateEqualKey(bool isExpression) {
    const Color operatorColor = ThemeManager::operatorKeyColor();
    const Color pressed = ThemeManager::secondaryBackgroundColor();
    a_equaltoBtn_->setTitleColor(operatorColor, ui::stateNormal);
    a_equaltoBtn_->setTitleColor(pressed, ui::stateHighlighted);
    a_equaltoBtn_->setBackgroundImage(solidImage(ThemeManager::secondaryTextColor().withAlphaComponent(0.5)),
                                      ui::stateHighlighted);
    applyIcon(*a_equaltoBtn_, isExpression ? "k_equalto" : "k_bookmark", operatorColor, pressed);
    a_equaltoBtn_->updatePopupAppearance();
}

void KTKeyboardView::updateKeyTitles() {
    enum class Group { number, toggle, operatorKey };
    auto retitle = [](ui::Button& key, Group group) {
        const auto title = key.title(ui::stateNormal);
        // Keys without text, such as those with only an icon, are left as they are.
        if (!title || title->empty()) return;
        const bool decimal = *title == "." || *title == ",";
        graphics::TextAttributes attributes;
        // The tests run in order, the operator group first. So "÷" in that group gets size 34
        // raised by 2, "." or "," elsewhere size 24 raised by 5, "AC" among the number keys size
        // 19, and "7" size 20.
        if (group == Group::operatorKey) {
            attributes.font = ThemeManager::digitKeyFont(34, false);
            attributes.baselineOffset = 2;
        } else if (decimal) {
            attributes.font = ThemeManager::monospacedKeyFont(24);
            attributes.baselineOffset = 5;
        } else if (group == Group::number && *title == "AC") {
            attributes.font = ThemeManager::keyFont(19, true);
        } else {
            attributes.font = ThemeManager::lightKeyFont(20, false);
        }
        const Color gray = ui::systemColors::gray();
        // Gray stands in when a key has no title colour for the state.
        attributes.foregroundColor = key.titleColor(ui::stateNormal).value_or(gray);
        key.setAttributedTitle(graphics::AttributedString(*title, attributes), ui::stateNormal);
        // Only the colour changes between the two states. Font and offset are shared, so the text
        // does not shift when the key is pressed.
        attributes.foregroundColor = key.titleColor(ui::stateHighlighted).value_or(gray);
        key.setAttributedTitle(graphics::AttributedString(*title, attributes), ui::stateHighlighted);
    };
    for (const auto& key : allNumberBtns_)
        retitle(*key, Group::number);
    for (const auto& key : allToggleBtns_)
        retitle(*key, Group::toggle);
    for (const auto& key : allOperatorBtns_)
        retitle(*key, Group::operatorKey);
}

// Labels are looked up in the string table and so follow the language, while identifiers are fixed
// strings and stay the same in all of them. The function key is announced as "View" and the equal
// key as "Bookmark Options", whichever face it shows.
void KTKeyboardView::setupAccessibility() {
    a_quickActionBtn_->setAccessibilityLabel(foundation::T("Custom Actions"));
    a_settingsBtn_->setAccessibilityLabel(foundation::T("Settings"));
    a_functionBtn_->setAccessibilityLabel(foundation::T("View"));
    a_equaltoBtn_->setAccessibilityLabel(foundation::T("Bookmark Options"));
    a_quickActionBtn_->setAccessibilityIdentifier("CustomActionsButton");
    a_settingsBtn_->setAccessibilityIdentifier("SettingsButton");
    a_functionBtn_->setAccessibilityIdentifier("ViewButton");
    a_equaltoBtn_->setAccessibilityIdentifier("BookmarkOptionsButton");
    decimalBtn_->setAccessibilityIdentifier("DecimalButton");
}
