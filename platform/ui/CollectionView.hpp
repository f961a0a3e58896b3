#pragma once
// Collection views: sections of items placed by a flow layout, reusable cells and supplementary
// views (section headers and footers), single and multiple selection, prefetching one screen ahead,
// context menus and interactive moves of items.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/ui/CollectionReusableView.hpp"
#include "platform/ui/CollectionViewCell.hpp"
#include "platform/ui/CollectionViewDataSource.hpp"
#include "platform/ui/CollectionViewDataSourcePrefetching.hpp"
#include "platform/ui/CollectionViewDelegate.hpp"
#include "platform/ui/CollectionViewFlowLayout.hpp"
#include "platform/ui/IndexPath.hpp"
#include "platform/ui/Menu.hpp"
#include "platform/ui/ReusableViews.hpp"
#include "platform/ui/ScrollView.hpp"

namespace ui {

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
    void setPrefetchDataSource(std::weak_ptr<CollectionViewDataSourcePrefetching> p) {
        prefetchDataSource_ = std::move(p);
    }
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
    std::optional<IndexPath> indexPath(const CollectionViewCell& cell) const {
        return cells_.indexPath(cell);
    }
    std::shared_ptr<CollectionViewCell> cellForItem(IndexPath p) const { return cells_.at(p); }
    std::vector<std::shared_ptr<CollectionViewCell>> visibleCells() const { return cells_.views(); }
    std::vector<IndexPath> indexPathsForVisibleItems() const { return cells_.indexPaths(); }
    std::vector<IndexPath> indexPathsForSelectedItems() const { return selected_; }
    void selectItem(std::optional<IndexPath> p, bool animated);
    void deselectItem(IndexPath p, bool animated);
    enum class ScrollPosition { none, top, centeredVertically, bottom, left, centeredHorizontally, right };
    void scrollToItem(IndexPath p, ScrollPosition position, bool animated);

    // The delegate's context menu for the item under the point (none elsewhere); a long press opens
    // it in the window.
    std::optional<Menu> contextMenu(Point location);

    // Reordering by dragging: begins on an item the data source can move (it implements moveItem and
    // canMoveItem does not refuse), its cell follows the finger, and the end asks the data source to
    // move it to the item under the finger, then reloads. Cancelling puts the cell back.
    bool beginInteractiveMovementForItem(IndexPath p);
    void updateInteractiveMovementTargetPosition(Point p);
    void endInteractiveMovement();
    void cancelInteractiveMovement();
    // The item being moved, if any.
    std::optional<IndexPath> interactiveMovementItem() const { return moving_; }

    void layoutSubviews() override;
    void touchesEnded(const std::vector<Touch>& touches) override;

  protected:
    void contentOffsetDidChange() override;

  private:
    void computeGeometry();
    // The room for the items across the scrolling axis: the bounds less the insets there.
    double crossExtent() const;
    void placeCells();
    void prefetchAround(const Rect& visible);
    FlowLayout layout_;
    std::weak_ptr<CollectionViewDataSource> dataSource_;
    std::weak_ptr<CollectionViewDelegate> delegate_;
    ReusableViews<CollectionViewCell> cells_;
    std::vector<std::vector<Rect>> frames_;
    // Headers and footers by kind, on screen at {section, 0}.
    std::map<std::string, ReusableViews<CollectionReusableView>> supplementary_;
    std::vector<Rect> headerFrames_, footerFrames_;
    std::vector<IndexPath> selected_;
    std::weak_ptr<CollectionViewDataSourcePrefetching> prefetchDataSource_;
    std::set<IndexPath> prefetched_;
    bool contextMenuAttached_ = false;
    bool allowsSelection_ = true, multiple_ = false;
    bool needsReload_ = true;
    std::optional<IndexPath> moving_, movingTarget_;
};

} // namespace ui
