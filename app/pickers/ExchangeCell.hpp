#pragma once
// A row of the board: the flag, the currency code and what one unit costs in the base currency.
#include <memory>

#include "platform/ui/ImageView.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/ScrollView.hpp"
#include "platform/ui/TableViewCell.hpp"

class ExchangeCell : public ui::TableViewCell {
  public:
    static constexpr const char* reuseIdentifier = "cell";
    // The cell with its outlets, as its interface file makes it.
    static std::shared_ptr<ExchangeCell> make();

    const std::shared_ptr<ui::Label>& currencyCodeLabel() const { return currencyCodeLabel_; }
    const std::shared_ptr<ui::Label>& resultValueLabel() const { return resultValueLabel_; }
    const std::shared_ptr<ui::ImageView>& flagImageView() const { return flagImageView_; }

    ExchangeCell();

  private:
    std::shared_ptr<ui::Label> currencyCodeLabel_;
    std::shared_ptr<ui::Label> resultValueLabel_;
    std::shared_ptr<ui::ImageView> flagImageView_;
};
