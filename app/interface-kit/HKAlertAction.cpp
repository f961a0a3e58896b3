/*
 * Builds an alert button with fonts, colours and a bottom line chosen from its style, and keeps
 * the closure it will run. The button does not wire tapped to a touch itself; HKAlertController
 * calls it once the alert has been dismissed. That controller also repaints the title, background
 * and line at each layout pass, so the normal colours set in setup are starting values.
 */
#include "app/interface-kit/HKAlertAction.hpp"

#include "app/interface-kit/ImageUtilities.hpp"
#include "app/interface-kit/ViewUtilities.hpp"
#include "app/preferences/ColorOperations.hpp"
#include "app/preferences/ThemeManager.hpp"
#include "app/preferences/UserDefaultsManager.hpp"

std::optional<HKAlertActionStyle> alertActionStyleFromRawValue(long long rawValue) {
    // The bounds must match the enum's values before the cast: 2 gives cancel, 3 gives none.
    if (rawValue < 0 || rawValue > 2) return std::nullopt;
    return static_cast<HKAlertActionStyle>(rawValue);
}

std::shared_ptr<HKAlertAction> HKAlertAction::make(const std::string& title, HKAlertActionStyle style,
                                                   std::optional<bool> immediateCallback,
                                                   std::function<void()> action) {
    std::shared_ptr<HKAlertAction> button(new HKAlertAction());
    button->action_ = std::move(action);
    button->immediateCallback_ = immediateCallback;
    // setup picks fonts and colours by the style, so the style has to be stored before it runs; a
    // later setActionStyle leaves the fonts as they are.
    button->actionStyle_ = style;
    button->setup(title);
    return button;
}

void HKAlertAction::setup(const std::string& title) {
    using graphics::FontWeight;
    setTitle(title, ui::stateNormal);
    // The scale factor is added to 17 points, not multiplied: a factor of 2 gives 19.
    const double size = UserDefaultsManager::shared().fontScaleFactor() + 17;
    const bool cancel = actionStyle_ == HKAlertActionStyle::cancel;
    const bool destructive = actionStyle_ == HKAlertActionStyle::destructive;
    setTitleFont(cancel ? ThemeManager::font(false, FontWeight::semibold, FontWeight::medium, size)
                        : ThemeManager::font(false, FontWeight::medium, FontWeight::regular, size));
    setTitleColor(destructive ? ui::systemColors::red() : graphics::Color{0, 0, 0, 1}, ui::stateNormal);
    const graphics::Color highlight =
        destructive ? lighter(ui::systemColors::red()) : ThemeManager::elevatedBackgroundColor();
    setBackgroundImage(solidImage(highlight), ui::stateHighlighted);
    setAccessibilityIdentifier(title);

    stackItemSize(*this, ui::LayoutAttribute::height, 55);
    borderView_->setBackgroundColor(ThemeManager::elevatedBackgroundColor());
    addSubview(borderView_);
    borderView_->setTranslatesAutoresizingMaskIntoConstraints(false);
    // The line lies inside the button's 55 points and adds nothing to its height.
    ui::LayoutConstraint::activate({borderView_->leadingAnchor().constraintEqualTo(leadingAnchor()),
                                    borderView_->trailingAnchor().constraintEqualTo(trailingAnchor()),
                                    borderView_->bottomAnchor().constraintEqualTo(bottomAnchor()),
                                    borderView_->heightAnchor().constraintEqualToConstant(1)});
}

void HKAlertAction::tapped() {
    if (action_) action_();
}
