#pragma once
// The base of every screen shown as a card sheet or a popover. Without code of its own a screen gets:
// the top bar (close button, title, second button), the expand button that switches a card between
// card and full height and remembers the choice, the message banner, the theme refresh of all of
// these, and the close action (feedback, dismissal, a review-worthy action of weight 2).
//
// A screen is built from the interface file named after it, registered for its class, which
// connects mainContainerView and mainContainerViewTopConstraint:
//
//   class CurrencyVC : public HKModalViewContoller {
//     public:
//       CurrencyVC() : HKModalViewContoller("CurrencyVC") {}
//       void updateDefaultUI() override { HKModalViewContoller::updateDefaultUI(); ... }
//   };
//   ui::InterfaceFile::add<CurrencyVC>("CurrencyVC", [](CurrencyVC& owner) { ...; return root; });
//
// and opened with HKModalPresentation::open (HKModalPresentation.hpp).
#include <memory>
#include <optional>
#include <string>

#include "app/interface-kit/HKMessageBanner.hpp"
#include "app/interface-kit/HKModalPresentMode.hpp"
#include "app/interface-kit/HKModalTopBar.hpp"
#include "app/interface-kit/KT3DTouchButton.hpp"
#include "app/interface-kit/ViewControllerTheme.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/ImageView.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/ViewController.hpp"

class HKModalViewContoller : public ui::ViewController, public ThemeRefreshing {
  public:
    // `interfaceFile`: the interface file that makes the view (none: a plain view).
    explicit HKModalViewContoller(std::string interfaceFile = {});

    const std::string& interfaceFile() const { return interfaceFile_; }
    // Outlets of the screen's interface file.
    std::shared_ptr<ui::View> mainContainerView() const { return mainContainerView_.lock(); }
    void setMainContainerView(std::weak_ptr<ui::View> v) { mainContainerView_ = std::move(v); }
    std::shared_ptr<ui::LayoutConstraint> mainContainerViewTopConstraint() const {
        return mainContainerViewTopConstraint_.lock();
    }
    void setMainContainerViewTopConstraint(std::weak_ptr<ui::LayoutConstraint> c) {
        mainContainerViewTopConstraint_ = std::move(c);
    }

    HKMessageBanner& messageBanner() { return banner_; }
    const std::shared_ptr<HKModalTopBar>& topbarContainerView() const { return topbarContainerView_; }
    const std::shared_ptr<ui::ImageView>& topbarDragImageView() const { return topbarDragImageView_; }
    const std::shared_ptr<ui::Label>& topbarTitleLabel() const { return topbarTitleLabel_; }
    const std::shared_ptr<ui::ImageView>& topbarTitleImage() const { return topbarTitleImage_; }
    const std::shared_ptr<ui::Button>& topbarCloseBtn() const { return topbarCloseBtn_; }
    const std::shared_ptr<ui::Button>& topbarOtherBtn() const { return topbarOtherBtn_; }
    const std::shared_ptr<ui::LayoutConstraint>& topBarTopConstraint() const { return topBarTopConstraint_; }
    const std::shared_ptr<ui::LayoutConstraint>& topBarHeightConstraint() const {
        return topBarHeightConstraint_;
    }
    const std::shared_ptr<KT3DTouchButton>& expandBtn() const { return expandBtn_; }
    HKModalPresentMode presentMode() const { return presentMode_; }
    void setPresentMode(HKModalPresentMode mode) { presentMode_ = mode; }
    // On a pad: hide the close button even outside popovers / leave it as the screen has it.
    bool forceHideCloseBtn() const { return forceHideCloseBtn_; }
    void setForceHideCloseBtn(bool f) { forceHideCloseBtn_ = f; }
    bool forceShowCloseBtn() const { return forceShowCloseBtn_; }
    void setForceShowCloseBtn(bool f) { forceShowCloseBtn_ = f; }

    // The top bar and the expand button (once, when the view loads).
    virtual void setupTopBar();
    virtual void setupMessageView();
    virtual void showMessage(const std::string& text, std::optional<bool> kind, bool autoHide,
                             bool showActivity);
    virtual void hideMessage();
    // Switches a card sheet to presentMode's height; only a user's toggle stores the preference.
    // Nothing happens outside the card-sheet presentation.
    virtual void togglePresentMode(bool userInitiated);
    // The expand button's visibility and the top bar's height for the sheet's current frame.
    void updateTopBarLayout();
    // Gives the screen's lists the bottom inset that lets them end above the expand button, so
    // their last row or tile is not covered once scrolled to the end (insets only ever grow).
    void keepContentClearOfExpandButton();
    // The close button: feedback, dismissal, then a review-worthy action of weight 2.
    void dismissBtnTapped();
    void expandBtnTapped();
    // Shown in a popover (itself or its navigation controller).
    bool isInPopover();

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewDidLayoutSubviews() override;
    bool prefersHomeIndicatorAutoHidden() const override { return true; }
    // Colours every part itself (not through the default body).
    void updateDefaultUI() override;

  private:
    std::string interfaceFile_;
    std::weak_ptr<ui::View> mainContainerView_;
    std::weak_ptr<ui::LayoutConstraint> mainContainerViewTopConstraint_;
    HKMessageBanner banner_;
    std::shared_ptr<HKModalTopBar> topbarContainerView_;
    std::shared_ptr<ui::ImageView> topbarDragImageView_;
    std::shared_ptr<ui::Label> topbarTitleLabel_;
    std::shared_ptr<ui::ImageView> topbarTitleImage_;
    std::shared_ptr<ui::Button> topbarCloseBtn_;
    std::shared_ptr<ui::Button> topbarOtherBtn_;
    std::shared_ptr<ui::LayoutConstraint> topBarTopConstraint_;
    std::shared_ptr<ui::LayoutConstraint> topBarHeightConstraint_;
    std::shared_ptr<KT3DTouchButton> expandBtn_;
    HKModalPresentMode presentMode_ = HKModalPresentMode::fullScreen;
    bool forceHideCloseBtn_ = false;
    bool forceShowCloseBtn_ = false;
};
