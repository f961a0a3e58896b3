#pragma once
// A row of the denomination table: an amount in the input currency, its value in the output
// currency, and the separator under it.
#include <memory>

#include "platform/ui/Label.hpp"
#include "platform/ui/ScrollView.hpp"
#include "platform/ui/TableViewCell.hpp"
#include "platform/ui/View.hpp"

class DenominationCell : public ui::TableViewCell {
  public:
    static constexpr const char* reuseIdentifier = "cell";
    // The cell with its outlets and fonts, as its interface file makes it.
    static std::shared_ptr<DenominationCell> make();

    DenominationCell();

    const std::shared_ptr<ui::Label>& currencyCodeLabel() const { return currencyCodeLabel_; }
    const std::shared_ptr<ui::Label>& resultValueLabel() const { return resultValueLabel_; }
    const std::shared_ptr<ui::View>& dividerView() const { return dividerView_; }

  private:
    std::shared_ptr<ui::Label> currencyCodeLabel_;
    std::shared_ptr<ui::Label> resultValueLabel_;
    std::shared_ptr<ui::View> dividerView_;
};
