/*
 * Declares a modal screen that is also its grid's data source and delegate: the grid asks it for
 * the item count, cells and sizes, and reports selections back to it. The switches report through
 * the value-changed handlers. Grid, labels and switches are held weakly, so the screen does not
 * keep them alive and each accessor can return null. The chosen colour is kept both as an index
 * path and as a colour, so code that changes one has to keep the other in step.
 */
#pragma once
// The theme screen: the grid of the twelve preset colours with the current one marked, and the
// switches for following the system's dark mode, dark mode, extra dark, the green tint and the
// watch's colour.
// Every change is a setting; a theme change is asked for by setting the theme mode to itself.
#include <memory>
#include <optional>

#include "app/interface-kit/HKModalViewContoller.hpp"
#include "app/pickers/ScreenParts.hpp"
#include "app/settings/ColorCell.hpp"
#include "platform/graphics/Color.hpp"
#include "platform/ui/CollectionView.hpp"
#include "platform/ui/CollectionViewCell.hpp"
#include "platform/ui/CollectionViewDataSource.hpp"
#include "platform/ui/CollectionViewDelegate.hpp"
#include "platform/ui/IndexPath.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/Switch.hpp"
#include "platform/ui/View.hpp"

class ThemesVC : public HKModalViewContoller,
                 public ui::CollectionViewDataSource,
                 public ui::CollectionViewDelegate {
  public:
    ThemesVC();

    // Locks the weak reference on each call. The result is null before a grid is set and after the
    // grid is destroyed, so test it before use.
    std::shared_ptr<ui::CollectionView> collectionView() const { return collectionView_.lock(); }
    // The field behind this is weak, so storing the grid there does not keep it alive; something
    // else has to own it.
    void setCollectionView(const std::shared_ptr<ui::CollectionView>& grid);
    std::shared_ptr<ui::View> systemDarkContainerView() const { return systemDarkContainerView_.lock(); }
    std::shared_ptr<ui::Label> systemDarkLabel() const { return systemDarkLabel_.lock(); }
    std::shared_ptr<ui::Switch> systemDarkSwitch() const { return systemDarkSwitch_.lock(); }
    std::shared_ptr<ui::Label> darkLabel() const { return darkLabel_.lock(); }
    std::shared_ptr<ui::Switch> darkSwitch() const { return darkSwitch_.lock(); }
    std::shared_ptr<ui::Label> blackLabel() const { return blackLabel_.lock(); }
    std::shared_ptr<ui::Switch> blackSwitch() const { return blackSwitch_.lock(); }
    std::shared_ptr<ui::Label> watchSyncLabel() const { return watchSyncLabel_.lock(); }
    std::shared_ptr<ui::Switch> watchSyncSwitch() const { return watchSyncSwitch_.lock(); }
    std::shared_ptr<ui::Switch> greenSwitch() const { return greenSwitch_.lock(); }

    static constexpr double collectionViewMinInteritemSpacing = 10;
    static constexpr double collectionViewMinLineSpacing = 10;
    static constexpr double collectionViewLeadingMarigin = 15;
    static constexpr double collectionViewTrailingMarigin = 15;
    // Empty until a colour is selected. The reference is to the member itself, so it follows later
    // changes and must not outlive the screen; copy the value to keep an old one.
    const std::optional<ui::IndexPath>& selectedColorIndexpath() const { return selectedColorIndexpath_; }
    const std::optional<graphics::Color>& selectedThemeColor() const { return selectedThemeColor_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void updateDefaultUI() override;
    void updateSwitches();

    void systemDarkModeValueChanged(ui::Switch& sender);
    void darkModeValueChanged(ui::Switch& sender);
    void blackModeValueChanged(ui::Switch& sender);
    void greenModeValueChanged(ui::Switch& sender);
    // Takes no sender, unlike the other four switch handlers, so the switch's position cannot come
    // from an argument.
    void watchSyncModeValueChanged();
    // The help page on dark and light; no control of the screen leads to it.
    void helpBtnTapped();
    void backBtnTapped();

    bool respondsTo(ui::CollectionViewDataSource::Op op) const override {
        return ui::CollectionViewDataSource::answeredBy<ThemesVC>().contains(op);
    }
    // Declaring respondsTo in this class hides the base classes' overloads of that name. The using
    // line below brings the delegate's overloads back, so calls with its other operation types
    // still resolve.
    bool respondsTo(ui::CollectionViewDelegate::CollectionOp op) const override {
        return ui::CollectionViewDelegate::answeredBy<ThemesVC>().contains(op);
    }
    using ui::CollectionViewDelegate::respondsTo;
    int numberOfItems(ui::CollectionView&, int) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItem(ui::CollectionView& grid,
                                                        ui::IndexPath indexPath) override;
    void didSelectItem(ui::CollectionView& grid, ui::IndexPath indexPath) override;
    ui::Size sizeForItem(ui::CollectionView&, ui::IndexPath) override;

  private:
    friend struct ThemesVCFile;
    void tintSwitches();

    std::weak_ptr<ui::CollectionView> collectionView_;
    std::weak_ptr<ui::View> systemDarkContainerView_;
    // The green label has no public accessor, unlike the other four, so outside this class only
    // the friend struct can reach it.
    std::weak_ptr<ui::Label> systemDarkLabel_, darkLabel_, blackLabel_, greenLabel_, watchSyncLabel_;
    std::weak_ptr<ui::Switch> systemDarkSwitch_, darkSwitch_, blackSwitch_, greenSwitch_, watchSyncSwitch_;
    std::optional<ui::IndexPath> selectedColorIndexpath_;
    std::optional<graphics::Color> selectedThemeColor_;
    int backToken_ = 0;
};
