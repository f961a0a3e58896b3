#pragma once
// A single-choice list for one setting (update frequency, font weight, the pencil's double tap),
// or the order editor of the cash denominations. A tap writes the setting at once and moves the
// check mark; the list stays open. Opened by: make, setTableMode, loadTableData, push or present.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/interface-kit/HKModalViewContoller.hpp"
#include "app/interface-kit/KTCollectionViewIndex.hpp"
#include "app/pickers/ScreenParts.hpp"
#include "app/settings/TableMode.hpp"
#include "platform/ui/IndexPath.hpp"
#include "platform/ui/TableView.hpp"
#include "platform/ui/TableViewCell.hpp"
#include "platform/ui/TableViewDataSource.hpp"
#include "platform/ui/TableViewDelegate.hpp"

class TableVC : public HKModalViewContoller,
                public ui::TableViewDataSource,
                public ScrollIndicatingDelegate<ui::TableViewDelegate> {
  public:
    TableVC();

    std::shared_ptr<ui::TableView> tableView() const { return tableView_.lock(); }
    // Wires the table: this screen its delegate and data source, bottom inset 40, the row cell.
    void setTableView(const std::shared_ptr<ui::TableView>& table);

    std::optional<TableMode> tableMode() const { return tableMode_; }
    void setTableMode(TableMode mode) { tableMode_ = mode; }
    const std::vector<std::string>& tableDataArray() const { return tableDataArray_; }
    const std::optional<std::string>& tableDataSelected() const { return tableDataSelected_; }
    const std::map<std::string, ui::IndexPath>& tableviewIndexData() const { return tableviewIndexData_; }
    const std::shared_ptr<KTCollectionViewIndex>& tableviewIndexView();

    // Title, rows and current choice from the settings; reloads the rows and the index titles.
    void loadTableData();
    void setupIndexView();
    void backBtnTapped();
    // The help page: a one-page walkthrough on decimal rounding.
    void helpBtnTapped();

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void updateDefaultUI() override;

    bool respondsTo(ui::TableViewDataSource::Op op) const override {
        return ui::TableViewDataSource::answeredBy<TableVC>().contains(op);
    }
    bool respondsTo(ui::TableViewDelegate::TableOp op) const override {
        return ui::TableViewDelegate::answeredBy<TableVC>().contains(op);
    }
    using ScrollIndicatingDelegate<ui::TableViewDelegate>::respondsTo;
    int numberOfRows(ui::TableView&, int) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table, ui::IndexPath indexPath) override;
    bool canMoveRow(ui::TableView&, ui::IndexPath) override;
    void moveRow(ui::TableView&, ui::IndexPath from, ui::IndexPath to) override;
    void didSelectRow(ui::TableView& table, ui::IndexPath indexPath) override;

  private:
    ScrollIndicatorDriver& scrollIndicator() override;
    // The text a denomination row shows: its locale display name where it has one.
    static std::string denominationText(const std::string& text);
    void write(int row);

    std::weak_ptr<ui::TableView> tableView_;
    std::optional<TableMode> tableMode_;
    std::vector<std::string> tableDataArray_;
    std::optional<std::string> tableDataSelected_;
    std::shared_ptr<KTCollectionViewIndex> tableviewIndexView_;
    std::map<std::string, ui::IndexPath> tableviewIndexData_;
    ScrollIndicatorDriver driver_;
    int backToken_ = 0;
    int closeToken_ = 0;
};
