#pragma once
// A currency in the picker: flag, code, name or converted value, the heart and the selection dot.
// The picker fills every part on every configuration; the cell owns its fixed styling, recolours
// its parts with its background, and forwards a tap on its heart.
#include <memory>

#include "app/pickers/CurrencyCellDelegate.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/CollectionViewCell.hpp"
#include "platform/ui/ImageView.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/ScrollView.hpp"

class CurrencyCell : public ui::CollectionViewCell {
  public:
    static constexpr const char* favReuseIdentifier = "currencyFavCell";
    static constexpr const char* otherReuseIdentifier = "currencyOtherCell";

    // The favourites cell (flag over code and value) or the list cell (flag, code and name in a row).
    static std::shared_ptr<CurrencyCell> makeFavouriteCell();
    static std::shared_ptr<CurrencyCell> makeListCell();

    explicit CurrencyCell(const std::string& reuseIdentifier);

    const std::shared_ptr<ui::Label>& currCodeLabel() const { return currCodeLabel_; }
    const std::shared_ptr<ui::Label>& currNameLabel() const { return currNameLabel_; }
    const std::shared_ptr<ui::Label>& currValueLabel() const { return currValueLabel_; }
    const std::shared_ptr<ui::ImageView>& flagimageView() const { return flagimageView_; }
    const std::shared_ptr<ui::Button>& favBtn() const { return favBtn_; }
    const std::shared_ptr<ui::ImageView>& selectionIndicator() const { return selectionIndicator_; }

    std::shared_ptr<CurrencyCellDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<CurrencyCellDelegate> d) { delegate_ = std::move(d); }

    // The cell's background, given also to the dot, flag, labels and heart.
    void setCellBackgroundColor(const graphics::Color& color);
    // The heart's action: tells the delegate, when there is one.
    void favouriteTapped();

  private:
    void awakeFromNib();
    std::shared_ptr<ui::Label> currCodeLabel_, currNameLabel_, currValueLabel_;
    std::shared_ptr<ui::ImageView> flagimageView_, selectionIndicator_;
    std::shared_ptr<ui::Button> favBtn_;
    std::weak_ptr<CurrencyCellDelegate> delegate_;
};
