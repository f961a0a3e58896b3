/*
 * Builds the row by hand and styles it from the current settings. make creates and constrains the
 * three views, keeps weak references to them in the cell and then calls updateAppearance, which
 * the more-content screen calls again whenever it fills a row.
 */
#include "app/shell/MCCell.hpp"

#include "app/pickers/ScreenParts.hpp"
#include "app/preferences/ThemeManager.hpp"
#include "app/preferences/UserDefaultsManager.hpp"
#include "platform/ui/LayoutConstraint.hpp"
#include "platform/ui/View.hpp"

MCCell::MCCell() : ui::CollectionViewCell(reuseIdentifier) {}

std::shared_ptr<MCCell> MCCell::make() {
    auto cell = ui::make<MCCell>();
    auto content = cell->contentView();
    auto icon = ui::make<ui::ImageView>();
    auto title = ui::make<ui::Label>();
    auto arrow = ui::make<ui::ImageView>();
    addConstrained(*content, {icon, title, arrow});
    // The title takes what the icon and arrow leave: in a content view 345 wide it runs from 66
    // (20 + 30 + 16) to 301 (345 - 20 - 16 - 8).
    ui::LayoutConstraint::activate({
        icon->leadingAnchor().constraintEqualTo(content->leadingAnchor(), 20),
        icon->centerYAnchor().constraintEqualTo(content->centerYAnchor()),
        icon->widthAnchor().constraintEqualToConstant(30),
        icon->heightAnchor().constraintEqualToConstant(30),
        title->leadingAnchor().constraintEqualTo(icon->trailingAnchor(), 16),
        title->centerYAnchor().constraintEqualTo(content->centerYAnchor()),
        title->trailingAnchor().constraintEqualTo(arrow->leadingAnchor(), -8),
        arrow->trailingAnchor().constraintEqualTo(content->trailingAnchor(), -20),
        arrow->centerYAnchor().constraintEqualTo(content->centerYAnchor()),
        arrow->widthAnchor().constraintEqualToConstant(16),
        arrow->heightAnchor().constraintEqualToConstant(16),
    });
    arrow->setContentMode(ui::ContentMode::scaleAspectFit);
    // Long titles ("Bookmark Current Conversion With Title") take a second line on narrow phones.
    title->setNumberOfLines(2);
    title->setLineBreakMode(graphics::LineBreakMode::byWordWrapping);
    cell->titleImageView_ = icon;
    cell->titleLabel_ = title;
    cell->arrowImageView_ = arrow;
    cell->layer().setCornerRadius(10);
    cell->setClipsToBounds(true);
    // Must follow the three assignments above, since updateAppearance reaches the views through
    // those references and skips the ones that are empty.
    cell->updateAppearance();
    return cell;
}

void MCCell::updateAppearance() {
    // Mode 1 gives the card the secondary background colour; every other value gives it the plain
    // one.
    const bool light = UserDefaultsManager::shared().themeModeSelected() == 1;
    if (auto title = titleLabel()) {
        title->setFont(ThemeManager::regularFont(16));
        title->setTextColor(ThemeManager::secondaryTextColor());
    }
    if (auto icon = titleImageView()) {
        icon->setBackgroundColor(std::nullopt);
        icon->setContentMode(ui::ContentMode::scaleAspectFit);
    }
    setBackgroundColor(light ? ThemeManager::secondaryBackgroundColor() : ThemeManager::backgroundColor());
    if (auto arrow = arrowImageView()) arrow->setImage(topBarSymbol("chevron.forward"));
}
