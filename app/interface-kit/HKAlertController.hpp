#pragma once
// The app's action sheet: at the bottom of the screen, a rounded block of an optional header view, a
// title, a message and the actions, with the cancel actions in a group of their own, over a
// darkening backdrop; a tap outside the buttons closes it and runs the cancel action's closure.
// In a regular-by-regular window it is a popover without the cancel group.
//
//   auto alert = HKAlertController::make(std::nullopt, std::nullopt, nullptr);
//   alert->addAction(HKAlertAction::make("Copy", HKAlertActionStyle::defaultStyle, false, copy));
//   alert->addAction(HKAlertAction::make("Cancel", HKAlertActionStyle::cancel, false, {}));
//   HKAlertController::presentAlert(alert, *this, shareButton);
#include <memory>
#include <optional>
#include <string>

#include "app/interface-kit/HKAlertAction.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/ScrollView.hpp"
#include "platform/ui/StackView.hpp"
#include "platform/ui/ViewController.hpp"
#include "platform/ui/ViewControllerAnimatedTransitioning.hpp"
#include "platform/ui/ViewControllerTransitioningDelegate.hpp"

// Accepted and kept apart; it changes nothing.
enum class HKAlertControllerStyle { actionSheet = 0, alert = 1 };

class HKAlertController : public ui::ViewController, public ui::ViewControllerTransitioningDelegate {
  public:
    HKAlertController() = default;
    // A new alert through its setup step; the style is ignored.
    static std::shared_ptr<HKAlertController>
    make(std::optional<std::string> title, std::optional<std::string> message,
         std::shared_ptr<ui::View> alertHeaderView,
         std::optional<HKAlertControllerStyle> style = std::nullopt);

    // The setup step: the groups, the title, the message and the header view (each may be absent).
    virtual void setup(std::optional<std::string> title, std::optional<std::string> message,
                       std::shared_ptr<ui::View> alertHeaderView);
    // Cancel actions join the bottom group (the last becomes cancelAction); others the top group.
    virtual void addAction(std::shared_ptr<HKAlertAction> action);
    void addGroupDivider(std::shared_ptr<ui::View> divider);
    // Lines, backgrounds and title colours of the actions for their neighbours and the theme.
    virtual void refreshActionColors();
    // An action's touch: its feedback, the dismissal (animated unless on a pad or immediate), then
    // its closure.
    virtual void dismissAlertController(HKAlertAction& action);
    // A tap outside the buttons: dismissal, then the cancel action's closure.
    void handleTapSelectionDismissGesture();
    // Escape does what a tap outside does.
    bool accessibilityPerformEscape() override;

    // Presents the alert the app's way: its own transitions from a compact screen, else a popover at
    // `sourceView` without the cancel group.
    static void presentAlert(const std::shared_ptr<HKAlertController>& alert, ui::ViewController& presenter,
                             std::shared_ptr<ui::View> sourceView,
                             std::optional<ui::Rect> sourceRect = std::nullopt);

    const std::shared_ptr<ui::View>& alertHeaderView() const { return alertHeaderView_; }
    std::optional<ui::Rect> sourceHeaderFinalRect() const { return sourceHeaderFinalRect_; }
    void setSourceHeaderFinalRect(std::optional<ui::Rect> r) { sourceHeaderFinalRect_ = r; }
    std::optional<ui::Rect> sourceHeaderStartRect() const { return sourceHeaderStartRect_; }
    void setSourceHeaderStartRect(std::optional<ui::Rect> r) { sourceHeaderStartRect_ = r; }
    const std::shared_ptr<ui::View>& alertContainerView() const { return alertContainerView_; }
    const std::shared_ptr<ui::StackView>& alertActionStackView() const { return alertActionStackView_; }
    const std::shared_ptr<ui::View>& alertTopContainerView() const { return alertTopContainerView_; }
    const std::shared_ptr<ui::StackView>& alertTopActionStackView() const { return alertTopActionStackView_; }
    const std::shared_ptr<ui::View>& alertBottomContainerView() const { return alertBottomContainerView_; }
    const std::shared_ptr<ui::StackView>& alertBottomActionStackView() const {
        return alertBottomActionStackView_;
    }
    const std::shared_ptr<ui::Label>& alertTitleLabel() const { return alertTitleLabel_; }
    const std::shared_ptr<ui::Label>& alertMessageLabel() const { return alertMessageLabel_; }
    const std::shared_ptr<ui::View>& alertHeaderContainerView() const { return alertHeaderContainerView_; }
    const std::optional<std::string>& alertTitle() const { return alertTitle_; }
    const std::optional<std::string>& alertMessage() const { return alertMessage_; }
    std::optional<HKAlertControllerStyle> alertStyle() const { return alertStyle_; }
    const std::shared_ptr<ui::LayoutConstraint>& alertBottomConstraint() const {
        return alertBottomConstraint_;
    }
    const std::shared_ptr<ui::LayoutConstraint>& alertLeadingConstraint() const {
        return alertLeadingConstraint_;
    }
    const std::shared_ptr<ui::LayoutConstraint>& alertTrailingConstraint() const {
        return alertTrailingConstraint_;
    }
    double alertExternalMarigin() const { return alertExternalMarigin_; }
    void setAlertExternalMarigin(double m) { alertExternalMarigin_ = m; }
    double alertInternalMarigin() const { return alertInternalMarigin_; }
    void setAlertInternalMarigin(double m) { alertInternalMarigin_ = m; }
    double alertHeaderMarigin() const { return alertHeaderMarigin_; }
    const std::shared_ptr<HKAlertAction>& cancelAction() const { return cancelAction_; }
    // Shown in a popover.
    bool isInPopover();

    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;

    // As its own transitioning delegate: HKAlertTransition of 0.3 s in, 0.4 s out.
    bool respondsTo(Op op) const override { return op != Op::presentationController; }
    std::shared_ptr<ui::ViewControllerAnimatedTransitioning>
        animationControllerForPresented(std::shared_ptr<ui::ViewController>,
                                        std::shared_ptr<ui::ViewController>,
                                        std::shared_ptr<ui::ViewController>) override;
    std::shared_ptr<ui::ViewControllerAnimatedTransitioning>
        animationControllerForDismissed(std::shared_ptr<ui::ViewController>) override;

  private:
    std::shared_ptr<ui::View> alertHeaderView_;
    std::optional<ui::Rect> sourceHeaderFinalRect_;
    std::optional<ui::Rect> sourceHeaderStartRect_;
    std::shared_ptr<ui::View> alertContainerView_ = ui::make<ui::View>();
    std::shared_ptr<ui::StackView> alertActionStackView_ = ui::make<ui::StackView>();
    std::shared_ptr<ui::View> alertTopContainerView_ = ui::make<ui::View>();
    std::shared_ptr<ui::StackView> alertTopActionStackView_ = ui::make<ui::StackView>();
    std::shared_ptr<ui::View> alertBottomContainerView_ = ui::make<ui::View>();
    std::shared_ptr<ui::StackView> alertBottomActionStackView_ = ui::make<ui::StackView>();
    std::shared_ptr<ui::Label> alertTitleLabel_ = ui::make<ui::Label>();
    std::shared_ptr<ui::Label> alertMessageLabel_ = ui::make<ui::Label>();
    std::shared_ptr<ui::View> alertHeaderContainerView_ = ui::make<ui::View>();
    std::optional<std::string> alertTitle_;
    std::optional<std::string> alertMessage_;
    std::optional<HKAlertControllerStyle> alertStyle_;
    std::shared_ptr<ui::LayoutConstraint> alertBottomConstraint_;
    std::shared_ptr<ui::LayoutConstraint> alertLeadingConstraint_;
    std::shared_ptr<ui::LayoutConstraint> alertTrailingConstraint_;
    double alertExternalMarigin_ = 10;
    double alertInternalMarigin_ = 0;
    double alertHeaderMarigin_ = 10;
    std::shared_ptr<HKAlertAction> cancelAction_;
};
