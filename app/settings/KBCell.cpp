/*
 * Builds the editor's key cell and dresses it in the current theme. make() pins the button to the
 * four edges of the content view, rounds the cell and then calls updateAppearance(), which styles
 * the button directly, so the button has to exist first. updateAppearance() can be called again at
 * any time, and the editor does so whenever a cell is reused or a lifted key is dropped.
 */
#include "app/settings/KBCell.hpp"

#include "app/pickers/ScreenParts.hpp"
#include "app/preferences/ThemeManager.hpp"
#include "app/preferences/UserDefaultsManager.hpp"
#include "platform/ui/LayoutConstraint.hpp"

std::shared_ptr<KBCell> KBCell::make() {
    auto cell = ui::make<KBCell>();
    cell->keyBtn_ = ui::make<ui::Button>(ui::Button::Type::custom);
    // The cell takes the touches: a long press lifts the key.
    cell->keyBtn_->setUserInteractionEnabled(false);
    auto content = cell->contentView();
    addConstrained(*content, {cell->keyBtn_});
    ui::LayoutConstraint::activate({
        cell->keyBtn_->topAnchor().constraintEqualTo(content->topAnchor()),
        cell->keyBtn_->bottomAnchor().constraintEqualTo(content->bottomAnchor()),
        cell->keyBtn_->leadingAnchor().constraintEqualTo(content->leadingAnchor()),
        cell->keyBtn_->trailingAnchor().constraintEqualTo(content->trailingAnchor()),
    });
    cell->layer().setCornerRadius(6);
    // Without the clip, the button's square corners would show past the rounded ones.
    cell->layer().setMasksToBounds(true);
    cell->updateAppearance();
    return cell;
}

void KBCell::updateAppearance() {
    keyBtn_->setTitleFont(ThemeManager::keyFont(19, true));
    keyBtn_->setTitleColor(ThemeManager::secondaryTextColor(), ui::stateNormal);
    // A clear button lets the cell's own background show, which is also what the lift animation
    // recolours.
    keyBtn_->setBackgroundColor(graphics::Color{0, 0, 0, 0});
    setBackgroundColor(UserDefaultsManager::shared().themeModeSelected() == 1
                           ? ThemeManager::secondaryBackgroundColor()
                           : ThemeManager::backgroundColor());
}
