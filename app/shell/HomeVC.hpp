#pragma once
// The root screen: the converter filling the screen and, on a pad in full-screen landscape, the
// bookmark list as a panel at the trailing side. It keeps the converter in step with the settings
// other screens change (every assignment of an observed setting refreshes, also of an unchanged
// value), walks theme changes through the screens on display, owns the status-bar rules, covers
// the screen during size transitions and follows the desktop's dark mode when asked to.
//
// Main thread only.
#include <memory>
#include <vector>

#include "app/bookmarks/BookmarksVC.hpp"
#include "app/converter/ConverterVC.hpp"
#include "app/converter/ConverterVCDelegate.hpp"
#include "app/interface-kit/ViewControllerTheme.hpp"
#include "platform/foundation/Observable.hpp"
#include "platform/ui/LayoutConstraint.hpp"
#include "platform/ui/View.hpp"
#include "platform/ui/ViewController.hpp"

class HomeVC : public ui::ViewController, public ThemeRefreshing, public ConverterVCDelegate {
  public:
    HomeVC();

    // Outlets of the home screen's interface; the bookmark container exists only on a pad.
    std::shared_ptr<ui::View> calculatorContainerView() const { return calculatorContainerView_.lock(); }
    std::shared_ptr<ui::View> bookmarkContainerView() const { return bookmarkContainerView_.lock(); }
    std::shared_ptr<ui::LayoutConstraint> bookmarkWidthConstraint() const { return bookmarkWidth_.lock(); }
    void setCalculatorContainerView(const std::shared_ptr<ui::View>& v) { calculatorContainerView_ = v; }
    void setBookmarkContainerView(const std::shared_ptr<ui::View>& v) { bookmarkContainerView_ = v; }
    void setBookmarkWidthConstraint(const std::shared_ptr<ui::LayoutConstraint>& c) { bookmarkWidth_ = c; }

    const std::shared_ptr<ConverterVC>& converterVC() const { return converterVC_; }
    // Made on first use.
    const std::shared_ptr<BookmarksVC>& bookmarkVC();
    // Made on the first size transition.
    const std::shared_ptr<ui::View>& rotationView();
    bool hasRotationView() const { return rotationView_ != nullptr; }

    // MARK: life cycle
    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewDidLayoutSubviews() override;
    void viewWillTransitionToSize(ui::Size size, ui::TransitionCoordinator& coordinator) override;
    void traitCollectionDidChange(const ui::TraitCollection& previous) override;

    // Own and divider colours.
    void updateDefaultUI() override;
    // The theme walk over the screens on display.
    void refreshTheme();
    void dynamicTextSizeChanged();

    bool prefersStatusBarHidden() const override;
    ui::StatusBarStyle preferredStatusBarStyle() const override;
    bool prefersHomeIndicatorAutoHidden() const override { return true; }

    // The converter's key commands: the home screen is where hardware keys arrive first.
    std::vector<ui::KeyCommand> keyCommands() const override { return converterVC_->keyCommands(); }

    void reloadBookmarks() override;
    bool respondsTo(ConverterVCDelegate::Op op) const override {
        return ConverterVCDelegate::answeredBy<HomeVC>().contains(op);
    }

    // The notification the platform posts when the text size changes.
    static constexpr const char* contentSizeCategoryDidChange = "UIContentSizeCategoryDidChangeNotification";

  private:
    void embedConverter();
    void embedBookmarks(const std::shared_ptr<ui::View>& container);
    void addObservers();
    void updateLayoutForSizeClass();
    void insertCameraQuickAction();
    void themeChanged();
    void keypadChanged();
    void inputRowChanged();

    std::weak_ptr<ui::View> calculatorContainerView_, bookmarkContainerView_;
    std::weak_ptr<ui::LayoutConstraint> bookmarkWidth_;
    std::shared_ptr<ConverterVC> converterVC_;
    std::shared_ptr<BookmarksVC> bookmarkVC_;
    std::shared_ptr<ui::View> rotationView_;
    // The converter's trailing edge: at the panel while it shows, else at the screen's edge.
    std::shared_ptr<ui::LayoutConstraint> besidePanel_, fullWidth_;
    std::vector<foundation::ObservationToken> observers_;
};
