#pragma once
// One amount of a DetectedNumbersView: its text in a rounded card; the selected amount has a thin
// border in the tint colour. The card's colour is chosen when the cell is made (the extension's
// cells take the system grouped background).
#include <memory>
#include <string>

#include "platform/ui/CollectionViewCell.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/View.hpp"

class NumberCell : public ui::CollectionViewCell {
  public:
    static constexpr const char* reuseIdentifier = "cell";
    static std::shared_ptr<NumberCell> make();

    const std::shared_ptr<ui::View>& container() const { return container_; }
    const std::shared_ptr<ui::Label>& numberLbl() const { return numberLbl_; }
    bool fromExtension() const { return fromExtension_; }

    void setSelected(bool selected) override;

    // The font of the amount text: 22 points on a pad, 14 otherwise, scaled for body text.
    static graphics::Font numberFont();
    // The width and height a cell needs for `text`.
    static ui::Size fittingSize(const std::string& text);

  private:
    NumberCell();
    void setup();

    std::shared_ptr<ui::View> container_;
    std::shared_ptr<ui::Label> numberLbl_;
    bool fromExtension_ = false;
};
