/*
 * Needs no configure call, since nothing in the card depends on a record; the user of a cell only
 * sets the delegate, which receives the button's tap through `unlockTapped`.
 */
#pragma once
// The placeholder card of a private record while private records are hidden: a fixed title and a
// closed lock, nothing of the record.
#include <memory>
#include <optional>

#include "app/bookmarks/BookmarkPrivateCellDelegate.hpp"
#include "app/interface-kit/HKLabelWithTextInsets.hpp"
#include "platform/graphics/Image.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/TableViewCell.hpp"
#include "platform/ui/View.hpp"

class BookmarkPrivateCell : public ui::TableViewCell {
  public:
    static constexpr const char* reuseIdentifier = "BookmarkPrivateCell";
    BookmarkPrivateCell();

    std::shared_ptr<BookmarkPrivateCellDelegate> delegate() const { return delegate_.lock(); }
    // Held weakly, so an owner of the list can be the delegate without a retain cycle through its
    // cells.
    void setDelegate(std::weak_ptr<BookmarkPrivateCellDelegate> d) { delegate_ = std::move(d); }
    const std::shared_ptr<ui::View>& bookmarkView() const { return bookmarkView_; }
    const std::shared_ptr<HKLabelWithTextInsets>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::Button>& privateLockBtn() const { return privateLockBtn_; }

    virtual void updateAppearance();
    virtual void unlockTapped();
    void layoutSubviews() override;

  private:
    std::weak_ptr<BookmarkPrivateCellDelegate> delegate_;
    std::shared_ptr<ui::View> bookmarkView_;
    std::shared_ptr<HKLabelWithTextInsets> titleLabel_;
    std::shared_ptr<ui::Button> privateLockBtn_;
    // Loaded once and kept untinted, so each theme change can colour it afresh; none when the
    // image was not found.
    std::optional<graphics::Image> lockImage_;
};
