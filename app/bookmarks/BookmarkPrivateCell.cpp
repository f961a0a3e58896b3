/*
 * Builds and lays out a card with a fixed title and a lock button, and passes the button's tap to
 * the delegate. Views are created once in the constructor; colours, font and the tinted lock come
 * from `updateAppearance`, which can be called again when the theme changes.
 */
#include "app/bookmarks/BookmarkPrivateCell.hpp"

#include <algorithm>

#include "app/bookmarks/BookmarksBundle.hpp"
#include "app/interface-kit/ImageUtilities.hpp"
#include "app/preferences/ThemeManager.hpp"
#include "platform/foundation/StringTable.hpp"
#include "platform/ui/Control.hpp"

BookmarkPrivateCell::BookmarkPrivateCell() : ui::TableViewCell(Style::defaultStyle, reuseIdentifier) {
    lockImage_ = BookmarksBundle::image("cell_lock");
    bookmarkView_ = ui::make<ui::View>();
    titleLabel_ = ui::make<HKLabelWithTextInsets>();
    titleLabel_->setText(foundation::T("Private Bookmark"));
    privateLockBtn_ = ui::make<ui::Button>(ui::Button::Type::custom);
    bookmarkView_->addSubview(titleLabel_);
    bookmarkView_->addSubview(privateLockBtn_);
    contentView()->addSubview(bookmarkView_);
    // The button lives inside the cell, so the cell outlives every action it sends.
    privateLockBtn_->addTarget([this](ui::Control&) { unlockTapped(); }, ui::touchUpInside);
    // The table allows selection, so a clear selected background and no selection style keep a
    // tapped card from being highlighted.
    auto clear = ui::make<ui::View>();
    clear->setBackgroundColor(ui::Color{0, 0, 0, 0});
    setSelectedBackgroundView(clear);
    setSelectionStyle(SelectionStyle::none);
    // During construction this call reaches this class's version, even if a subclass overrides it.
    updateAppearance();
}

void BookmarkPrivateCell::updateAppearance() {
    setBackgroundColor(ui::Color{0, 0, 0, 0});
    contentView()->setBackgroundColor(ui::Color{0, 0, 0, 0});
    auto titleColor = ThemeManager::bookmarkTitleColor().withAlphaComponent(0.5);
    titleLabel_->setTextColor(titleColor);
    bookmarkView_->setBackgroundColor(ThemeManager::bookmarkCellBackgroundColor());
    titleLabel_->setFont(ThemeManager::scaledRegularFont(16, true));
    // The lock is tinted anew from the untinted image to match the title. Without an image the
    // button stays blank but keeps its action.
    privateLockBtn_->setImage(lockImage_ ? tinted(*lockImage_, titleColor) : std::nullopt, ui::stateNormal);
}

void BookmarkPrivateCell::unlockTapped() {
    // A delegate that is gone makes the tap do nothing.
    if (auto d = delegate()) d->unlockButtonTapped();
}

void BookmarkPrivateCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    ui::Rect b = contentView()->bounds();
    // For a 320 by 72 cell the card is 280 by 60 at (20, 6). The title then spans x 14 to 234 and
    // the button x 240 to 266, so they never overlap at this size.
    ui::Rect card{20, 6, std::max(0.0, b.width() - 40), std::max(0.0, b.height() - 12)};
    bookmarkView_->setFrame(card);
    bookmarkView_->layer().setCornerRadius(10);
    bookmarkView_->setClipsToBounds(true);
    bookmarkView_->layer().setBorderWidth(0.5);
    bookmarkView_->layer().setBorderColor(ThemeManager::bookmarkCellBorderColor());
    bookmarkView_->setBackgroundColor(ThemeManager::bookmarkCellBackgroundColor());
    titleLabel_->setFrame(ui::Rect{14, 0, std::max(0.0, card.width() - 60), card.height()});
    privateLockBtn_->setFrame(ui::Rect{card.width() - 40, card.height() / 2 - 13, 26, 26});
}
