/*
 * Builds a board row in code: a factory makes the cell, creates its three views, puts them in the
 * content view and ties them together with constraints. Theme, text and image are left to the
 * caller.
 */
#include "app/pickers/ExchangeCell.hpp"

#include "app/pickers/ScreenParts.hpp"
#include "platform/ui/ImageView.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/LayoutConstraint.hpp"
#include "platform/ui/TableViewCell.hpp"

// Leaves the three outlets null; make() fills them, so a cell constructed directly has no labels
// or flag to write to.
ExchangeCell::ExchangeCell() : ui::TableViewCell(Style::defaultStyle, reuseIdentifier) {}

std::shared_ptr<ExchangeCell> ExchangeCell::make() {
    auto cell = ui::make<ExchangeCell>();
    auto content = cell->contentView();
    cell->flagImageView_ = ui::make<ui::ImageView>();
    cell->flagImageView_->layer().setCornerRadius(2);
    // Without clipping, the image would be drawn past the rounded corners of its layer.
    cell->flagImageView_->setClipsToBounds(true);
    cell->flagImageView_->setContentMode(ui::ContentMode::scaleAspectFit);
    cell->currencyCodeLabel_ = ui::make<ui::Label>();
    cell->resultValueLabel_ = ui::make<ui::Label>();
    cell->resultValueLabel_->setTextAlignment(graphics::TextAlignment::right);
    // The views must be in the content view before the constraints below, which relate them to it,
    // are activated.
    addConstrained(*content, {cell->flagImageView_, cell->currencyCodeLabel_, cell->resultValueLabel_});
    const auto& flag = cell->flagImageView_;
    const auto& code = cell->currencyCodeLabel_;
    const auto& value = cell->resultValueLabel_;
    // From the leading edge the flag covers 20 to 50 and the code starts at 62. The value is
    // pinned 20 from the trailing edge and may grow left until 12 points remain after the code.
    ui::LayoutConstraint::activate({
        flag->leadingAnchor().constraintEqualTo(content->leadingAnchor(), 20),
        flag->centerYAnchor().constraintEqualTo(content->centerYAnchor()),
        flag->widthAnchor().constraintEqualToConstant(30),
        flag->heightAnchor().constraintEqualToConstant(20),
        code->leadingAnchor().constraintEqualTo(flag->trailingAnchor(), 12),
        code->centerYAnchor().constraintEqualTo(content->centerYAnchor()),
        value->trailingAnchor().constraintEqualTo(content->trailingAnchor(), -20),
        value->centerYAnchor().constraintEqualTo(content->centerYAnchor()),
        value->leadingAnchor().constraintGreaterThanOrEqualTo(code->trailingAnchor(), 12),
    });
    return cell;
}
