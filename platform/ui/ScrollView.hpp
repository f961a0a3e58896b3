#pragma once
// Scrolling content: scroll views (offset, insets, delegate callbacks, paging, pull to refresh),
// table views and collection views (data sources, delegates, sections, reusable cells, swipe
// actions) and stack views.
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/RunLoop.hpp"
#include "platform/ui/Controls.hpp"
#include "platform/ui/Gesture.hpp"

namespace ui {

class ScrollView;

class ScrollViewDelegate {
  public:
    enum class Op {
        didScroll,
        willBeginDragging,
        willEndDragging,
        didEndDragging,
        didEndDecelerating,
        didEndScrollingAnimation,
        shouldScrollToTop,
        didScrollToTop
    };
    virtual ~ScrollViewDelegate() = default;
    virtual bool respondsTo(Op) const { return false; }
    virtual void scrollViewDidScroll(ScrollView&) {}
    virtual void scrollViewWillBeginDragging(ScrollView&) {}
    virtual void scrollViewWillEndDragging(ScrollView&, Point /*velocity*/, Point& /*targetOffset*/) {}
    virtual void scrollViewDidEndDragging(ScrollView&, bool /*willDecelerate*/) {}
    virtual void scrollViewDidEndDecelerating(ScrollView&) {}
    virtual void scrollViewDidEndScrollingAnimation(ScrollView&) {}
    virtual bool scrollViewShouldScrollToTop(ScrollView&) { return true; }
    virtual void scrollViewDidScrollToTop(ScrollView&) {}
};

// Pull to refresh: sends valueChanged when the content is pulled 60 points past its top.
class RefreshControl : public Control {
  public:
    RefreshControl();
    bool isRefreshing() const { return refreshing_; }
    void beginRefreshing();
    void endRefreshing();
    void draw(graphics::GraphicsContext& ctx, const Rect& rect) override;

  private:
    bool refreshing_ = false;
};

class ScrollView : public View {
  public:
    ScrollView();
    explicit ScrollView(Rect frame);
    ~ScrollView() override;

    Point contentOffset() const { return bounds().origin; }
    void setContentOffset(Point offset, bool animated = false);
    Size contentSize() const { return contentSize_; }
    void setContentSize(Size s);
    EdgeInsets contentInset() const { return contentInset_; }
    void setContentInset(EdgeInsets e);
    // The content inset plus the safe area (automatic adjustment).
    EdgeInsets adjustedContentInset() const;
    enum class ContentInsetAdjustmentBehavior { automatic, scrollableAxes, never, always };
    void setContentInsetAdjustmentBehavior(ContentInsetAdjustmentBehavior b) { adjustment_ = b; }
    bool isScrollEnabled() const { return scrollEnabled_; }
    void setScrollEnabled(bool e) { scrollEnabled_ = e; }
    bool isPagingEnabled() const { return paging_; }
    void setPagingEnabled(bool p) { paging_ = p; }
    bool bounces() const { return bounces_; }
    void setBounces(bool b) { bounces_ = b; }
    bool alwaysBounceVertical() const { return bounceVertical_; }
    void setAlwaysBounceVertical(bool b) { bounceVertical_ = b; }
    bool showsVerticalScrollIndicator() const { return showsVertical_; }
    void setShowsVerticalScrollIndicator(bool s) { showsVertical_ = s; }
    bool showsHorizontalScrollIndicator() const { return showsHorizontal_; }
    void setShowsHorizontalScrollIndicator(bool s) { showsHorizontal_ = s; }
    bool isDragging() const { return dragging_; }
    bool isTracking() const { return dragging_; }
    bool isDecelerating() const { return decelerationTimer_ != 0; }
    // Of the speed left after each millisecond of deceleration.
    static constexpr double decelerationRateNormal = 0.998;
    static constexpr double decelerationRateFast = 0.99;
    double decelerationRate() const { return decelerationRate_; }
    void setDecelerationRate(double r) { decelerationRate_ = std::clamp(r, 0.5, 0.9999); }
    void setDelegate(std::weak_ptr<ScrollViewDelegate> d) { scrollDelegate_ = std::move(d); }
    std::shared_ptr<ScrollViewDelegate> scrollDelegate() const { return scrollDelegate_.lock(); }
    std::shared_ptr<RefreshControl> refreshControl() const { return refresh_; }
    void setRefreshControl(std::shared_ptr<RefreshControl> r);
    std::shared_ptr<PanGestureRecognizer> panGestureRecognizer() const { return pan_; }
    // The offsets the content may rest at.
    Point minimumContentOffset() const;
    Point maximumContentOffset() const;
    void scrollRectToVisible(Rect rect, bool animated);
    // The status-bar tap.
    void scrollToTop();

    void layoutSubviews() override;

  protected:
    // Hook for tables and collections to place their cells after the offset moved.
    virtual void contentOffsetDidChange() {}
    void notifyDidScroll();
    virtual void handlePan(PanGestureRecognizer& pan);

  private:
    void decelerate(Point target, double rate);
    void stepDeceleration();
    void stopDecelerating();
    Size contentSize_;
    EdgeInsets contentInset_;
    ContentInsetAdjustmentBehavior adjustment_ = ContentInsetAdjustmentBehavior::automatic;
    bool scrollEnabled_ = true, paging_ = false, bounces_ = true, bounceVertical_ = false;
    bool showsVertical_ = true, showsHorizontal_ = true, dragging_ = false;
    Point panStartOffset_;
    double decelerationRate_ = decelerationRateNormal;
    foundation::TimerId decelerationTimer_ = 0;
    Point decelerationStart_, decelerationTarget_;
    double decelerationBegan_ = 0, decelerationPerSecond_ = 0;
    std::weak_ptr<ScrollViewDelegate> scrollDelegate_;
    std::shared_ptr<RefreshControl> refresh_;
    std::shared_ptr<PanGestureRecognizer> pan_;
};

struct IndexPath {
    int section = 0;
    int row = 0; // also the item of collection views
    int item() const { return row; }
    auto operator<=>(const IndexPath&) const = default;
};

// A swipe action of a table row.
class ContextualAction {
  public:
    enum class Style { normal, destructive };
    using Handler =
        std::function<void(ContextualAction&, View& sourceView, std::function<void(bool)> completion)>;
    ContextualAction(Style style, std::string title, Handler handler)
        : style(style), title(std::move(title)), handler(std::move(handler)) {}
    Style style;
    std::string title;
    std::optional<graphics::Image> image;
    std::optional<Color> backgroundColor;
    Handler handler;
};

struct SwipeActionsConfiguration {
    std::vector<std::shared_ptr<ContextualAction>> actions;
    bool performsFirstActionWithFullSwipe = true;
};

class TableViewCell : public View {
  public:
    enum class Style { defaultStyle, value1, value2, subtitle };
    enum class AccessoryType { none, disclosureIndicator, detailDisclosureButton, checkmark, detailButton };
    enum class SelectionStyle { none, blue, gray, defaultStyle };
    explicit TableViewCell(Style style = Style::defaultStyle, std::string reuseIdentifier = {});

    const std::string& reuseIdentifier() const { return reuseIdentifier_; }
    std::shared_ptr<View> contentView() const { return content_; }
    // Made on first use.
    std::shared_ptr<Label> textLabel();
    std::shared_ptr<Label> detailTextLabel();
    std::shared_ptr<ImageView> imageView();
    AccessoryType accessoryType() const { return accessory_; }
    void setAccessoryType(AccessoryType a) {
        accessory_ = a;
        setNeedsDisplay();
    }
    std::shared_ptr<View> accessoryView() const { return accessoryView_; }
    void setAccessoryView(std::shared_ptr<View> v);
    SelectionStyle selectionStyle() const { return selectionStyle_; }
    void setSelectionStyle(SelectionStyle s) { selectionStyle_ = s; }
    bool isSelected() const { return selected_; }
    virtual void setSelected(bool selected, bool animated = false);
    bool isHighlighted() const { return highlighted_; }
    virtual void setHighlighted(bool h, bool animated = false);
    std::shared_ptr<View> selectedBackgroundView() const { return selectedBackground_; }
    void setSelectedBackgroundView(std::shared_ptr<View> v) { selectedBackground_ = std::move(v); }
    EdgeInsets separatorInset() const { return separatorInset_; }
    void setSeparatorInset(EdgeInsets e) { separatorInset_ = e; }
    // Called before the cell is handed out again by dequeue.
    virtual void prepareForReuse();
    int reuseCount() const { return reuseCount_; }
    // The grip at the trailing edge while the table edits and the row can move.
    bool showsReorderControl() const { return reorderControl_; }

    void layoutSubviews() override;
    void draw(graphics::GraphicsContext& ctx, const Rect& rect) override;

  private:
    friend class TableView;
    bool reorderControl_ = false;
    Style style_;
    std::string reuseIdentifier_;
    std::shared_ptr<View> content_;
    std::shared_ptr<Label> text_, detail_;
    std::shared_ptr<ImageView> image_;
    AccessoryType accessory_ = AccessoryType::none;
    std::shared_ptr<View> accessoryView_;
    SelectionStyle selectionStyle_ = SelectionStyle::defaultStyle;
    bool selected_ = false, highlighted_ = false;
    std::shared_ptr<View> selectedBackground_;
    EdgeInsets separatorInset_{0, 16, 0, 0};
    std::optional<Color> separator_; // set by the table: the line under the cell
    int reuseCount_ = 0;
};

class TableView;

class TableViewDataSource {
  public:
    enum class Op {
        numberOfSections,
        titleForHeader,
        titleForFooter,
        canEditRow,
        canMoveRow,
        commitEditing,
        moveRow,
        sectionIndexTitles
    };
    virtual ~TableViewDataSource() = default;
    virtual bool respondsTo(Op) const { return false; }
    virtual int numberOfRows(TableView&, int section) = 0;
    virtual std::shared_ptr<TableViewCell> cellForRow(TableView&, IndexPath indexPath) = 0;
    virtual int numberOfSections(TableView&) { return 1; }
    virtual std::optional<std::string> titleForHeader(TableView&, int) { return std::nullopt; }
    virtual std::optional<std::string> titleForFooter(TableView&, int) { return std::nullopt; }
    virtual bool canEditRow(TableView&, IndexPath) { return true; }
    virtual bool canMoveRow(TableView&, IndexPath) { return false; }
    enum class EditingStyle { none, deleteStyle, insert };
    virtual void commitEditing(TableView&, EditingStyle, IndexPath) {}
    virtual void moveRow(TableView&, IndexPath, IndexPath) {}
    virtual std::vector<std::string> sectionIndexTitles(TableView&) { return {}; }
};

class TableViewDelegate : public ScrollViewDelegate {
  public:
    enum class TableOp {
        heightForRow,
        heightForHeader,
        heightForFooter,
        viewForHeader,
        viewForFooter,
        willSelectRow,
        didSelectRow,
        didDeselectRow,
        willDisplayCell,
        didEndDisplayingCell,
        shouldHighlightRow,
        trailingSwipeActions,
        leadingSwipeActions,
        contextMenuForRow
    };
    virtual bool respondsTo(TableOp) const { return false; }
    using ScrollViewDelegate::respondsTo;
    virtual double heightForRow(TableView&, IndexPath) { return 44; }
    virtual double heightForHeader(TableView&, int) { return 28; }
    virtual double heightForFooter(TableView&, int) { return 0; }
    virtual std::shared_ptr<View> viewForHeader(TableView&, int) { return nullptr; }
    virtual std::shared_ptr<View> viewForFooter(TableView&, int) { return nullptr; }
    virtual std::optional<IndexPath> willSelectRow(TableView&, IndexPath p) { return p; }
    virtual void didSelectRow(TableView&, IndexPath) {}
    virtual void didDeselectRow(TableView&, IndexPath) {}
    virtual void willDisplayCell(TableView&, TableViewCell&, IndexPath) {}
    virtual void didEndDisplayingCell(TableView&, TableViewCell&, IndexPath) {}
    virtual bool shouldHighlightRow(TableView&, IndexPath) { return true; }
    virtual std::optional<SwipeActionsConfiguration> trailingSwipeActions(TableView&, IndexPath) {
        return std::nullopt;
    }
    virtual std::optional<SwipeActionsConfiguration> leadingSwipeActions(TableView&, IndexPath) {
        return std::nullopt;
    }
    virtual std::optional<Menu> contextMenuForRow(TableView&, IndexPath) { return std::nullopt; }
};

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
    std::optional<IndexPath> indexPath(const TableViewCell& cell) const;
    std::shared_ptr<TableViewCell> cellForRow(IndexPath p) const;
    std::vector<std::shared_ptr<TableViewCell>> visibleCells() const;
    std::vector<IndexPath> indexPathsForVisibleRows() const;
    enum class ScrollPosition { none, top, middle, bottom };
    void scrollToRow(IndexPath p, ScrollPosition position, bool animated);

    std::optional<IndexPath> indexPathForSelectedRow() const { return selected_; }
    void selectRow(std::optional<IndexPath> p, bool animated, ScrollPosition position);
    void deselectRow(IndexPath p, bool animated);

    // Swiping a row shows its actions; tapping one runs its handler.
    std::optional<SwipeActionsConfiguration> swipeRow(IndexPath p, bool trailing);
    const std::optional<SwipeActionsConfiguration>& revealedSwipeActions() const { return revealed_; }
    bool performSwipeAction(std::size_t index);

    void layoutSubviews() override;
    void touchesEnded(const std::vector<Touch>& touches) override;

  protected:
    void contentOffsetDidChange() override;
    void handlePan(PanGestureRecognizer& pan) override;

  private:
    void computeGeometry();
    void placeCells();
    void enqueue(const std::shared_ptr<TableViewCell>& cell);
    void tapRow(IndexPath p);
    // Renumbers the visible cells and the selection; `map` answers a row's new path, or none when it went.
    void remapRows(const std::function<std::optional<IndexPath>(IndexPath)>& map);
    bool canMove(IndexPath p) const;
    void updateReorderControls();
    int rowUpdates_ = 0;
    std::optional<IndexPath> reordering_; // the row whose grip a drag holds
    Style style_;
    std::weak_ptr<TableViewDataSource> dataSource_;
    std::weak_ptr<TableViewDelegate> delegate_;
    std::map<std::string, std::function<std::shared_ptr<TableViewCell>()>> factories_;
    std::map<std::string, std::vector<std::shared_ptr<TableViewCell>>> queue_;
    std::map<IndexPath, std::shared_ptr<TableViewCell>> visible_;
    std::vector<std::shared_ptr<View>> headers_;
    std::vector<std::vector<double>> rows_; // heights
    std::vector<double> headerHeights_, footerHeights_;
    std::vector<double> sectionTops_;
    double rowHeight_ = 44, headerHeight_ = 28;
    std::optional<Color> separatorColor_;
    SeparatorStyle separatorStyle_ = SeparatorStyle::singleLine;
    std::shared_ptr<View> headerView_, footerView_;
    bool allowsSelection_ = true, editing_ = false;
    std::optional<IndexPath> selected_;
    std::optional<SwipeActionsConfiguration> revealed_;
    std::optional<IndexPath> revealedPath_;
    bool needsReload_ = true;
};

// Collection views with a flow layout.
class CollectionViewCell : public View {
  public:
    explicit CollectionViewCell(std::string reuseIdentifier = {})
        : reuseIdentifier_(std::move(reuseIdentifier)) {}
    const std::string& reuseIdentifier() const { return reuseIdentifier_; }
    std::shared_ptr<View> contentView();
    bool isSelected() const { return selected_; }
    virtual void setSelected(bool s) {
        selected_ = s;
        setNeedsDisplay();
    }
    bool isHighlighted() const { return highlighted_; }
    virtual void setHighlighted(bool h) {
        highlighted_ = h;
        setNeedsDisplay();
    }
    virtual void prepareForReuse() {}
    void layoutSubviews() override;

  private:
    friend class CollectionView;
    std::string reuseIdentifier_;
    std::shared_ptr<View> content_;
    bool selected_ = false, highlighted_ = false;
};

// Section headers and footers of a collection view, reused by kind and identifier like cells.
class CollectionReusableView : public View {
  public:
    explicit CollectionReusableView(std::string reuseIdentifier = {})
        : reuseIdentifier_(std::move(reuseIdentifier)) {}
    const std::string& reuseIdentifier() const { return reuseIdentifier_; }
    virtual void prepareForReuse() {}
    int reuseCount() const { return reuseCount_; }

  private:
    friend class CollectionView;
    std::string reuseIdentifier_;
    int reuseCount_ = 0;
};

inline const std::string collectionElementKindSectionHeader = "UICollectionElementKindSectionHeader";
inline const std::string collectionElementKindSectionFooter = "UICollectionElementKindSectionFooter";

class CollectionView;

class CollectionViewDataSource {
  public:
    enum class Op { numberOfSections, viewForSupplementaryElement, canMoveItem, moveItem };
    virtual ~CollectionViewDataSource() = default;
    virtual bool respondsTo(Op) const { return false; }
    virtual int numberOfItems(CollectionView&, int section) = 0;
    virtual std::shared_ptr<CollectionViewCell> cellForItem(CollectionView&, IndexPath) = 0;
    virtual int numberOfSections(CollectionView&) { return 1; }
    virtual bool canMoveItem(CollectionView&, IndexPath) { return false; }
    virtual void moveItem(CollectionView&, IndexPath, IndexPath) {}
    // A header or footer for the section (indexPath.item is 0); asked when its reference size is not zero.
    virtual std::shared_ptr<CollectionReusableView>
    viewForSupplementaryElement(CollectionView&, const std::string& /*kind*/, IndexPath) {
        return nullptr;
    }
};

class CollectionViewDelegate : public ScrollViewDelegate {
  public:
    enum class CollectionOp {
        sizeForItem,
        insetForSection,
        minimumLineSpacing,
        minimumInteritemSpacing,
        didSelectItem,
        didDeselectItem,
        shouldSelectItem,
        willDisplayCell,
        didEndDisplayingCell,
        contextMenuForItem,
        didHighlightItem,
        didUnhighlightItem,
        referenceSizeForHeader,
        referenceSizeForFooter
    };
    virtual bool respondsTo(CollectionOp) const { return false; }
    using ScrollViewDelegate::respondsTo;
    virtual Size sizeForItem(CollectionView&, IndexPath) { return {50, 50}; }
    virtual EdgeInsets insetForSection(CollectionView&, int) { return {}; }
    virtual double minimumLineSpacing(CollectionView&, int) { return 10; }
    virtual double minimumInteritemSpacing(CollectionView&, int) { return 10; }
    virtual void didSelectItem(CollectionView&, IndexPath) {}
    virtual void didDeselectItem(CollectionView&, IndexPath) {}
    virtual bool shouldSelectItem(CollectionView&, IndexPath) { return true; }
    virtual void willDisplayCell(CollectionView&, CollectionViewCell&, IndexPath) {}
    virtual void didEndDisplayingCell(CollectionView&, CollectionViewCell&, IndexPath) {}
    virtual std::optional<Menu> contextMenuForItem(CollectionView&, IndexPath) { return std::nullopt; }
    virtual void didHighlightItem(CollectionView&, IndexPath) {}
    virtual void didUnhighlightItem(CollectionView&, IndexPath) {}
    // Only the height counts when scrolling vertically, only the width when horizontally.
    virtual Size referenceSizeForHeader(CollectionView&, int /*section*/) { return {}; }
    virtual Size referenceSizeForFooter(CollectionView&, int /*section*/) { return {}; }
};

struct FlowLayout {
    enum class ScrollDirection { vertical, horizontal };
    Size itemSize{50, 50};
    double minimumLineSpacing = 10;
    double minimumInteritemSpacing = 10;
    EdgeInsets sectionInset;
    ScrollDirection scrollDirection = ScrollDirection::vertical;
    // Section headers and footers span the section across the scrolling axis.
    Size headerReferenceSize;
    Size footerReferenceSize;
};

class CollectionView : public ScrollView {
  public:
    explicit CollectionView(FlowLayout layout = {});
    CollectionView(Rect frame, FlowLayout layout);

    FlowLayout& collectionViewLayout() { return layout_; }
    void setCollectionViewLayout(FlowLayout l) {
        layout_ = l;
        reloadData();
    }
    void setDataSource(std::weak_ptr<CollectionViewDataSource> d) { dataSource_ = std::move(d); }
    void setDelegate(std::weak_ptr<CollectionViewDelegate> d);
    std::shared_ptr<CollectionViewDataSource> dataSource() const { return dataSource_.lock(); }
    std::shared_ptr<CollectionViewDelegate> delegate() const { return delegate_.lock(); }
    void registerCell(std::string reuseIdentifier,
                      std::function<std::shared_ptr<CollectionViewCell>()> factory);
    std::shared_ptr<CollectionViewCell> dequeueReusableCell(const std::string& reuseIdentifier,
                                                            IndexPath indexPath);
    void registerSupplementaryView(const std::string& kind, std::string reuseIdentifier,
                                   std::function<std::shared_ptr<CollectionReusableView>()> factory);
    std::shared_ptr<CollectionReusableView>
    dequeueReusableSupplementaryView(const std::string& kind, const std::string& reuseIdentifier,
                                     IndexPath indexPath);
    // The section's header or footer frame (empty without one), and the view while it is on screen.
    Rect frameForSupplementaryElement(const std::string& kind, int section) const;
    std::shared_ptr<CollectionReusableView> supplementaryView(const std::string& kind,
                                                              IndexPath indexPath) const;
    std::vector<std::shared_ptr<CollectionReusableView>>
    visibleSupplementaryViews(const std::string& kind) const;
    bool allowsSelection() const { return allowsSelection_; }
    void setAllowsSelection(bool a) { allowsSelection_ = a; }
    bool allowsMultipleSelection() const { return multiple_; }
    void setAllowsMultipleSelection(bool m) { multiple_ = m; }

    int numberOfSections() const { return static_cast<int>(frames_.size()); }
    int numberOfItems(int section) const;
    void reloadData();
    void reloadItems(const std::vector<IndexPath>& paths);
    void insertItems(const std::vector<IndexPath>&) { reloadData(); }
    void deleteItems(const std::vector<IndexPath>&) { reloadData(); }
    void performBatchUpdates(const std::function<void()>& updates, std::function<void(bool)> completion = {});
    Rect frameForItem(IndexPath p) const;
    std::optional<IndexPath> indexPathForItem(Point p) const;
    std::optional<IndexPath> indexPath(const CollectionViewCell& cell) const;
    std::shared_ptr<CollectionViewCell> cellForItem(IndexPath p) const;
    std::vector<std::shared_ptr<CollectionViewCell>> visibleCells() const;
    std::vector<IndexPath> indexPathsForVisibleItems() const;
    std::vector<IndexPath> indexPathsForSelectedItems() const { return selected_; }
    void selectItem(std::optional<IndexPath> p, bool animated);
    void deselectItem(IndexPath p, bool animated);
    enum class ScrollPosition { none, top, centeredVertically, bottom, left, centeredHorizontally, right };
    void scrollToItem(IndexPath p, ScrollPosition position, bool animated);

    void layoutSubviews() override;
    void touchesEnded(const std::vector<Touch>& touches) override;

  protected:
    void contentOffsetDidChange() override;

  private:
    void computeGeometry();
    void placeCells();
    FlowLayout layout_;
    std::weak_ptr<CollectionViewDataSource> dataSource_;
    std::weak_ptr<CollectionViewDelegate> delegate_;
    std::map<std::string, std::function<std::shared_ptr<CollectionViewCell>()>> factories_;
    std::map<std::string, std::vector<std::shared_ptr<CollectionViewCell>>> queue_;
    std::map<IndexPath, std::shared_ptr<CollectionViewCell>> visible_;
    std::vector<std::vector<Rect>> frames_;
    // Supplementary views, keyed by kind and identifier / kind and section.
    std::map<std::pair<std::string, std::string>, std::function<std::shared_ptr<CollectionReusableView>()>>
        supplementaryFactories_;
    std::map<std::pair<std::string, std::string>, std::vector<std::shared_ptr<CollectionReusableView>>>
        supplementaryQueue_;
    std::map<std::pair<std::string, int>, std::shared_ptr<CollectionReusableView>> visibleSupplementary_;
    std::vector<Rect> headerFrames_, footerFrames_;
    void enqueueSupplementary(const std::string& kind, const std::shared_ptr<CollectionReusableView>& view);
    std::vector<IndexPath> selected_;
    bool allowsSelection_ = true, multiple_ = false;
    bool needsReload_ = true;
};

// Lays its arranged subviews out in a row or a column.
class StackView : public View {
  public:
    enum class Axis { horizontal, vertical };
    enum class Distribution { fill, fillEqually, fillProportionally, equalSpacing, equalCentering };
    enum class Alignment {
        fill,
        leading,
        top = leading,
        firstBaseline,
        center,
        trailing,
        bottom = trailing,
        lastBaseline
    };

    StackView() = default;
    explicit StackView(std::vector<std::shared_ptr<View>> arranged);

    const std::vector<std::shared_ptr<View>>& arrangedSubviews() const { return arranged_; }
    void addArrangedSubview(std::shared_ptr<View> v);
    void insertArrangedSubview(std::shared_ptr<View> v, std::size_t index);
    void removeArrangedSubview(const View* v);
    Axis axis() const { return axis_; }
    void setAxis(Axis a) {
        axis_ = a;
        relayout();
    }
    Distribution distribution() const { return distribution_; }
    void setDistribution(Distribution d) {
        distribution_ = d;
        relayout();
    }
    Alignment alignment() const { return alignment_; }
    void setAlignment(Alignment a) {
        alignment_ = a;
        relayout();
    }
    double spacing() const { return spacing_; }
    void setSpacing(double s) {
        spacing_ = s;
        relayout();
    }
    void setCustomSpacing(double s, const View* after);
    bool isLayoutMarginsRelativeArrangement() const { return marginsRelative_; }
    void setLayoutMarginsRelativeArrangement(bool m) {
        marginsRelative_ = m;
        relayout();
    }

    Size intrinsicContentSize() const override;
    void layoutSubviews() override;

  protected:
    bool placesSubviewsItself() const override { return true; }

  private:
    void relayout();
    Size itemSize(const View& v) const;
    std::vector<std::shared_ptr<View>> arranged_;
    Axis axis_ = Axis::horizontal;
    Distribution distribution_ = Distribution::fill;
    Alignment alignment_ = Alignment::fill;
    double spacing_ = 0;
    std::map<const View*, double> custom_;
    bool marginsRelative_ = false;
};

} // namespace ui
