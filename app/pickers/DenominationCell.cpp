/*
 * Builds a table row in code: two labels on one centre line and a thin line along the bottom edge,
 * all laid out inside the content view. The constructor passes only the style and reuse identifier
 * to the base, so the labels and divider exist only in a cell that came from make().
 * DenominationVC registers make() as its table's cell factory and sets texts, colours and fonts
 * again on every fill.
 */
#include "app/pickers/DenominationCell.hpp"

#include "app/pickers/ScreenParts.hpp"
#include "app/preferences/UserDefaultsManager.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/LayoutConstraint.hpp"
#include "platform/ui/TableViewCell.hpp"
#include "platform/ui/View.hpp"

DenominationCell::DenominationCell() : ui::TableViewCell(Style::defaultStyle, reuseIdentifier) {}

std::shared_ptr<DenominationCell> DenominationCell::make() {
    auto cell = ui::make<DenominationCell>();
    auto content = cell->contentView();
    cell->currencyCodeLabel_ = ui::make<ui::Label>();
    cell->resultValueLabel_ = ui::make<ui::Label>();
    cell->resultValueLabel_->setTextAlignment(graphics::TextAlignment::right);
    cell->dividerView_ = ui::make<ui::View>();
    const auto& left = cell->currencyCodeLabel_;
    const auto& right = cell->resultValueLabel_;
    const auto& divider = cell->dividerView_;
    addConstrained(*content, {left, right, divider});
    // Negative constants move trailing edges inwards, so the row keeps 20 on both sides. The gap
    // of at least 12 keeps a long amount from running into the value.
    ui::LayoutConstraint::activate({
        left->leadingAnchor().constraintEqualTo(content->leadingAnchor(), 20),
        left->centerYAnchor().constraintEqualTo(content->centerYAnchor()),
        right->trailingAnchor().constraintEqualTo(content->trailingAnchor(), -20),
        right->centerYAnchor().constraintEqualTo(content->centerYAnchor()),
        right->leadingAnchor().constraintGreaterThanOrEqualTo(left->trailingAnchor(), 12),
        divider->leadingAnchor().constraintEqualTo(content->leadingAnchor(), 20),
        divider->trailingAnchor().constraintEqualTo(content->trailingAnchor(), -20),
        divider->bottomAnchor().constraintEqualTo(content->bottomAnchor()),
        divider->heightAnchor().constraintEqualToConstant(1),
    });
    const double scale = UserDefaultsManager::shared().fontScaleFactor();
    // The scale is added to the size, not multiplied: a factor of 2 asks for 18 here and 16 on the
    // right.
    left->setFont(bodyFont(16 + scale, graphics::FontWeight::regular, graphics::FontWeight::medium));
    right->setFont(bodyFont(14 + scale, graphics::FontWeight::regular, graphics::FontWeight::medium));
    // A left inset of 10000 pushes the table's own separator out of the row, which leaves
    // dividerView_ as the visible line.
    cell->setSeparatorInset(ui::EdgeInsets{0, 10000, 0, 0});
    return cell;
}
