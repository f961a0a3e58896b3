#pragma once
// Table views: sections of rows from a data source, reusable cells, selection, swipe actions,
// row inserts, deletes and moves, and reordering in editing mode.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/IndexPath.hpp"
#include "platform/ui/ReusableViews.hpp"
#include "platform/ui/ScrollView.hpp"
#include "platform/ui/SwipeActionsConfiguration.hpp"
#include "platform/ui/TableViewCell.hpp"
#include "platform/ui/TableViewDataSource.hpp"
#include "platform/ui/TableViewDelegate.hpp"

namespace ui {

class TableView : public ScrollView {
  public:
    enum class Style { plain, grouped, insetGrouped };
    explicit TableView(Style style = Style::plain);
    TableView(Rect frame, Style style);

    Style style() const { return style_; }
    void setDataSource(std::weak_ptr<TableViewDataSource> d) { dataSource_ = std::move(d); }
    void setDelegate(std::weak_ptr<TableViewDelegate> d);
    std::shared_ptr<TableViewDataSource> dataSource() const { return dataSource_.lock(); }
    std::shared_ptr<TableViewDelegate> delegate() const { return delegate_.lock(); }

    // Registers how to make cells for a reuse identifier.
    void registerCell(std::string reuseIdentifier, std::function<std::shared_ptr<TableViewCell>()> factory);
    // A cell from the reuse queue (prepared for reuse) or a new one; fatal for an unknown identifier.
    std::shared_ptr<TableViewCell> dequeueReusableCell(const std::string& reuseIdentifier,
                                                       IndexPath indexPath);
    // The old form: none when nothing is queued and no factory is registered.
    std::shared_ptr<TableViewCell> dequeueReusableCell(const std::string& reuseIdentifier);

    double rowHeight() const { return rowHeight_; }
    void setRowHeight(double h) {
        rowHeight_ = h;
        reloadData();
    }
    double sectionHeaderHeight() const { return headerHeight_; }
    void setSectionHeaderHeight(double h) {
        headerHeight_ = h;
        reloadData();
    }
    std::optional<Color> separatorColor() const { return separatorColor_; }
    void setSeparatorColor(std::optional<Color> c) { separatorColor_ = c; }
    enum class SeparatorStyle { none, singleLine };
    void setSeparatorStyle(SeparatorStyle s) { separatorStyle_ = s; }
    std::shared_ptr<View> tableHeaderView() const { return headerView_; }
    void setTableHeaderView(std::shared_ptr<View> v);
    std::shared_ptr<View> tableFooterView() const { return footerView_; }
    void setTableFooterView(std::shared_ptr<View> v);
    bool allowsSelection() const { return allowsSelection_; }
    void setAllowsSelection(bool a) { allowsSelection_ = a; }
    // Several rows at once: a tap on a selected row deselects it, others stay selected.
    bool allowsMultipleSelection() const { return allowsMultipleSelection_; }
    void setAllowsMultipleSelection(bool a);
    bool isEditing() const { return editing_; }
    void setEditing(bool e, bool animated = false);

    int numberOfSections() const { return static_cast<int>(rows_.size()); }
    int numberOfRows(int section) const;
    void reloadData();
    void reloadRows(const std::vector<IndexPath>& paths);
    void reloadSections(const std::vector<int>& sections);
    // Row updates after the data source changed: only the inserted rows are asked for; the cells
    // of the other rows keep their identity and move to their new places.
    void insertRows(const std::vector<IndexPath>& paths);
    void deleteRows(const std::vector<IndexPath>& paths);
    void moveRow(IndexPath from, IndexPath to);
    // The user's reorder in editing mode: asks canMoveRow, tells the data source, then moves the row.
    bool reorderRow(IndexPath from, IndexPath to);
    // Updates made inside run as row updates; without any, the table reloads.
    void performBatchUpdates(const std::function<void()>& updates, std::function<void(bool)> completion = {});
    void beginUpdates() { rowUpdates_ = 0; }
    void endUpdates() {
        if (rowUpdates_ == 0) reloadData();
    }

    Rect rectForRow(IndexPath p) const;
    Rect rectForHeader(int section) const;
    std::optional<IndexPath> indexPathForRow(Point p) const;
    std::optional<IndexPath> indexPath(const TableViewCell& cell) const { return cells_.indexPath(cell); }
    std::shared_ptr<TableViewCell> cellForRow(IndexPath p) const { return cells_.at(p); }
    std::vector<std::shared_ptr<TableViewCell>> visibleCells() const { return cells_.views(); }
    std::vector<IndexPath> indexPathsForVisibleRows() const { return cells_.indexPaths(); }
    enum class ScrollPosition { none, top, middle, bottom };
    void scrollToRow(IndexPath p, ScrollPosition position, bool animated);

    std::optional<IndexPath> indexPathForSelectedRow() const { return selected_; }
    std::vector<IndexPath> indexPathsForSelectedRows() const;
    bool isRowSelected(IndexPath p) const;
    void selectRow(std::optional<IndexPath> p, bool animated, ScrollPosition position);
    void deselectRow(IndexPath p, bool animated);

    // Swiping a row shows its actions; tapping one runs its handler.
    std::optional<SwipeActionsConfiguration> swipeRow(IndexPath p, bool trailing);
    const std::optional<SwipeActionsConfiguration>& revealedSwipeActions() const { return revealed_; }
    bool performSwipeAction(std::size_t index);
    // Where the revealed actions are drawn, in the table's coordinates (one per action, in order).
    std::vector<Rect> swipeActionRects() const;
    static constexpr double swipeActionWidth = 74;

    void layoutSubviews() override;
    void draw(graphics::GraphicsContext& ctx, const Rect& rect) override;
    void touchesEnded(const std::vector<Touch>& touches) override;

  protected:
    void contentOffsetDidChange() override;
    void handlePan(PanGestureRecognizer& pan) override;
    // Sideways drags reveal a row's swipe actions, so they start the pan too.
    unsigned panAxes() const override {
        return PanGestureRecognizer::horizontal | PanGestureRecognizer::vertical;
    }

  private:
    void computeGeometry();
    void placeCells();
    // The line under a cell: none under the last row of a section.
    std::optional<Color> separatorFor(IndexPath p) const;
    void tapRow(IndexPath p);
    // Renumbers the visible cells and the selection; `map` answers a row's new path, or none when it went.
    void remapRows(const std::function<std::optional<IndexPath>(IndexPath)>& map);
    bool canMove(IndexPath p) const;
    void hideSwipeActions();
    // Slides the revealed row aside so its actions show.
    void placeRevealedCell();
    void updateReorderControls();
    int rowUpdates_ = 0;
    std::optional<IndexPath> reordering_; // the row whose grip a drag holds
    Style style_;
    std::weak_ptr<TableViewDataSource> dataSource_;
    std::weak_ptr<TableViewDelegate> delegate_;
    ReusableViews<TableViewCell> cells_;
    std::vector<std::shared_ptr<View>> headers_;
    std::vector<std::vector<double>> rows_; // heights
    std::vector<double> headerHeights_, footerHeights_;
    std::vector<double> sectionTops_;
    double rowHeight_ = 44, headerHeight_ = 28;
    std::optional<Color> separatorColor_;
    SeparatorStyle separatorStyle_ = SeparatorStyle::singleLine;
    std::shared_ptr<View> headerView_, footerView_;
    bool allowsSelection_ = true, editing_ = false, allowsMultipleSelection_ = false;
    std::optional<IndexPath> selected_;
    std::vector<IndexPath> otherSelected_; // with multiple selection: the selected rows besides selected_
    std::optional<SwipeActionsConfiguration> revealed_;
    std::optional<IndexPath> revealedPath_;
    bool revealedTrailing_ = true;
    bool needsReload_ = true;
};

} // namespace ui
