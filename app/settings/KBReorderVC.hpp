#pragma once
// The keypad layout editor: the keys of the calculator keypad (segment 0) or of the compact keypad
// (segment 1) as a grid in their stored order; a long press lifts a key and a drag moves it, and
// every move is stored at once. A stepper sets the app's text size; Restore Defaults brings back
// the shown keypad's default order and text size 0.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/interface-kit/HKModalViewContoller.hpp"
#include "app/interface-kit/KTStepperControl.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/CollectionView.hpp"
#include "platform/ui/CollectionViewCell.hpp"
#include "platform/ui/CollectionViewDataSource.hpp"
#include "platform/ui/CollectionViewDelegate.hpp"
#include "platform/ui/GestureRecognizer.hpp"
#include "platform/ui/IndexPath.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/SegmentedControl.hpp"

class KBReorderVC : public HKModalViewContoller,
                    public ui::CollectionViewDataSource,
                    public ui::CollectionViewDelegate {
  public:
    KBReorderVC();

    std::shared_ptr<ui::CollectionView> collectionView() const { return collectionView_.lock(); }
    // Loads the basic order and wires the grid.
    void setCollectionView(const std::shared_ptr<ui::CollectionView>& grid);
    std::shared_ptr<ui::SegmentedControl> segementColontrol() const { return segementColontrol_.lock(); }
    std::shared_ptr<ui::Button> resetButton() const { return resetButton_.lock(); }
    std::shared_ptr<KTStepperControl> textSizeStepper() const { return textSizeStepper_.lock(); }
    const std::vector<std::string>& tableArray() const { return tableArray_; }
    const std::optional<ui::IndexPath>& currentDragIndexpath() const { return currentDragIndexpath_; }

    // The stepper's text sizes, points added to every font size.
    static constexpr int minimumTextSize = -4;
    static constexpr int maximumTextSize = 8;
    static constexpr double collectionViewMinInteritemSpacing = 5;
    static constexpr double collectionViewMinLineSpacing = 5;
    static constexpr double collectionViewLeadingMarigin = 0;
    static constexpr double collectionViewTrailingMarigin = 0;
    static constexpr double collectionViewTopMarigin = 0;
    static constexpr double collectionViewBottomMarigin = 0;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void updateDefaultUI() override;

    // The long press: lifts the key under `location` (grid coordinates), follows it, drops it.
    void handleLongGesture(ui::GestureState state, ui::Point location);
    void updateResetButton();
    void resetBtnTapped();
    void stepperValueShanged();
    void segmentControlValueShanged();
    void helpBtnTapped();
    void backBtnTapped();

    bool respondsTo(ui::CollectionViewDataSource::Op op) const override {
        return ui::CollectionViewDataSource::answeredBy<KBReorderVC>().contains(op);
    }
    bool respondsTo(ui::CollectionViewDelegate::CollectionOp op) const override {
        return ui::CollectionViewDelegate::answeredBy<KBReorderVC>().contains(op);
    }
    using ui::CollectionViewDelegate::respondsTo;
    int numberOfItems(ui::CollectionView&, int) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItem(ui::CollectionView& grid,
                                                        ui::IndexPath indexPath) override;
    ui::Size sizeForItem(ui::CollectionView& grid, ui::IndexPath indexPath) override;
    bool canMoveItem(ui::CollectionView&, ui::IndexPath) override { return true; }
    void moveItem(ui::CollectionView& grid, ui::IndexPath from, ui::IndexPath to) override;

  private:
    friend struct KBReorderVCFile;
    bool compact() const;
    static int stepperPosition(double textSize);
    void save();
    void liftEnded(bool commit);

    std::weak_ptr<ui::CollectionView> collectionView_;
    std::weak_ptr<ui::SegmentedControl> segementColontrol_;
    std::weak_ptr<ui::Label> notifyLabel_, textSizeLabel_;
    std::weak_ptr<ui::Button> resetButton_;
    std::weak_ptr<KTStepperControl> textSizeStepper_;
    std::vector<std::string> tableArray_;
    std::optional<ui::IndexPath> currentDragIndexpath_;
    std::optional<ui::IndexPath> dropTarget_;
    ui::Point dragStart_{};
    int backToken_ = 0;
};
