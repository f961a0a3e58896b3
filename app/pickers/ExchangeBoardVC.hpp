/*
 * Declares a modal sheet that serves as its own table's data source and delegate and also as the
 * currency picker's delegate. The table asks it for row counts, cells and a header, while the
 * picker reports a new base currency through a callback that ends in updateDefaultUI. The rates
 * model is held by value in the controller, and the views are held weakly, so the model outlives
 * any view that shows it.
 */
#pragma once
// The board of rates: what one unit of each favourite costs in the base currency, with the flags
// and the age of the rates. The base is picked through the currency picker in its base mode.
#include <memory>

#include "app/interface-kit/HKModalViewContoller.hpp"
#include "app/interface-kit/KT3DTouchButton.hpp"
#include "app/pickers/CurrencyVCDelegate.hpp"
#include "app/pickers/ExchangeBoard.hpp"
#include "app/pickers/ScreenParts.hpp"
#include "platform/ui/IndexPath.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/ScrollView.hpp"
#include "platform/ui/TableView.hpp"
#include "platform/ui/TableViewCell.hpp"
#include "platform/ui/TableViewDataSource.hpp"
#include "platform/ui/TableViewDelegate.hpp"
#include "platform/ui/View.hpp"

// The interfaces share the name respondsTo, and the overloads are told apart by the type of the op
// they take.
class ExchangeBoardVC : public HKModalViewContoller,
                        public ui::TableViewDataSource,
                        public ScrollIndicatingDelegate<ui::TableViewDelegate>,
                        public CurrencyVCDelegate {
  public:
    static constexpr double headerHeight = 30;

    // Over the shared catalog and `forex` (the catalog's rate service when none).
    explicit ExchangeBoardVC(std::shared_ptr<KTForex> forex = nullptr);

    // Outlets of the interface file "ExchangeBoardVC".
    std::shared_ptr<KT3DTouchButton> baseCurrencyCodeBtn() const { return baseCurrencyCodeBtn_.lock(); }
    // Like its siblings, this locks a weak pointer, so it gives null before the outlet is
    // connected and after the view has gone. Check the result before use.
    std::shared_ptr<KT3DTouchButton> baseCurrencyFlagBtn() const { return baseCurrencyFlagBtn_.lock(); }
    std::shared_ptr<ui::Label> baseNumberLabel() const { return baseNumberLabel_.lock(); }
    std::shared_ptr<ui::Label> dateLabel() const { return dateLabel_.lock(); }
    std::shared_ptr<ui::View> dividerView() const { return dividerView_.lock(); }
    std::shared_ptr<ui::TableView> tableView() const { return tableView_.lock(); }
    void setTableView(const std::shared_ptr<ui::TableView>& table);

    // The reference points into the controller, so it must not be kept longer than the controller
    // lives.
    const ExchangeBoard& board() const { return board_; }
    const graphics::Color& tableTextColor() const { return tableTextColor_; }

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void updateDefaultUI() override;

    void reloadBoard();
    void checkExchangeData();
    void showCurrencyPicker();

    // Picker.
    bool respondsTo(CurrencyVCDelegate::Op op) const override {
        // The answered ops are worked out from the class type instead of being listed by hand.
        return CurrencyVCDelegate::answeredBy<ExchangeBoardVC>().contains(op);
    }
    // The callback carries no currency, so the new base has to be read from shared state and not
    // from an argument.
    void currencyVCSelectionChanged() override { updateDefaultUI(); }

    // Table.
    bool respondsTo(ui::TableViewDataSource::Op) const override { return false; }
    // Separate from the data source overload above, which answers false for every op.
    bool respondsTo(ui::TableViewDelegate::TableOp op) const override;
    int numberOfRows(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table, ui::IndexPath indexPath) override;
    // The section is ignored, so each header gets the same 30 points.
    double heightForHeader(ui::TableView&, int) override { return headerHeight; }
    std::shared_ptr<ui::View> viewForHeader(ui::TableView& table, int section) override;

  private:
    // Gives this struct access to the private outlets, of which only the table has a public
    // setter.
    friend struct ExchangeBoardVCFile;
    ScrollIndicatorDriver& scrollIndicator() override;

    ExchangeBoard board_;
    graphics::Color tableTextColor_;
    // Weak, so that the controller does not keep views alive on its own.
    std::weak_ptr<KT3DTouchButton> baseCurrencyCodeBtn_, baseCurrencyFlagBtn_;
    std::weak_ptr<ui::Label> baseNumberLabel_, dateLabel_;
    std::weak_ptr<ui::View> dividerView_;
    std::weak_ptr<ui::TableView> tableView_;
    ScrollIndicatorDriver driver_;
    int backToken_ = 0;
};
