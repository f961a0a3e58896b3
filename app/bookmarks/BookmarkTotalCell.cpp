/*
 * Shows one total as a flag, a code and an amount, with room for a second currency between them.
 * The caller sets the data and `showOptionals`, then calls `configure`, or calls `showNoTotal`
 * when there is nothing to show. Both end by asking for a layout, because the amount's left edge
 * depends on whether the second currency is hidden.
 */
#include "app/bookmarks/BookmarkTotalCell.hpp"

#include <algorithm>

#include "app/bookmarks/BookmarkCellFill.hpp"
#include "app/pickers/ScreenParts.hpp"
#include "app/preferences/ThemeManager.hpp"
#include "app/preferences/UserDefaultsManager.hpp"
#include "platform/graphics/Font.hpp"
#include "platform/graphics/Image.hpp"

BookmarkTotalCell::BookmarkTotalCell() : ui::TableViewCell(Style::defaultStyle, reuseIdentifier) {
    bookmarkView_ = ui::make<ui::View>();
    outputCurrencyCodeLabel_ = ui::make<ui::Label>();
    outputFlagImage_ = BookmarkCellFill::flagView();
    optionalCurrencyStackView_ = ui::make<ui::View>();
    optionalCurrencyCodeLabel_ = ui::make<ui::Label>();
    optionalFlagImage_ = BookmarkCellFill::flagView();
    optionalArrowImageView_ = ui::make<ui::ImageView>();
    optionalArrowImageView_->setContentMode(ui::ContentMode::center);
    outputLabel_ = ui::make<HKLabelWithShrinkingText>();
    optionalCurrencyStackView_->addSubview(optionalFlagImage_);
    optionalCurrencyStackView_->addSubview(optionalCurrencyCodeLabel_);
    // The list's type is spelled out because the views have different pointer types, from which no
    // common element type could be deduced.
    for (const auto& v : std::initializer_list<std::shared_ptr<ui::View>>{
             outputFlagImage_, outputCurrencyCodeLabel_, optionalArrowImageView_, optionalCurrencyStackView_,
             outputLabel_})
        bookmarkView_->addSubview(v);
    contentView()->addSubview(bookmarkView_);
    auto clear = ui::make<ui::View>();
    clear->setBackgroundColor(ui::Color{0, 0, 0, 0});
    setSelectedBackgroundView(clear);
    setSelectionStyle(SelectionStyle::none);
    updateAppearance();
}

void BookmarkTotalCell::updateAppearance() {
    ui::Color clear{0, 0, 0, 0};
    setBackgroundColor(clear);
    contentView()->setBackgroundColor(clear);
    bookmarkView_->setBackgroundColor(clear);
    outputLabel_->setTextColor(ThemeManager::bookmarkValueColor());
    outputLabel_->setFont(bodyFont(20, graphics::FontWeight::semibold, graphics::FontWeight::bold));
    outputLabel_->setTextAlignment(graphics::TextAlignment::right);
    for (const auto& label : {outputCurrencyCodeLabel_, optionalCurrencyCodeLabel_}) {
        label->setTextColor(ThemeManager::bookmarkDetailColor());
        label->setFont(bodyFont(16, graphics::FontWeight::regular, graphics::FontWeight::medium));
    }
    // Template rendering lets the tint colour below replace the symbol's own colour.
    optionalArrowImageView_->setImage(graphics::Image::systemImage("chevron.right")
                                          .withRenderingMode(graphics::RenderingMode::alwaysTemplate));
    optionalArrowImageView_->setTintColor(ThemeManager::bookmarkDetailColor().withAlphaComponent(0.35));
}

void BookmarkTotalCell::configure() {
    const auto& d = totalData_;
    if (UserDefaultsManager::isTotalsByInput()) {
        // By input both codes are needed, even when the second is hidden, since the amount is
        // written in the output currency. Returning before any view is touched avoids a
        // half-updated row.
        if (!d.inputCurrency || !d.outputCurrency) return;
        optionalCurrencyStackView_->setHidden(showOptionals_);
        optionalArrowImageView_->setHidden(showOptionals_);
        // By input, the views named for the output currency hold the input one, and the optional
        // views hold the output one. A total of EUR records converted to USD shows EUR first, then
        // the chevron and USD.
        outputCurrencyCodeLabel_->setText(*d.inputCurrency);
        outputFlagImage_->setImage(BookmarkCellFill::flag(*d.inputCurrency));
        optionalCurrencyCodeLabel_->setText(*d.outputCurrency);
        optionalFlagImage_->setImage(BookmarkCellFill::flag(*d.outputCurrency));
    } else {
        if (!d.outputCurrency) return;
        // Grouped by output there is a single currency, so `showOptionals_` is not consulted.
        optionalCurrencyStackView_->setHidden(true);
        optionalArrowImageView_->setHidden(true);
        outputCurrencyCodeLabel_->setText(*d.outputCurrency);
        outputFlagImage_->setImage(BookmarkCellFill::flag(*d.outputCurrency));
    }
    // The amount is in the output currency in both groupings.
    BookmarkCellFill::showAmount(*outputLabel_, d.inputNUmber, *d.outputCurrency);
    setNeedsLayout();
}

void BookmarkTotalCell::showNoTotal() {
    // The data goes too, so a later `configure` without new data returns early instead of bringing
    // the old total back.
    totalData_ = {};
    optionalCurrencyStackView_->setHidden(true);
    optionalArrowImageView_->setHidden(true);
    outputCurrencyCodeLabel_->setText(std::string());
    outputFlagImage_->setImage(std::nullopt);
    optionalCurrencyCodeLabel_->setText(std::string());
    optionalFlagImage_->setImage(std::nullopt);
    // The label's numeric result is dropped as well as its text, so no earlier number stays behind
    // in it.
    outputLabel_->setResultAsDouble(std::nullopt);
    outputLabel_->setText(std::string());
    setNeedsLayout();
}

void BookmarkTotalCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    // Colours and fonts are applied again on each layout, so a theme change reaches the cell with
    // its next layout.
    updateAppearance();
    ui::Rect b = contentView()->bounds();
    bookmarkView_->setFrame(ui::Rect{20, 0, std::max(0.0, b.width() - 40), b.height()});
    double mid = b.height() / 2;
    outputFlagImage_->setFrame(ui::Rect{14, mid - 8, 24, 16});
    outputCurrencyCodeLabel_->setFrame(ui::Rect{44, mid - 10, 44, 20});
    optionalArrowImageView_->setFrame(ui::Rect{88, mid - 6, 12, 12});
    optionalCurrencyStackView_->setFrame(ui::Rect{104, mid - 10, 80, 20});
    // These two frames are relative to the stack view, not to the row.
    optionalFlagImage_->setFrame(ui::Rect{0, 2, 24, 16});
    optionalCurrencyCodeLabel_->setFrame(ui::Rect{30, 0, 50, 20});
    // For a cell 390 wide the container is 350: the amount gets 350 - 96 - 14 = 240 when the
    // second currency is hidden and 350 - 190 - 14 = 146 when it is shown. Narrow cells stop at
    // width 0.
    double left = optionalCurrencyStackView_->isHidden() ? 96 : 190;
    outputLabel_->setFrame(ui::Rect{left, mid - 16, std::max(0.0, b.width() - 40 - left - 14), 32});
}
