/*
 * Holds the views and display flags of one card and hands the views out for direct filling. The
 * flag setters only store; the screen changes when updateAppearance and a layout pass read the
 * values. The tap handlers are virtual and report to a weakly held delegate, so the cell does not
 * keep its list alive.
 */
#pragma once
// A saved conversion as a rounded card: the title, the input amount with its code and flag, the
// amount at today's rate with its code and flag, the multi-select circle and, on private records,
// an open lock. The cell owns its look; the list fills it and calls updateAppearance last.
#include <memory>
#include <optional>

#include "app/bookmarks/BookmarkDefaultCellDelegate.hpp"
#include "app/interface-kit/HKLabelWithShrinkingText.hpp"
#include "platform/graphics/Image.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/ImageView.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/TableViewCell.hpp"
#include "platform/ui/View.hpp"

class BookmarkDefaultCell : public ui::TableViewCell {
  public:
    // The constructor gives this to the base class, so a table has to ask for reusable cells under
    // the same string.
    static constexpr const char* reuseIdentifier = "BookmarkDefaultCell";
    BookmarkDefaultCell();

    // Null when no delegate was set or it is gone, so callers test the result. A non-null result
    // keeps the delegate alive for the length of the call.
    std::shared_ptr<BookmarkDefaultCellDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<BookmarkDefaultCellDelegate> d) { delegate_ = std::move(d); }

    // The views of the card.
    const std::shared_ptr<ui::View>& bookmarkView() const { return bookmarkView_; }
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::Label>& inputLabel() const { return inputLabel_; }
    const std::shared_ptr<ui::Label>& inputCurrencyCodeLabel() const { return inputCurrencyCodeLabel_; }
    const std::shared_ptr<ui::ImageView>& inputFlagImage() const { return inputFlagImage_; }
    const std::shared_ptr<HKLabelWithShrinkingText>& outputLabel() const { return outputLabel_; }
    const std::shared_ptr<ui::Label>& outputCurrencyCodeLabel() const { return outputCurrencyCodeLabel_; }
    const std::shared_ptr<ui::ImageView>& outputFlagImage() const { return outputFlagImage_; }
    const std::shared_ptr<ui::ImageView>& arrowImage() const { return arrowImage_; }
    const std::shared_ptr<ui::Label>& conversionRateLabel() const { return conversionRateLabel_; }
    const std::shared_ptr<ui::Button>& selectionIndicatorBtn() const { return selectionIndicatorBtn_; }
    const std::shared_ptr<ui::View>& selectionDivider() const { return selectionDivider_; }
    const std::shared_ptr<ui::View>& titleDivider() const { return titleDivider_; }
    const std::shared_ptr<ui::Button>& privateLockBtn() const { return privateLockBtn_; }

    bool isSelectionIndicatorHidden() const { return isSelectionIndicatorHidden_; }
    // Takes effect in two places: updateAppearance shows or hides the circle, while layoutSubviews
    // does so for the divider and moves the card. Both must run after a change, or the card and
    // the circle disagree.
    void setIsSelectionIndicatorHidden(bool h) { isSelectionIndicatorHidden_ = h; }
    bool enableTitleCell() const { return enableTitleCell_; }
    void setEnableTitleCell(bool e) { enableTitleCell_ = e; }
    bool enableLockViewInCell() const { return enableLockViewInCell_; }
    void setEnableLockViewInCell(bool e) { enableLockViewInCell_ = e; }
    // Margins of the card content: leading 20 without the circle, 10 with it; top 14.
    double leadingConstant() const { return leadingConstant_; }
    double topConstant() const { return topConstant_; }

    virtual void updateAppearance();
    // The button actions call these two through `this`, so an override in a subclass receives the
    // taps.
    virtual void lockTapped();
    virtual void selectTapped();

    void layoutSubviews() override;
    void setSelected(bool selected, bool animated = false) override;

  private:
    // Runs once, from the constructor; a second call would add a second set of views to the
    // content.
    void build();

    std::weak_ptr<BookmarkDefaultCellDelegate> delegate_;
    // build creates all of the views held here before the constructor ends, so the getters can be
    // used without a null test.
    std::shared_ptr<ui::View> bookmarkView_;
    std::shared_ptr<ui::Label> titleLabel_, inputLabel_, inputCurrencyCodeLabel_;
    std::shared_ptr<ui::ImageView> inputFlagImage_;
    std::shared_ptr<HKLabelWithShrinkingText> outputLabel_;
    std::shared_ptr<ui::Label> outputCurrencyCodeLabel_;
    std::shared_ptr<ui::ImageView> outputFlagImage_, arrowImage_;
    std::shared_ptr<ui::Label> conversionRateLabel_;
    std::shared_ptr<ui::Button> selectionIndicatorBtn_;
    std::shared_ptr<ui::View> selectionDivider_, titleDivider_;
    std::shared_ptr<ui::Button> privateLockBtn_;
    bool isSelectionIndicatorHidden_ = true;
    bool enableTitleCell_ = false;
    bool enableLockViewInCell_ = false;
    // The originals, kept because updateAppearance makes its tinted copies from them again for
    // each new theme color.
    std::optional<graphics::Image> selectImage_, unSelectImage_, unlockImage_;
    // Results of the last layout, not settings: layoutSubviews overwrites both. Before the first
    // layout they hold the values for a hidden circle.
    double leadingConstant_ = 20, topConstant_ = 14;
};
