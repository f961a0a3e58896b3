#pragma once
// The editor of the rounding toggle's settings: the decimal precision of converted amounts and
// smart rounding. Every change is stored at once; there is no save step.
#include <memory>
#include <vector>

#include "app/interface-kit/HKModalViewContoller.hpp"
#include "app/preferences/KTCurrencyDecimal.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/Switch.hpp"

class QAEditCurrencyRounding : public HKModalViewContoller {
  public:
    QAEditCurrencyRounding();

    std::vector<std::shared_ptr<ui::Label>> allLargeLabels() const;
    std::shared_ptr<ui::Label> titleLabel() const { return titleLabel_.lock(); }
    std::shared_ptr<ui::Button> decimalOptionBtn() const { return decimalOptionBtn_.lock(); }
    std::shared_ptr<ui::Switch> smartRoundingSwitch() const { return smartRoundingSwitch_.lock(); }
    std::shared_ptr<ui::Label> noteLabel() const { return noteLabel_.lock(); }
    currency_decimal::KTCurrencyDecimal currencyDecimalMode() const { return currencyDecimalMode_; }

    void viewDidLoad() override;
    void updateDefaultUI() override;
    // The stored precision on the button, the stored smart rounding on the switch.
    virtual void updateUI();
    // The sheet of precisions (feedback 10 first); a pick stores it (feedback 16) and redraws.
    void roundingOptionBtnTapped();
    // Stores the inverse of the stored smart rounding (not the switch's position).
    void smartRoundingValueChanged();
    // Stores `mode`, plays feedback 16 and tells every theme observer to redraw.
    void pickDecimalMode(currency_decimal::KTCurrencyDecimal mode);
    void backBtnTapped();

  private:
    friend struct QAEditCurrencyRoundingFile;
    std::vector<std::weak_ptr<ui::Label>> allLargeLabels_;
    std::weak_ptr<ui::Label> titleLabel_, noteLabel_;
    std::weak_ptr<ui::Button> decimalOptionBtn_;
    std::weak_ptr<ui::Switch> smartRoundingSwitch_;
    currency_decimal::KTCurrencyDecimal currencyDecimalMode_;
    int backToken_ = 0;
};
