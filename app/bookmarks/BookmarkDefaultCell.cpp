/*
 * Builds the card's views once, then styles and places them in separate, repeatable steps. The
 * constructor loads the images and assembles the view tree; updateAppearance applies theme colors,
 * fonts and tinted images, and layoutSubviews computes the frames from the current bounds. Taps go
 * from the two buttons through lockTapped and selectTapped to the delegate, while setSelected
 * carries the row's selection to the circle.
 */
#include "app/bookmarks/BookmarkDefaultCell.hpp"

#include <algorithm>

#include "app/bookmarks/BookmarkCellFill.hpp"
#include "app/bookmarks/BookmarksBundle.hpp"
#include "app/interface-kit/FeedbackManager.hpp"
#include "app/interface-kit/ImageUtilities.hpp"
#include "app/pickers/ScreenParts.hpp"
#include "app/preferences/ThemeManager.hpp"
#include "app/preferences/UserDefaultsManager.hpp"
#include "platform/foundation/StringTable.hpp"
#include "platform/graphics/Font.hpp"
#include "platform/ui/Control.hpp"

// No colors or fonts are set here, and the circle and lock have no image yet, so a new cell needs
// updateAppearance before it is shown.
BookmarkDefaultCell::BookmarkDefaultCell() : ui::TableViewCell(Style::defaultStyle, reuseIdentifier) {
    selectImage_ = graphics::Image::systemImage("circle.inset.filled");
    unSelectImage_ = graphics::Image::systemImage("circle");
    unlockImage_ = BookmarksBundle::image("cell_unlocked");
    build();
}

void BookmarkDefaultCell::build() {
    auto content = contentView();
    bookmarkView_ = ui::make<ui::View>();
    titleLabel_ = ui::make<ui::Label>();
    inputLabel_ = ui::make<ui::Label>();
    inputCurrencyCodeLabel_ = ui::make<ui::Label>();
    inputFlagImage_ = BookmarkCellFill::flagView();
    outputLabel_ = ui::make<HKLabelWithShrinkingText>();
    outputCurrencyCodeLabel_ = ui::make<ui::Label>();
    outputFlagImage_ = BookmarkCellFill::flagView();
    arrowImage_ = ui::make<ui::ImageView>(graphics::Image::systemImage("arrow.right"));
    arrowImage_->setContentMode(ui::ContentMode::scaleAspectFit);
    conversionRateLabel_ = ui::make<ui::Label>();
    conversionRateLabel_->setText(foundation::T("At today's rate"));
    selectionIndicatorBtn_ = ui::make<ui::Button>(ui::Button::Type::custom);
    selectionDivider_ = ui::make<ui::View>();
    titleDivider_ = ui::make<ui::View>();
    privateLockBtn_ = ui::make<ui::Button>(ui::Button::Type::custom);
    privateLockBtn_->setHidden(true);
    for (const auto& v : std::initializer_list<std::shared_ptr<ui::View>>{
             titleLabel_, titleDivider_, inputFlagImage_, inputCurrencyCodeLabel_, inputLabel_, arrowImage_,
             outputFlagImage_, outputCurrencyCodeLabel_, outputLabel_, conversionRateLabel_, privateLockBtn_})
        bookmarkView_->addSubview(v);
    // The card is added last and so would draw over the circle and its divider; layoutSubviews
    // keeps them apart by moving the card to the right.
    content->addSubview(selectionIndicatorBtn_);
    content->addSubview(selectionDivider_);
    content->addSubview(bookmarkView_);

    // The buttons live inside the cell, so the cell outlives every action they send.
    privateLockBtn_->addTarget([this](ui::Control&) { lockTapped(); }, ui::touchUpInside);
    selectionIndicatorBtn_->addTarget([this](ui::Control&) { selectTapped(); }, ui::touchUpInside);

    // A selected row shows no highlight: the circle tells.
    auto clear = ui::make<ui::View>();
    clear->setBackgroundColor(ui::Color{0, 0, 0, 0});
    setSelectedBackgroundView(clear);
    setSelectionStyle(SelectionStyle::none);
    bookmarkView_->layer().setCornerRadius(10);
    bookmarkView_->setClipsToBounds(true);
    bookmarkView_->layer().setBorderWidth(0.5);
}

// Can be repeated, since it replaces values and adds no views. A theme change reaches the cell
// only through a new call, because the colors are read here and not observed.
void BookmarkDefaultCell::updateAppearance() {
    setBackgroundColor(ui::Color{0, 0, 0, 0});
    contentView()->setBackgroundColor(ui::Color{0, 0, 0, 0});
    bookmarkView_->setBackgroundColor(ThemeManager::bookmarkCellBackgroundColor());

    titleLabel_->setTextColor(ThemeManager::bookmarkTitleColor());
    conversionRateLabel_->setTextColor(ThemeManager::bookmarkTitleColor());
    outputCurrencyCodeLabel_->setTextColor(ThemeManager::bookmarkValueColor());
    outputLabel_->setTextColor(ThemeManager::bookmarkValueColor());
    inputCurrencyCodeLabel_->setTextColor(ThemeManager::bookmarkDetailColor());
    inputLabel_->setTextColor(ThemeManager::bookmarkDetailColor());

    using W = graphics::FontWeight;
    titleLabel_->setFont(bodyFont(15, W::medium, W::semibold));
    inputCurrencyCodeLabel_->setFont(bodyFont(16, W::regular, W::medium));
    outputCurrencyCodeLabel_->setFont(bodyFont(16, W::regular, W::medium));
    inputLabel_->setFont(bodyFont(17, W::regular, W::medium));
    outputLabel_->setFont(bodyFont(20, W::semibold, W::bold));
    conversionRateLabel_->setFont(bodyFont(12, W::regular, W::medium));

    titleLabel_->setAlpha(UserDefaultsManager::shared().themeModeSelected() == 1 ? 1 : 0.8);
    inputCurrencyCodeLabel_->setTextAlignment(graphics::TextAlignment::left);
    outputCurrencyCodeLabel_->setTextAlignment(graphics::TextAlignment::right);
    outputLabel_->setTextAlignment(graphics::TextAlignment::right);
    inputCurrencyCodeLabel_->setLineBreakMode(graphics::LineBreakMode::byTruncatingHead);
    outputCurrencyCodeLabel_->setLineBreakMode(graphics::LineBreakMode::byTruncatingHead);

    // Read once, so the circle's tint and its two images match.
    auto tint = ThemeManager::tintColor();
    // Symbols draw in the button's tint; images with pixels are redrawn in it.
    auto tintedImage = [&](const std::optional<graphics::Image>& image) -> std::optional<graphics::Image> {
        // A missing image stays missing, and the button gets none for that state.
        if (!image) return std::nullopt;
        if (image->isSymbol()) return image->withRenderingMode(graphics::RenderingMode::alwaysTemplate);
        return tinted(*image, tint);
    };
    selectionIndicatorBtn_->setTintColor(tint);
    selectionIndicatorBtn_->setImage(tintedImage(unSelectImage_), ui::stateNormal);
    selectionIndicatorBtn_->setImage(tintedImage(selectImage_), ui::stateSelected);
    // The color is drawn into the lock's pixels and does not follow the button's tint, so the
    // image is made again on each call.
    privateLockBtn_->setImage(
        unlockImage_ ? tinted(*unlockImage_, ThemeManager::bookmarkTitleColor().withAlphaComponent(0.2))
                     : std::nullopt,
        ui::stateNormal);

    bookmarkView_->layer().setBorderColor(ThemeManager::bookmarkCellBorderColor());
    // The divider beside the circle follows the same flag, but in layoutSubviews.
    selectionIndicatorBtn_->setHidden(isSelectionIndicatorHidden_);
    bookmarkView_->setBackgroundColor(ThemeManager::bookmarkCellBackgroundColor());

    auto elevated = ThemeManager::elevatedBackgroundColor();
    arrowImage_->setTintColor(elevated);
    selectionDivider_->setBackgroundColor(elevated);
    titleDivider_->setBackgroundColor(elevated);
}

// The delegate is held weakly: once it is gone, a tap does nothing.
void BookmarkDefaultCell::lockTapped() {
    if (auto d = delegate()) d->lockButtonTapped();
}

// The row's state flips first, so the delegate finds the new selection when it asks the cell. The
// feedback plays with or without a delegate.
void BookmarkDefaultCell::selectTapped() {
    ui::TableViewCell::setSelected(!isSelected());
    if (auto d = delegate()) d->selectionButtonTapped(*this);
    FeedbackManager::shared().play(0);
}

// Works from the outside in: circle and divider, then the card, then the card's content in the
// card's own coordinates. In bounds of 375 by 160 without the circle, x is 20 and the card is 335
// by 148; with it, x is 10 + 44 = 54 and the card narrows to 301.
void BookmarkDefaultCell::layoutSubviews() {
    bookmarkView_->setBackgroundColor(ThemeManager::bookmarkCellBackgroundColor());
    // The base class goes first because it may resize the content view, whose bounds are read
    // below.
    ui::TableViewCell::layoutSubviews();
    leadingConstant_ = isSelectionIndicatorHidden_ ? 20 : 10;
    selectionDivider_->setHidden(isSelectionIndicatorHidden_);
    topConstant_ = 14;
    titleDivider_->setHidden(true);

    ui::Rect b = contentView()->bounds();
    double x = leadingConstant_;
    if (!isSelectionIndicatorHidden_) {
        selectionIndicatorBtn_->setFrame(ui::Rect{x, b.midY() - 15, 30, 30});
        selectionDivider_->setFrame(ui::Rect{x + 36, 16, 1, b.height() - 32});
        x += 44;
    }
    // Clamped at zero, since in a cell that has no real size yet the margins exceed the bounds.
    ui::Rect card{x, 6, std::max(0.0, b.width() - x - 20), std::max(0.0, b.height() - 12)};
    bookmarkView_->setFrame(card);

    double w = card.width(), pad = 14, top = topConstant_;
    // The lock's width of 22 and a gap of 6. The lock must be shown or hidden before layout, or
    // the title keeps the width of the earlier state.
    double lock = privateLockBtn_->isHidden() ? 0 : 28;
    titleLabel_->setFrame(ui::Rect{pad, top - 4, std::max(0.0, w - 2 * pad - lock), 20});
    privateLockBtn_->setFrame(ui::Rect{w - pad - 22, top - 5, 22, 22});
    titleDivider_->setFrame(ui::Rect{pad, top + 20, w - 2 * pad, 0.5});

    // Two equal columns with 32 between them: the arrow's 16 and 8 on either side. A card 335 wide
    // gives (335 - 28 - 32) / 2 = 137.5, so the left column ends at 151.5 and the arrow starts at
    // 159.5.
    double half = (w - 2 * pad - 32) / 2;
    double codes = top + 30;
    inputFlagImage_->setFrame(ui::Rect{pad, codes + 2, 24, 16});
    inputCurrencyCodeLabel_->setFrame(ui::Rect{pad + 30, codes, std::max(0.0, half - 30), 20});
    arrowImage_->setFrame(ui::Rect{w / 2 - 8, codes + 2, 16, 16});
    outputFlagImage_->setFrame(ui::Rect{w - pad - 24, codes + 2, 24, 16});
    // Mirrors the input side: the code ends 6 before the flag, and the flag sits on the right
    // margin.
    outputCurrencyCodeLabel_->setFrame(ui::Rect{w - pad - half, codes, std::max(0.0, half - 30), 20});

    double amounts = codes + 26;
    inputLabel_->setFrame(ui::Rect{pad, amounts + 10, half, 24});
    outputLabel_->setFrame(ui::Rect{w / 2, amounts, w / 2 - pad, 40});
    // Hangs from the card's bottom, not from the amounts. In a card 148 high it starts at 122,
    // clear of the output amount that ends at 110; in a card lower than 136 the two would overlap.
    conversionRateLabel_->setFrame(ui::Rect{pad, card.height() - 26, w - 2 * pad, 16});
}

// Overridden so that a selection made through it also switches the circle between its normal and
// selected image.
void BookmarkDefaultCell::setSelected(bool selected, bool animated) {
    ui::TableViewCell::setSelected(selected, animated);
    selectionIndicatorBtn_->setSelected(selected);
}
