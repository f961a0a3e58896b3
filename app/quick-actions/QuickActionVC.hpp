#pragma once
// The list of quick actions: every entry of storedQuickActionOrder as a tile in a two-column
// grid. A tap runs the entry (and mostly closes the list), the tile's "more" button opens its
// editor, the plus button adds one, and a long press drags a tile to another place.
//
// Main thread only. `tableArray` is the stored list as read at the last refresh (every
// appearance); a move re-reads the stored list and writes it at once.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/interface-kit/HKModalViewContoller.hpp"
#include "app/pickers/ScreenParts.hpp"
#include "app/quick-actions/QACell.hpp"
#include "app/quick-actions/QACellDelegate.hpp"
#include "app/quick-actions/QuickActionVCDelegate.hpp"
#include "platform/ui/AdaptivePresentationControllerDelegate.hpp"
#include "platform/ui/CollectionView.hpp"
#include "platform/ui/CollectionViewDataSource.hpp"
#include "platform/ui/CollectionViewDelegate.hpp"
#include "platform/ui/GestureRecognizer.hpp"
#include "platform/ui/IndexPath.hpp"
#include "platform/ui/View.hpp"
#include "platform/ui/ViewController.hpp"

class QuickActionVC : public HKModalViewContoller,
                      public ui::CollectionViewDataSource,
                      public ScrollIndicatingDelegate<ui::CollectionViewDelegate>,
                      public QACellDelegate,
                      public ui::AdaptivePresentationControllerDelegate {
  public:
    using ScannerFactory = std::function<std::shared_ptr<ui::ViewController>()>;

    QuickActionVC();

    std::shared_ptr<QuickActionVCDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<QuickActionVCDelegate> d) { delegate_ = std::move(d); }
    // Makes the camera scanner the camera entry pushes (nothing is pushed without one).
    void setScannerFactory(ScannerFactory factory) { scannerFactory_ = std::move(factory); }
    std::shared_ptr<ui::CollectionView> collectionView() const { return collectionView_.lock(); }
    const std::vector<std::string>& tableArray() const { return tableArray_; }
    std::optional<ui::IndexPath> currentDragIndexpath() const { return currentDragIndexpath_; }

    double collectionViewMinInteritemSpacing() const { return 10; }
    double collectionViewMinLineSpacing() const { return 10; }
    double collectionViewLeadingMarigin() const { return 15; }
    double collectionViewTrailingMarigin() const { return 15; }
    // A tile for a root view `width` points wide: two columns, 110 high.
    static ui::Size tileSize(double width);

    void viewDidLoad() override;
    void updateDefaultUI() override;
    void setupCollectionView();

    // Runs the entry at `indexPath` (feedback 8 first); see QuickActionVCActions.cpp.
    void performAction(ui::IndexPath indexPath);
    // Pushes the editor of the entry at `indexPath`; nothing for kinds without one.
    void editAction(ui::IndexPath indexPath);
    // Moves the entry at `from` to `to` in the stored list, then re-writes the keypad order (the
    // home screen rebuilds the keypad from it). A destination outside the list, or a stored list
    // that no longer has the entry at `from`, writes nothing.
    void moveAction(int from, int to);
    void handleLongGestureWithGesture(ui::GestureRecognizer& gesture);
    // The sheet of new actions, anchored at `sender`.
    void showAddSheet(const std::shared_ptr<ui::View>& sender);
    void addBtnTapped(const std::shared_ptr<ui::View>& sender);
    // The options sheet (held plus button), anchored at `sender`: "New Quick Action" opens the
    // add sheet; "Edit Mode" and "Reorder" only close it.
    void showActionSheet(const std::shared_ptr<ui::View>& sender);
    void openConversionEditor();
    void openRateEditor();
    void openFeeEditor();

    // MARK: grid
    int numberOfItems(ui::CollectionView&, int section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItem(ui::CollectionView& view,
                                                        ui::IndexPath indexPath) override;
    bool canMoveItem(ui::CollectionView&, ui::IndexPath) override { return true; }
    void moveItem(ui::CollectionView&, ui::IndexPath from, ui::IndexPath to) override;
    bool respondsTo(ui::CollectionViewDataSource::Op op) const override {
        return ui::CollectionViewDataSource::answeredBy<QuickActionVC>().contains(op);
    }
    ui::Size sizeForItem(ui::CollectionView&, ui::IndexPath) override;
    double minimumLineSpacing(ui::CollectionView&, int) override { return collectionViewMinLineSpacing(); }
    double minimumInteritemSpacing(ui::CollectionView&, int) override {
        return collectionViewMinInteritemSpacing();
    }
    ui::EdgeInsets insetForSection(ui::CollectionView&, int) override;
    void didSelectItem(ui::CollectionView&, ui::IndexPath indexPath) override { performAction(indexPath); }
    bool respondsTo(ui::CollectionViewDelegate::CollectionOp op) const override {
        return ui::CollectionViewDelegate::answeredBy<QuickActionVC>().contains(op);
    }
    using ScrollIndicatingDelegate<ui::CollectionViewDelegate>::respondsTo;

    // MARK: tiles
    std::shared_ptr<QACell> configureCell(ui::CollectionView& view, ui::IndexPath indexPath);
    void editCellWithSender(QACell& cell) override;
    bool respondsTo(QACellDelegate::Op op) const override {
        return QACellDelegate::answeredBy<QuickActionVC>().contains(op);
    }

    // A sheet shown as a popover fades at once when tapped outside.
    bool presentationControllerShouldDismiss(ui::PresentationController& controller) override;
    bool respondsTo(ui::AdaptivePresentationControllerDelegate::Op op) const override {
        return ui::AdaptivePresentationControllerDelegate::answeredBy<QuickActionVC>().contains(op);
    }

  private:
    friend struct QuickActionVCFile;
    ScrollIndicatorDriver& scrollIndicator() override;
    void pushEditor(const std::shared_ptr<ui::ViewController>& editor);
    void reloadTableArray();

    std::weak_ptr<QuickActionVCDelegate> delegate_;
    ScannerFactory scannerFactory_;
    std::weak_ptr<ui::CollectionView> collectionView_;
    std::optional<ui::IndexPath> currentDragIndexpath_;
    std::vector<std::string> tableArray_;
    ScrollIndicatorDriver driver_;
    int addToken_ = 0;
};
