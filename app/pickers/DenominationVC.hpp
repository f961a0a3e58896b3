/*
 * Declares a controller that is its own table data source, table delegate and picker delegate, so
 * one object receives all three sets of callbacks. It owns the model by value but holds its views
 * weakly. The outlet getters lock those pointers and give null before the view is set or after it
 * is gone, so their results need a test before use.
 */
#pragma once
// The denomination table: the input currency's frequently used bank notes (else the user's
// amounts), each with its value in the output currency. Either currency is changed through the
// currency picker.
#include <memory>

#include "app/interface-kit/HKModalViewContoller.hpp"
#include "app/pickers/CurrencyVCDelegate.hpp"
#include "app/pickers/Denominations.hpp"
#include "app/pickers/ScreenParts.hpp"
#include "app/pickers/SelectionMode.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/IndexPath.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/ScrollView.hpp"
#include "platform/ui/TableView.hpp"
#include "platform/ui/TableViewCell.hpp"
#include "platform/ui/TableViewDataSource.hpp"
#include "platform/ui/TableViewDelegate.hpp"
#include "platform/ui/View.hpp"

class DenominationVC : public HKModalViewContoller,
                       public ui::TableViewDataSource,
                       public ScrollIndicatingDelegate<ui::TableViewDelegate>,
                       public CurrencyVCDelegate {
  public:
    // Over the shared catalog and `forex` (the catalog's rate service when none).
    explicit DenominationVC(std::shared_ptr<KTForex> forex = nullptr);

    // Outlets of the interface file "DenominationVC".
    std::shared_ptr<ui::Button> inputCurrencyCodeBtn() const { return inputCurrencyCodeBtn_.lock(); }
    std::shared_ptr<ui::Button> inputCurrencyFlagBtn() const { return inputCurrencyFlagBtn_.lock(); }
    std::shared_ptr<ui::Button> outputCurrencyCodeBtn() const { return outputCurrencyCodeBtn_.lock(); }
    std::shared_ptr<ui::Button> outputCurrencyFlagBtn() const { return outputCurrencyFlagBtn_.lock(); }
    std::shared_ptr<ui::Label> titleLabel() const { return titleLabel_.lock(); }
    std::shared_ptr<ui::Label> dateLabel() const { return dateLabel_.lock(); }
    std::shared_ptr<ui::View> dividerView() const { return dividerView_.lock(); }
    std::shared_ptr<ui::TableView> tableView() const { return tableView_.lock(); }
    void setTableView(const std::shared_ptr<ui::TableView>& table);

    // Read-only for callers; the content changes through reloadDenominations.
    const Denominations& denominations() const { return denominations_; }

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void updateDefaultUI() override;

    // Enough when only the codes or rates changed. updateDefaultUI applies the theme as well and
    // ends by calling this.
    void reloadDenominations();
    void checkExchangeData();
    void openCurrencyPicker(SelectionMode mode);

    // The answer is worked out for this class by answeredBy, so no list of calls is kept here.
    bool respondsTo(CurrencyVCDelegate::Op op) const override {
        return CurrencyVCDelegate::answeredBy<DenominationVC>().contains(op);
    }
    void currencyVCSelectionChanged() override;

    // Both answer no to every op they are asked about; the table's content comes from the two
    // overrides below.
    bool respondsTo(ui::TableViewDataSource::Op) const override { return false; }
    bool respondsTo(ui::TableViewDelegate::TableOp) const override { return false; }
    int numberOfRows(ui::TableView&, int) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table, ui::IndexPath indexPath) override;

  private:
    // Lets the builder set the private outlets.
    friend struct DenominationVCFile;
    ScrollIndicatorDriver& scrollIndicator() override;

    Denominations denominations_;
    // Colour of the value column. It is taken from the theme at construction and again in
    // updateDefaultUI, and cellForRow reads this copy.
    graphics::Color tableTextColor_;
    // Weak because the view tree owns the views; strong pointers would keep them alive after the
    // tree is dropped.
    std::weak_ptr<ui::Button> inputCurrencyCodeBtn_, inputCurrencyFlagBtn_, outputCurrencyCodeBtn_,
        outputCurrencyFlagBtn_;
    std::weak_ptr<ui::Label> titleLabel_, dateLabel_;
    std::weak_ptr<ui::View> dividerView_;
    std::weak_ptr<ui::TableView> tableView_;
    ScrollIndicatorDriver driver_;
    // Kept between calls of updateDefaultUI, which passes it to applyCloseOrBackButtons each time.
    int backToken_ = 0;
};
