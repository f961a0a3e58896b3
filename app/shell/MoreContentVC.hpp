#pragma once
// The more-content sheet: one column of rounded rows. In the window mode it opens the app's other
// screens (pushed onto its navigation controller, so they appear inside the same sheet); in the
// bookmark mode it offers the ways to bookmark the current conversion, which it asks of its
// delegate once it has been dismissed. A long press lifts a row and dragging moves it; the order
// is kept per mode (storedWindowOrder, storedBookmarkFunctionOrder), read once when the view loads.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/interface-kit/HKModalViewContoller.hpp"
#include "app/pickers/ScreenParts.hpp"
#include "app/shell/MoreContentMode.hpp"
#include "app/shell/MoreContentVCDelegate.hpp"
#include "platform/ui/CollectionView.hpp"
#include "platform/ui/CollectionViewCell.hpp"
#include "platform/ui/CollectionViewDataSource.hpp"
#include "platform/ui/CollectionViewDelegate.hpp"
#include "platform/ui/GestureRecognizer.hpp"
#include "platform/ui/IndexPath.hpp"

class MoreContentVC : public HKModalViewContoller,
                      public ui::CollectionViewDataSource,
                      public ScrollIndicatingDelegate<ui::CollectionViewDelegate> {
  public:
    MoreContentVC();

    // The screen for a mode, its delegate held until the screen goes; what the converter opens.
    static std::shared_ptr<MoreContentVC> make(std::optional<currentMode> mode,
                                               std::shared_ptr<MoreContentVCDelegate> delegate = nullptr);

    const std::shared_ptr<MoreContentVCDelegate>& delegate() const { return delegate_; }
    void setDelegate(std::shared_ptr<MoreContentVCDelegate> d) { delegate_ = std::move(d); }
    std::optional<currentMode> viewMode() const { return viewMode_; }
    void setViewMode(std::optional<currentMode> m) { viewMode_ = m; }
    std::shared_ptr<ui::CollectionView> collectionView() const { return collectionView_.lock(); }
    const std::vector<std::string>& tableArray() const { return tableArray_; }
    std::optional<ui::IndexPath> currentDragIndexpath() const { return currentDragIndexpath_; }

    double collectionViewMinInteritemSpacing = 10;
    double collectionViewMinLineSpacing = 10;
    double collectionViewLeadingMarigin = 15;
    double collectionViewTrailingMarigin = 15;
    double collectionViewTopMarigin = 10;
    double collectionViewBottomMarigin = 10;

    void viewDidLoad() override;
    void updateDefaultUI() override;

    // The long press on the list, by its state and the touch in the list's coordinates.
    void handleLongGesture(ui::GestureState state, ui::Point location);
    // Pops the top screen of the navigation, animated.
    void backBtnTapped();
    // Opens the row's screen or runs its bookmark action.
    void openItem(int row);

    bool respondsTo(ui::CollectionViewDataSource::Op op) const override {
        return ui::CollectionViewDataSource::answeredBy<MoreContentVC>().contains(op);
    }
    bool respondsTo(ui::CollectionViewDelegate::CollectionOp op) const override {
        return ui::CollectionViewDelegate::answeredBy<MoreContentVC>().contains(op);
    }
    using ScrollIndicatingDelegate<ui::CollectionViewDelegate>::respondsTo;
    int numberOfItems(ui::CollectionView&, int section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItem(ui::CollectionView& view,
                                                        ui::IndexPath path) override;
    void moveItem(ui::CollectionView& view, ui::IndexPath from, ui::IndexPath to) override;
    ui::Size sizeForItem(ui::CollectionView& view, ui::IndexPath path) override;
    void didSelectItem(ui::CollectionView& view, ui::IndexPath path) override;

  private:
    friend struct MoreContentVCFile;
    ScrollIndicatorDriver& scrollIndicator() override;
    void loadItems();
    void setTopBarOpaque(bool opaque);

    std::shared_ptr<MoreContentVCDelegate> delegate_;
    std::weak_ptr<ui::CollectionView> collectionView_;
    std::optional<ui::IndexPath> currentDragIndexpath_;
    std::vector<std::string> tableArray_;
    ScrollIndicatorDriver driver_;
    std::optional<currentMode> viewMode_;
    int backToken_ = 0;
};
