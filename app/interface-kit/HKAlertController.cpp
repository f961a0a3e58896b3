/*
 * Builds an alert from two rounded groups and shows it as a bottom sheet or a popover. The top
 * group stacks the optional header, title and message and then the default and destructive
 * actions; the bottom group holds the cancel actions. setup, run by make, has to come before
 * addAction because it creates the groups that addAction updates. presentAlert picks the form,
 * viewWillAppear fits margins and size to it, and each layout pass repaints the buttons. A tap on
 * a button dismisses the alert first and runs the closure when that is done.
 */
#include "app/interface-kit/HKAlertController.hpp"

#include "app/interface-kit/FeedbackManager.hpp"
#include "app/interface-kit/HKAlertGroupDividerView.hpp"
#include "app/interface-kit/HKAlertTransition.hpp"
#include "app/interface-kit/InterfaceIdiom.hpp"
#include "app/interface-kit/StackContainerView.hpp"
#include "app/interface-kit/ViewControllerTheme.hpp"
#include "app/interface-kit/ViewUtilities.hpp"
#include "app/preferences/ColorOperations.hpp"
#include "app/preferences/ThemeManager.hpp"
#include "platform/ui/AdaptivePresentationControllerDelegate.hpp"
#include "platform/ui/Control.hpp"
#include "platform/ui/GestureRecognizer.hpp"
#include "platform/ui/LayoutAttribute.hpp"
#include "platform/ui/LayoutGuide.hpp"
#include "platform/ui/ModalPresentationStyle.hpp"
#include "platform/ui/PopoverPresentationController.hpp"
#include "platform/ui/PresentationController.hpp"
#include "platform/ui/TapGestureRecognizer.hpp"

using graphics::FontWeight;

namespace {

const graphics::Color kClear{0, 0, 0, 0};
const graphics::Color kDestructiveRed{1, 0.22, 0.22, 1};
// The platform's popover width.
constexpr double kPopoverWidth = 320;

// A group of the sheet: the groups' look (corners, clipping, the lighter base colour).
std::shared_ptr<StackContainerView> group(double radius) {
    auto view = ui::make<StackContainerView>();
    view->layer().setCornerRadius(radius);
    // Clips the buttons' square backgrounds to the group's rounded corners.
    view->layer().setMasksToBounds(true);
    view->setBackgroundColor(lighter(themeBaseColor()));
    return view;
}

} // namespace

std::shared_ptr<HKAlertController> HKAlertController::make(std::optional<std::string> title,
                                                           std::optional<std::string> message,
                                                           std::shared_ptr<ui::View> alertHeaderView,
                                                           std::optional<HKAlertControllerStyle>) {
    auto alert = std::make_shared<HKAlertController>();
    // Kept apart from the constructor because setup calls self, which needs the shared owner that
    // make_shared provides.
    alert->setup(std::move(title), std::move(message), std::move(alertHeaderView));
    return alert;
}

void HKAlertController::setup(std::optional<std::string> title, std::optional<std::string> message,
                              std::shared_ptr<ui::View> header) {
    alertTitle_ = std::move(title);
    alertMessage_ = std::move(message);
    alertHeaderView_ = std::move(header);
    alertTitleLabel_->setTextAlignment(graphics::TextAlignment::center);
    alertMessageLabel_->setTextAlignment(graphics::TextAlignment::center);
    alertTitleLabel_->setFont(ThemeManager::font(false, FontWeight::semibold, FontWeight::medium, 17));
    alertMessageLabel_->setFont(ThemeManager::font(false, FontWeight::medium, FontWeight::regular, 12));

    auto root = view();
    root->setBackgroundColor(kClear);
    alertContainerView_->setBackgroundColor(kClear);
    // The root view belongs to this controller and holds the recognizer, so a strong pointer in
    // the handler would keep the alert alive for good.
    std::weak_ptr<HKAlertController> weak = self<HKAlertController>();
    root->addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>([weak](ui::GestureRecognizer&) {
        if (auto self = weak.lock()) self->handleTapSelectionDismissGesture();
    }));

    root->addSubview(alertContainerView_);
    alertContainerView_->setTranslatesAutoresizingMaskIntoConstraints(false);
    ui::LayoutGuide& safe = root->safeAreaLayoutGuide();
    // Kept as members because viewWillAppear changes their constants. The bottom and trailing
    // constants are negative to move inwards. The top is not pinned, so the sheet sits at the
    // bottom and takes its height from its content.
    alertBottomConstraint_ =
        alertContainerView_->bottomAnchor().constraintEqualTo(safe.bottomAnchor(), -alertExternalMarigin_);
    alertLeadingConstraint_ =
        alertContainerView_->leadingAnchor().constraintEqualTo(safe.leadingAnchor(), alertExternalMarigin_);
    alertTrailingConstraint_ = alertContainerView_->trailingAnchor().constraintEqualTo(
        safe.trailingAnchor(), -alertExternalMarigin_);
    ui::LayoutConstraint::activate(
        {alertBottomConstraint_, alertLeadingConstraint_, alertTrailingConstraint_});

    alertActionStackView_->setAxis(ui::StackView::Axis::vertical);
    alertActionStackView_->setDistribution(ui::StackView::Distribution::fill);
    alertActionStackView_->setAlignment(ui::StackView::Alignment::fill);
    alertActionStackView_->setSpacing(0);
    alertContainerView_->addSubview(alertActionStackView_);
    const double inset = alertInternalMarigin_;
    pinEdges(*alertActionStackView_, *alertContainerView_, graphics::EdgeInsets{inset, inset, inset, inset});

    // Read once: the groups keep this radius when viewDidLayoutSubviews later changes the
    // container's.
    const double radius = alertContainerView_->layer().cornerRadius();
    auto top = group(radius);
    alertTopContainerView_ = top;
    alertActionStackView_->addArrangedSubview(top);
    alertTopActionStackView_->setAxis(ui::StackView::Axis::vertical);
    alertTopActionStackView_->setSpacing(inset);
    top->setContent(alertTopActionStackView_, inset);

    const graphics::Color base = themeBaseColor();
    if (alertHeaderView_) {
        auto header = group(radius);
        alertHeaderContainerView_ = header;
        header->addSubview(alertHeaderView_);
        alertHeaderView_->setTranslatesAutoresizingMaskIntoConstraints(false);
        ui::LayoutConstraint::activate(
            {alertHeaderView_->leadingAnchor().constraintEqualTo(header->leadingAnchor(),
                                                                 alertHeaderMarigin_),
             alertHeaderView_->trailingAnchor().constraintEqualTo(header->trailingAnchor(),
                                                                  -alertHeaderMarigin_),
             alertHeaderView_->topAnchor().constraintEqualTo(header->topAnchor(), alertHeaderMarigin_),
             alertHeaderView_->bottomAnchor().constraintEqualTo(header->bottomAnchor())});
        // The margin counts once because the header view has a gap at the top and none at the
        // bottom: a fitting height of 100 with a margin of 16 would make a group 116 high.
        const double height =
            alertHeaderView_->systemLayoutSizeFitting(alertHeaderView_->bounds().size).height;
        stackItemSize(*header, ui::LayoutAttribute::height, height + alertHeaderMarigin_);
        alertTopActionStackView_->addArrangedSubview(header);
    }
    auto addLabel = [&](const std::shared_ptr<ui::Label>& label, const std::optional<std::string>& text,
                        double height) {
        // An absent text leaves out the whole row. An empty one still gets its row of 40 or 35
        // points.
        if (!text) return;
        label->setText(*text);
        label->setBackgroundColor(base);
        stackItemSize(*label, ui::LayoutAttribute::height, height);
        alertTopActionStackView_->addArrangedSubview(label);
    };
    addLabel(alertTitleLabel_, alertTitle_, 40);
    addLabel(alertMessageLabel_, alertMessage_, 35);

    auto bottom = group(radius);
    alertBottomContainerView_ = bottom;
    alertActionStackView_->addArrangedSubview(bottom);
    alertBottomActionStackView_->setAxis(ui::StackView::Axis::horizontal);
    alertBottomActionStackView_->setDistribution(ui::StackView::Distribution::fillEqually);
    alertBottomActionStackView_->setAlignment(ui::StackView::Alignment::fill);
    alertBottomActionStackView_->setSpacing(inset);
    bottom->setContent(alertBottomActionStackView_, inset);
}

// Within a group, the order of calls is the order on screen. Both groups are told to measure anew
// afterwards, since an added button changes the size they need. A null action is ignored.
void HKAlertController::addAction(std::shared_ptr<HKAlertAction> action) {
    if (!action) return;
    // The alert owns the button through its stack view and the button owns this handler, so the
    // handler holds the alert weakly to avoid a cycle.
    std::weak_ptr<HKAlertController> weak = self<HKAlertController>();
    action->addTarget(
        [weak](ui::Control& sender) {
            if (auto self = weak.lock()) self->dismissAlertController(static_cast<HKAlertAction&>(sender));
        },
        ui::touchUpInside);
    if (action->actionStyle() == HKAlertActionStyle::cancel) {
        // Stored before the move below empties action. With several cancel actions, the last one
        // added is the one that a background tap or an escape runs.
        cancelAction_ = action;
        alertBottomActionStackView_->addArrangedSubview(std::move(action));
    } else {
        alertTopActionStackView_->addArrangedSubview(std::move(action));
    }
    alertTopContainerView_->invalidateIntrinsicContentSize();
    alertBottomContainerView_->invalidateIntrinsicContentSize();
}

// The divider lands after whatever the top group holds so far, so this has to be called between
// the addAction calls it should separate.
void HKAlertController::addGroupDivider(std::shared_ptr<ui::View> divider) {
    alertTopActionStackView_->addArrangedSubview(std::move(divider));
    alertTopContainerView_->invalidateIntrinsicContentSize();
}

bool HKAlertController::isInPopover() {
    // An alert without a presenter answers false whatever style was set, so presentAlert cannot
    // rely on this before it calls present.
    if (!presentingViewController()) return false;
    auto pc = ui::ViewController::presentationController();
    return pc && pc->adaptivePresentationStyle() == ui::ModalPresentationStyle::popover;
}

void HKAlertController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    if (isInPopover()) {
        if (auto pop = popoverPresentationController())
            pop->setBackgroundColor(alertTopContainerView_->backgroundColor());
        // Needs a container even when no header was given, as setup replaces the member only when
        // there is a header view.
        alertHeaderContainerView_->setHidden(true);
        alertExternalMarigin_ = 0;
    } else {
        alertHeaderContainerView_->setHidden(false);
        alertContainerView_->layer().setBorderColor(ThemeManager::elevatedBackgroundColor());
    }
    alertContainerView_->layer().setBorderWidth(0);
    if (alertBottomConstraint_) {
        // One null check covers all three constraints, as setup creates them together.
        alertBottomConstraint_->setConstant(-alertExternalMarigin_);
        alertLeadingConstraint_->setConstant(alertExternalMarigin_);
        alertTrailingConstraint_->setConstant(-alertExternalMarigin_);
    }
    // The layout has to run after the new constants and before the frame is read. A container 300
    // high with a margin of 10 asks for 320; in a popover the margin is 0 and it asks for 300.
    view()->layoutIfNeeded();
    setPreferredContentSize(ui::Size{view()->bounds().width(),
                                     alertContainerView_->frame().height() + 2 * alertExternalMarigin_});
}

void HKAlertController::viewDidLayoutSubviews() {
    ui::ViewController::viewDidLayoutSubviews();
    alertContainerView_->layer().setCornerRadius(isInPopover() ? 0 : 14);
    alertContainerView_->layer().setMasksToBounds(true);
    // Repainting at each layout pass picks up buttons added and theme colours changed since the
    // last one.
    refreshActionColors();
}

void HKAlertController::refreshActionColors() {
    const auto& top = alertTopActionStackView_->arrangedSubviews();
    const graphics::Color topBackground = alertTopContainerView_->backgroundColor().value_or(kClear);
    // Taken from the bottom group but used on the top one; setup gives both the same background.
    const graphics::Color ink =
        contrastingTextColor(alertBottomContainerView_->backgroundColor().value_or(kClear))
            .withAlphaComponent(0.85);
    const bool popover = isInPopover();
    for (std::size_t i = 0; i < top.size(); ++i) {
        if (auto* action = dynamic_cast<HKAlertAction*>(top[i].get())) {
            // next is null at the end of the stack and before a view that is not an action, such
            // as a group divider. For the actions default, default, destructive, the first keeps
            // its line, the second loses it because a red button follows, and the red one has
            // none.
            const auto* next = i + 1 < top.size() ? dynamic_cast<HKAlertAction*>(top[i + 1].get()) : nullptr;
            const bool beforeDestructive = next && next->actionStyle() == HKAlertActionStyle::destructive;
            action->borderView()->setBackgroundColor(
                beforeDestructive ? kClear : ThemeManager::elevatedBackgroundColor());
            if (action->actionStyle() == HKAlertActionStyle::destructive) {
                action->setBackgroundColor(kDestructiveRed);
                action->setTitleColor(contrastingTextColor(kDestructiveRed), ui::stateNormal);
                action->borderView()->setBackgroundColor(kClear);
            } else {
                action->setTitleColor(ink, ui::stateNormal);
                action->setBackgroundColor(topBackground);
            }
            // With the bottom group hidden in a popover, this line would lie along the lower edge
            // of the content.
            if (popover && i + 1 == top.size()) action->borderView()->setBackgroundColor(kClear);
            alertTitleLabel_->setTextColor(ink);
            alertMessageLabel_->setTextColor(ink);
        } else if (dynamic_cast<HKAlertGroupDividerView*>(top[i].get())) {
            top[i]->setBackgroundColor(ThemeManager::alertDimmingColor());
        }
    }
    const graphics::Color bottomBackground = alertBottomContainerView_->backgroundColor().value_or(kClear);
    for (const auto& view : alertBottomActionStackView_->arrangedSubviews()) {
        auto* action = dynamic_cast<HKAlertAction*>(view.get());
        if (!action) continue;
        // Cancel actions stand side by side, so there is no button below to divide them from.
        action->borderView()->setBackgroundColor(kClear);
        action->setTitleColor(ThemeManager::tintColor(), ui::stateNormal);
        action->setBackgroundColor(bottomBackground);
    }
}

// A cancel action plays no feedback here. The closing is animated only off the pad, and only when
// the action did not ask for an immediate callback.
void HKAlertController::dismissAlertController(HKAlertAction& action) {
    if (action.actionStyle() == HKAlertActionStyle::destructive)
        FeedbackManager::shared().play(5);
    else if (action.actionStyle() == HKAlertActionStyle::defaultStyle)
        FeedbackManager::shared().play(0);
    const bool animated = !isPadIdiom() && !action.immediateCallback().value_or(false);
    // keep holds the button until tapped has run, even if the alert and its stack let go of it
    // during the dismissal. The closure starts from the completion, not at the touch.
    auto keep = action.self<HKAlertAction>();
    dismiss(animated, [keep] { keep->tapped(); });
}

void HKAlertController::handleTapSelectionDismissGesture() {
    // The lambda holds the cancel action itself, so it does not depend on the alert living on.
    // Unlike a tap on the button, this asks for animation even on a pad and ignores
    // immediateCallback; with no cancel action it just closes the alert.
    auto cancel = cancelAction_;
    dismiss(true, [cancel] {
        if (cancel) cancel->tapped();
    });
}

bool HKAlertController::accessibilityPerformEscape() {
    handleTapSelectionDismissGesture();
    return true;
}

void HKAlertController::presentAlert(const std::shared_ptr<HKAlertController>& alert,
                                     ui::ViewController& presenter, std::shared_ptr<ui::View> sourceView,
                                     std::optional<ui::Rect> sourceRect) {
    bool presenterInPopover = false;
    if (presenter.presentingViewController()) {
        auto pc = presenter.presentationController();
        // The same test as isInPopover, for a presenter of any controller class.
        presenterInPopover = pc && pc->adaptivePresentationStyle() == ui::ModalPresentationStyle::popover;
    }
    // The sheet is for compact sizes; a regular-by-regular size, or a presenter that is itself in
    // a popover, leads to the popover below.
    if (!presenter.traitCollection().isRegularByRegular() && !presenterInPopover) {
        // The alert acts as its own transitioning delegate, so the two methods at the end supply
        // the sheet's animations. The popover branch sets no such delegate and asks for a cross
        // dissolve.
        alert->setTransitioningDelegate(alert);
        alert->setModalPresentationStyle(ui::ModalPresentationStyle::custom);
        presenter.present(alert, true);
        return;
    }
    alert->setModalPresentationStyle(ui::ModalPresentationStyle::popover);
    alert->setModalTransitionStyle(ui::ModalTransitionStyle::crossDissolve);
    // Hides the cancel buttons with their group, while cancelAction_ stays set.
    alert->alertBottomContainerView()->setHidden(true);
    // The popover takes its size when it opens: measure the sheet as the popover will show it.
    alert->alertHeaderContainerView()->setHidden(true);
    alert->setAlertExternalMarigin(0);
    // The presenter's height only gives the layout room; the height asked for comes from the
    // container. If that is laid out 260 high, the popover asks for 320 by 260.
    alert->view()->setFrame(ui::Rect{0, 0, kPopoverWidth, presenter.view()->bounds().height()});
    alert->view()->layoutIfNeeded();
    alert->setPreferredContentSize(ui::Size{kPopoverWidth, alert->alertContainerView()->frame().height()});
    auto popover = alert->popoverPresentationController();
    if (sourceView) popover->setSourceView(std::move(sourceView));
    if (sourceRect) popover->setSourceRect(*sourceRect);
    // The cast yields null when the presenter does not implement the delegate interface.
    popover->setDelegate(
        std::dynamic_pointer_cast<ui::AdaptivePresentationControllerDelegate>(presenter.selfController()));
    FeedbackManager::shared().play(8);
    presenter.present(alert, true);
}

// One transition class serves both directions: true is passed here and false for the dismissal,
// each with its own duration.
std::shared_ptr<ui::ViewControllerAnimatedTransitioning>
HKAlertController::animationControllerForPresented(std::shared_ptr<ui::ViewController>,
                                                   std::shared_ptr<ui::ViewController>,
                                                   std::shared_ptr<ui::ViewController>) {
    return std::make_shared<HKAlertTransition>(0.3, true);
}

std::shared_ptr<ui::ViewControllerAnimatedTransitioning>
HKAlertController::animationControllerForDismissed(std::shared_ptr<ui::ViewController>) {
    return std::make_shared<HKAlertTransition>(0.4, false);
}
