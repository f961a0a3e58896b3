/*
 * Lays out an option row with its text on the left and a 22-point check mark on the right; the
 * font is set here once, and the list's cellForRow fills in text, colours and mark each time the
 * cell is used.
 */
#include "app/settings/TableViewCell.hpp"

#include "app/pickers/ScreenParts.hpp"
#include "app/preferences/UserDefaultsManager.hpp"
#include "platform/ui/ImageView.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/LayoutConstraint.hpp"
#include "platform/ui/View.hpp"

TableViewCell::TableViewCell() : ui::TableViewCell(Style::defaultStyle, reuseIdentifier) {}

std::shared_ptr<TableViewCell> TableViewCell::make() {
    auto cell = ui::make<TableViewCell>();
    auto content = cell->contentView();
    cell->cellLabel_ = ui::make<ui::Label>();
    cell->selectionImageView_ = ui::make<ui::ImageView>();
    const auto& label = cell->cellLabel_;
    const auto& check = cell->selectionImageView_;
    addConstrained(*content, {label, check});
    // The label's trailing edge is a limit, not a fixed distance: a short text keeps its own
    // width, and a long one stops 8 points before the mark instead of running under it.
    ui::LayoutConstraint::activate({
        label->leadingAnchor().constraintEqualTo(content->leadingAnchor(), 20),
        label->centerYAnchor().constraintEqualTo(content->centerYAnchor()),
        label->trailingAnchor().constraintLessThanOrEqualTo(check->leadingAnchor(), -8),
        check->trailingAnchor().constraintEqualTo(content->trailingAnchor(), -16),
        check->centerYAnchor().constraintEqualTo(content->centerYAnchor()),
        check->widthAnchor().constraintEqualToConstant(22),
        check->heightAnchor().constraintEqualToConstant(22),
    });
    label->setFont(bodyFont(16 + UserDefaultsManager::shared().fontScaleFactor(),
                            graphics::FontWeight::regular, graphics::FontWeight::medium));
    return cell;
}
