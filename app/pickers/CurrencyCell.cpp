/*
 * Builds the two layouts of the picker's cell and wires up its heart. Each factory makes a cell
 * with its own reuse identifier, places the parts the constructor created, hides the one label its
 * layout does not show, and calls awakeFromNib for fonts, rounding, the dot's image and the tap
 * action. The cell stores no currency: its parts are filled through the accessors, and a tap
 * travels from the button through favouriteTapped to the weakly held delegate.
 */
#include "app/pickers/CurrencyCell.hpp"

#include "app/pickers/ScreenParts.hpp"
#include "app/preferences/ThemeManager.hpp"
#include "platform/graphics/GraphicsContext.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/CollectionViewCell.hpp"
#include "platform/ui/Control.hpp"
#include "platform/ui/ImageView.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/LayoutConstraint.hpp"
#include "platform/ui/Screen.hpp"
#include "platform/ui/View.hpp"
#include "platform/ui/Window.hpp"

// Creates the parts only; a cell made without one of the two factories has no layout and no action
// on its heart.
CurrencyCell::CurrencyCell(const std::string& reuseIdentifier) : ui::CollectionViewCell(reuseIdentifier) {
    currCodeLabel_ = ui::make<ui::Label>();
    currNameLabel_ = ui::make<ui::Label>();
    currValueLabel_ = ui::make<ui::Label>();
    flagimageView_ = ui::make<ui::ImageView>();
    flagimageView_->setContentMode(ui::ContentMode::scaleAspectFit);
    selectionIndicator_ = ui::make<ui::ImageView>();
    favBtn_ = ui::make<ui::Button>(ui::Button::Type::custom);
}

// Stacks the parts from the top: the flag spans 28 to 60, the code starts at 70, and the value
// starts 4 below wherever the code ends. Code and value take the cell's width less 4 on either
// side, so the column may vary in width.
std::shared_ptr<CurrencyCell> CurrencyCell::makeFavouriteCell() {
    auto cell = ui::make<CurrencyCell>(favReuseIdentifier);
    auto content = cell->contentView();
    const auto& flag = cell->flagimageView_;
    const auto& code = cell->currCodeLabel_;
    const auto& value = cell->currValueLabel_;
    const auto& heart = cell->favBtn_;
    const auto& dot = cell->selectionIndicator_;
    addConstrained(*content, {flag, code, value, cell->currNameLabel_, heart, dot});
    code->setTextAlignment(graphics::TextAlignment::center);
    value->setTextAlignment(graphics::TextAlignment::center);
    ui::LayoutConstraint::activate({
        // Below the heart in the top corner, so a narrow column's heart stays off the flag.
        flag->topAnchor().constraintEqualTo(content->topAnchor(), 28),
        flag->centerXAnchor().constraintEqualTo(content->centerXAnchor()),
        flag->widthAnchor().constraintEqualToConstant(48),
        flag->heightAnchor().constraintEqualToConstant(32),
        code->topAnchor().constraintEqualTo(flag->bottomAnchor(), 10),
        code->leadingAnchor().constraintEqualTo(content->leadingAnchor(), 4),
        code->trailingAnchor().constraintEqualTo(content->trailingAnchor(), -4),
        value->topAnchor().constraintEqualTo(code->bottomAnchor(), 4),
        value->leadingAnchor().constraintEqualTo(content->leadingAnchor(), 4),
        value->trailingAnchor().constraintEqualTo(content->trailingAnchor(), -4),
        heart->topAnchor().constraintEqualTo(content->topAnchor()),
        heart->trailingAnchor().constraintEqualTo(content->trailingAnchor()),
        heart->widthAnchor().constraintEqualToConstant(28),
        heart->heightAnchor().constraintEqualToConstant(28),
        dot->topAnchor().constraintEqualTo(content->topAnchor(), 8),
        dot->leadingAnchor().constraintEqualTo(content->leadingAnchor(), 8),
        dot->widthAnchor().constraintEqualToConstant(10),
        dot->heightAnchor().constraintEqualToConstant(10),
    });
    cell->currNameLabel_->setHidden(true);
    cell->awakeFromNib();
    return cell;
}

// Lays the row out from the left: the dot takes 0 to 10, the flag 18 to 54, the code 66 to 110,
// and the name starts at 118. The name's right edge is only bounded, 8 before the heart, so a
// short name need not stretch and a long one has to wrap or shrink.
std::shared_ptr<CurrencyCell> CurrencyCell::makeListCell() {
    auto cell = ui::make<CurrencyCell>(otherReuseIdentifier);
    auto content = cell->contentView();
    const auto& flag = cell->flagimageView_;
    const auto& code = cell->currCodeLabel_;
    const auto& name = cell->currNameLabel_;
    const auto& heart = cell->favBtn_;
    const auto& dot = cell->selectionIndicator_;
    addConstrained(*content, {flag, code, name, cell->currValueLabel_, heart, dot});
    ui::LayoutConstraint::activate({
        dot->leadingAnchor().constraintEqualTo(content->leadingAnchor()),
        dot->centerYAnchor().constraintEqualTo(content->centerYAnchor()),
        dot->widthAnchor().constraintEqualToConstant(10),
        dot->heightAnchor().constraintEqualToConstant(10),
        flag->leadingAnchor().constraintEqualTo(content->leadingAnchor(), 18),
        flag->centerYAnchor().constraintEqualTo(content->centerYAnchor()),
        flag->widthAnchor().constraintEqualToConstant(36),
        flag->heightAnchor().constraintEqualToConstant(24),
        code->leadingAnchor().constraintEqualTo(flag->trailingAnchor(), 12),
        code->centerYAnchor().constraintEqualTo(content->centerYAnchor()),
        code->widthAnchor().constraintEqualToConstant(44),
        name->leadingAnchor().constraintEqualTo(code->trailingAnchor(), 8),
        name->centerYAnchor().constraintEqualTo(content->centerYAnchor()),
        name->trailingAnchor().constraintLessThanOrEqualTo(heart->leadingAnchor(), -8),
        heart->trailingAnchor().constraintEqualTo(content->trailingAnchor()),
        heart->centerYAnchor().constraintEqualTo(content->centerYAnchor()),
        heart->widthAnchor().constraintEqualToConstant(32),
        heart->heightAnchor().constraintEqualToConstant(32),
    });
    cell->currValueLabel_->setHidden(true);
    cell->awakeFromNib();
    return cell;
}

// Styling shared by both layouts. It runs from the factories rather than the constructor because
// selfView() below hands out a weak pointer to the cell, which has no owner yet during
// construction.
void CurrencyCell::awakeFromNib() {
    currCodeLabel_->setFont(ThemeManager::labelFont(-1));
    currNameLabel_->setFont(ThemeManager::labelFont(0));
    currValueLabel_->setFont(ThemeManager::labelFont(-2));
    currCodeLabel_->setAdjustsFontSizeToFitWidth(true);
    // A long name in a narrow row takes a second line, and shrinks rather than lose its end.
    currNameLabel_->setNumberOfLines(2);
    currNameLabel_->setAdjustsFontSizeToFitWidth(true);
    currNameLabel_->setMinimumScaleFactor(0.6);
    // A long converted value in a narrow favourites column shrinks rather than lose its digits.
    currValueLabel_->setAdjustsFontSizeToFitWidth(true);
    currValueLabel_->setMinimumScaleFactor(0.6);
    for (const auto& label : {currCodeLabel_, currNameLabel_, currValueLabel_})
        label->setOpaque(true);
    flagimageView_->layer().setCornerRadius(5);
    flagimageView_->setClipsToBounds(true);
    // Half the 10-unit side that both layouts give the dot: this radius turns the square image
    // below into a circle, so a change of the dot's size needs a new radius.
    selectionIndicator_->layer().setCornerRadius(5);
    selectionIndicator_->setClipsToBounds(true);
    selectionIndicator_->setOpaque(true);
    // Starts hidden, and nothing in this class shows it: whoever fills the cell must set this each
    // time, as a reused cell may still carry its last state.
    selectionIndicator_->setHidden(true);
    // The dot: the tint colour of this moment, drawn once.
    const auto tint = ThemeManager::tintColor();
    selectionIndicator_->setImage(
        graphics::ImageRenderer(graphics::Size{10, 10}, ui::Screen::main().scale, true)
            .image([&](graphics::GraphicsContext& ctx) {
                ctx.setFillColor(tint);
                ctx.fill(graphics::Rect{0, 0, 10, 10});
            }));
    // The button keeps the closure and the cell keeps the button, so a strong pointer here would
    // form a cycle and the cell would never be freed. A tap locks the weak pointer and does
    // nothing if the cell is gone.
    std::weak_ptr<ui::View> weak = selfView();
    favBtn_->addTarget(
        [weak](ui::Control&) {
            if (auto cell = std::dynamic_pointer_cast<CurrencyCell>(weak.lock())) cell->favouriteTapped();
        },
        ui::touchUpInside);
}

void CurrencyCell::setCellBackgroundColor(const graphics::Color& color) {
    setBackgroundColor(color);
    for (const std::shared_ptr<ui::View>& v : std::initializer_list<std::shared_ptr<ui::View>>{
             selectionIndicator_, flagimageView_, currCodeLabel_, currNameLabel_, currValueLabel_, favBtn_})
        if (v) v->setBackgroundColor(color);
}

// The locked pointer keeps the delegate alive until its call returns. The delegate receives the
// cell, not a currency, and has to work out from it which one was meant.
void CurrencyCell::favouriteTapped() {
    if (auto d = delegate()) d->favouriteButtonTapped(*this);
}
