/*
 * Implements a key that opens a popup of extra actions on a long or firm press and runs the one
 * under the finger on release. touchesBegan prepares an invisible popup and starts a timer; the
 * timer, or applyForce on force-touch devices, calls openPopup. While it is open, touchesMoved
 * highlights items, and touchesEnded or touchesCancelled ends in close, which restores the key.
 * Opening removes the key's own touchUpInside actions for target_, and closing puts them back, so
 * one release does not trigger both. popupHidden_ separates a prepared popup from an open one.
 */
#include "app/quick-actions/KTQuickActionButton.hpp"

#include <algorithm>

#include "app/interface-kit/FeedbackManager.hpp"
#include "app/interface-kit/ImageUtilities.hpp"
#include "app/preferences/ColorOperations.hpp"
#include "app/preferences/Device.hpp"
#include "app/preferences/ThemeManager.hpp"
#include "app/preferences/UserDefaultsManager.hpp"
#include "app/quick-actions/KeypadImages.hpp"
#include "platform/device/DeviceProfile.hpp"
#include "platform/foundation/Date.hpp"
#include "platform/foundation/StringFormat.hpp"
#include "platform/foundation/StringTable.hpp"
#include "platform/media/SelectionFeedbackGenerator.hpp"
#include "platform/ui/Animation.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Control.hpp"
#include "platform/ui/StackView.hpp"
#include "platform/ui/Touch.hpp"
#include "platform/ui/View.hpp"
#include "platform/ui/ViewPropertyAnimator.hpp"

using graphics::AffineTransform;
using graphics::Color;

namespace {

constexpr std::uint8_t popupOpensFeedback = 15;

// The cast is unchecked, so it may only be used in handlers that a KTQuickActionButton registered
// on itself, as the constructor does.
KTQuickActionButton& key(ui::Control& control) {
    return static_cast<KTQuickActionButton&>(control);
}

// Compares which object the pointers share ownership of, without locking them. Two empty pointers
// would count as equal by ownership, so the expired check makes a missing or destroyed target
// match nothing.
bool sameTarget(const std::weak_ptr<ui::View>& a, const std::weak_ptr<ui::View>& b) {
    return !a.owner_before(b) && !b.owner_before(a) && !a.expired();
}

} // namespace

std::shared_ptr<KTQuickActionButton> KTQuickActionButton::make() {
    return std::make_shared<KTQuickActionButton>();
}

// The handlers receive the control as an argument instead of capturing a shared pointer, which
// cannot be obtained while the object is still being constructed.
KTQuickActionButton::KTQuickActionButton() : ui::Button(ui::Button::Type::custom) {
    stack_ = ui::make<ui::StackView>();
    title_ = ui::make<HKLabelWithTextInsets>();
    force_ = forceTouchAvailable();
    // Without force touch, the key grows through these animations; with it, applyForce scales the
    // key directly. They are registered on ui::Control, bypassing targetActions_, so opening the
    // popup never suspends them.
    if (!force_) {
        ui::Control::addTarget([](ui::Control& c) { key(c).btnTouchAnimation(c); }, ui::touchDown);
        ui::Control::addTarget([](ui::Control& c) { key(c).btnResetAnimation(c); }, ui::touchUpInside);
    }
    // Has to come after stack_ and title_ are created, because it colours the title and walks the
    // items in the stack. At this point there is no popup and the item list is empty.
    updatePopupAppearance();
}

KTQuickActionButton::~KTQuickActionButton() {
    stopTimer();
    // The popup hangs from the host view, not from this button, so it would stay on screen after
    // the button is gone.
    if (popup_) popup_->removeFromSuperview();
}

// Registers with the control and also keeps a record, so that the action can be taken off while
// the popup is open and registered again afterwards.
int KTQuickActionButton::addTarget(const std::shared_ptr<ui::View>& target, Handler handler,
                                   unsigned events) {
    // Registration has to precede the next line, which moves the handler into the record.
    const int token = ui::Control::addTarget(handler, events);
    targetActions_.push_back({token, target, events, std::move(handler)});
    return token;
}

void KTQuickActionButton::setPopupView(std::shared_ptr<ui::View> view) {
    // A replaced popup leaves the view tree, but passing the current one again leaves it in place.
    // Passing null removes it and makes the next press build a new one.
    if (popup_ && popup_ != view) popup_->removeFromSuperview();
    popup_ = std::move(view);
}

void KTQuickActionButton::addAction(const std::shared_ptr<KTQuickActionView>& item) {
    stack_->addArrangedSubview(item);
    // The button holds the stack and the stack holds the item, so a strong capture in the item's
    // handler would form a cycle that is never freed. The button must already be owned by a shared
    // pointer when this is called.
    std::weak_ptr<KTQuickActionButton> weak = self<KTQuickActionButton>();
    item->ui::Control::addTarget(
        [weak](ui::Control& c) {
            if (auto k = weak.lock()) k->dismiss(static_cast<KTQuickActionView&>(c));
        },
        ui::touchUpInside);
}

void KTQuickActionButton::removeAllAction() {
    // Iterates over its own copy, because the loop body changes the stack's list. The copy also
    // keeps each view alive between the two removal calls.
    const auto arranged = stack_->arrangedSubviews();
    for (const auto& view : arranged) {
        stack_->removeArrangedSubview(view.get());
        view->removeFromSuperview();
    }
    // Fresh items come in their own order: the next press builds the popup and orders them again.
    reversed_ = false;
    setPopupView(nullptr);
}

std::vector<std::shared_ptr<KTQuickActionView>> KTQuickActionButton::items() const {
    std::vector<std::shared_ptr<KTQuickActionView>> result;
    for (const auto& view : stack_->arrangedSubviews()) {
        auto item = std::dynamic_pointer_cast<KTQuickActionView>(view);
        // All or nothing: a single arranged view of another type gives an empty list, and then
        // openPopup and slide do nothing.
        if (!item) return {};
        result.push_back(std::move(item));
    }
    return result;
}

// Relies on inserting an already arranged view to move it. For A, B, C: placing C at 0 gives C, A,
// B, placing B at 1 gives C, B, A, and A is then already in place.
void KTQuickActionButton::reverseItems() {
    auto arranged = stack_->arrangedSubviews();
    std::reverse(arranged.begin(), arranged.end());
    for (std::size_t i = 0; i < arranged.size(); ++i)
        stack_->insertArrangedSubview(arranged[i], i);
}

void KTQuickActionButton::setupPopup() {
    auto dimming = dimmingView();
    // The popup goes beside the dimming view when there is one, so fading that view does not fade
    // the popup. Without any host nothing is built, and popup_ stays null until a later press.
    std::shared_ptr<ui::View> host = dimming ? dimming->superview() : superview();
    if (!host) return;
    auto popup = ui::make<ui::View>();
    popup->setTranslatesAutoresizingMaskIntoConstraints(false);
    // Must happen before the constraints below, since they tie the popup to this button and need a
    // common ancestor.
    host->addSubview(popup);
    setPopupView(popup);

    // On a pad the popup is 100 wide and centred on the key; elsewhere it takes the key's own
    // width and leading edge.
    if (device::current().idiom == device::Idiom::pad) {
        popup->widthAnchor().constraintEqualToConstant(100)->setActive(true);
        popup->centerXAnchor().constraintEqualTo(centerXAnchor())->setActive(true);
    } else {
        popup->widthAnchor().constraintEqualTo(widthAnchor(), 1, 0)->setActive(true);
        popup->leadingAnchor().constraintEqualTo(leadingAnchor())->setActive(true);
    }

    stack_->removeFromSuperview();
    stack_->setAxis(ui::StackView::Axis::vertical);
    stack_->setDistribution(ui::StackView::Distribution::fillEqually);
    stack_->setAlignment(ui::StackView::Alignment::fill);
    stack_->setSpacing(0);
    stack_->setTranslatesAutoresizingMaskIntoConstraints(false);
    popup->addSubview(stack_);
    stack_->leadingAnchor().constraintEqualTo(popup->leadingAnchor())->setActive(true);
    stack_->trailingAnchor().constraintEqualTo(popup->trailingAnchor())->setActive(true);

    title_->removeFromSuperview();
    title_->setTranslatesAutoresizingMaskIntoConstraints(false);
    popup->addSubview(title_);
    title_->centerXAnchor().constraintEqualTo(popup->centerXAnchor())->setActive(true);
    title_->bottomAnchor().constraintEqualTo(popup->topAnchor(), -5)->setActive(true);
    // The title is centred over the popup but may be wider than it, so these two limits keep it
    // within the host's left and right edges.
    title_->leftAnchor().constraintGreaterThanOrEqualTo(host->leftAnchor())->setActive(true);
    title_->rightAnchor().constraintLessThanOrEqualTo(host->rightAnchor())->setActive(true);
    title_->setNumberOfLines(0);
    title_->setTextInsets({8, 16, 8, 16});
    title_->setTextAlignment(graphics::TextAlignment::center);
    title_->layer().setCornerRadius(cornerRadius);
    title_->setClipsToBounds(true);
    title_->setFont(graphics::Font::systemFont(
        graphics::FontMetrics::body().scaledValue(14),
        graphics::isBoldTextEnabled() ? graphics::FontWeight::medium : graphics::FontWeight::regular));

    popup->setAlpha(1);
    // The title sits 5 above the popup's top edge and would disappear if the popup clipped its
    // contents.
    popup->setClipsToBounds(false);
    popup->layer().setCornerRadius(cornerRadius);

    const double keyHeight = bounds().height();
    // Opening downwards, the stack starts at key height plus 5 below the key's top: 55 for a key
    // 50 high. Opening upwards, it ends at the key's top edge. In both cases the popup also spans
    // the key. The order is reversed for the downward case, so the item added last stays nearest
    // the key.
    if (atBottom_) {
        // reversed_ records the stack's present order, so building the popup again does not flip
        // the items a second time.
        if (!reversed_) reverseItems();
        reversed_ = true;
        popup->topAnchor().constraintEqualTo(topAnchor(), 5)->setActive(true);
        stack_->topAnchor().constraintEqualTo(popup->topAnchor(), keyHeight)->setActive(true);
        stack_->bottomAnchor().constraintEqualTo(popup->bottomAnchor())->setActive(true);
    } else {
        if (reversed_) reverseItems();
        reversed_ = false;
        popup->bottomAnchor().constraintEqualTo(bottomAnchor())->setActive(true);
        stack_->topAnchor().constraintEqualTo(popup->topAnchor())->setActive(true);
        stack_->bottomAnchor().constraintEqualTo(popup->bottomAnchor(), -keyHeight)->setActive(true);
    }
    host->setNeedsLayout();
    // Lays out at once, so that item frames are ready when slide measures the finger against them.
    host->layoutIfNeeded();
}

void KTQuickActionButton::orderPopupItems() {
    const auto all = items();
    if (all.empty()) return;
    // Resets every item before picking the outer one, because a different item may have been
    // rounded on an earlier press.
    for (const auto& item : all) {
        item->setBorderAtTop(atBottom_);
        item->layer().setCornerRadius(0);
        item->setClipsToBounds(false);
    }
    // The item farthest from the key: the last one when opening downwards, the first one when
    // opening upwards. Only its two outward corners are rounded, to follow the popup's outline.
    const auto& outer = atBottom_ ? all.back() : all.front();
    outer->setClipsToBounds(true);
    outer->layer().setCornerRadius(cornerRadius);
    outer->layer().setMaskedCorners(atBottom_ ? graphics::minXMaxYCorner | graphics::maxXMaxYCorner
                                              : graphics::minXMinYCorner | graphics::maxXMinYCorner);
}

void KTQuickActionButton::updatePopupAppearance() {
    const bool light = UserDefaultsManager::shared().themeModeSelected() == 1;
    const Color secondary = ThemeManager::secondaryBackgroundColor();
    // In dark mode the popup is two lightening steps above the secondary background and the item
    // borders one step, so the borders stay visible against it. Light mode uses white with the
    // secondary colour as border.
    const Color background = light ? Color{1, 1, 1, 1} : lighter(lighter(secondary));
    const Color border = light ? secondary : lighter(secondary);
    const Color fill = light ? ThemeManager::tintColor() : ThemeManager::backgroundColor();
    const Color highlighted =
        light ? contrastingTextColor(ThemeManager::tintColor()) : ThemeManager::accentColor();
    const Color normal =
        light ? Color{0.4, 0.4, 0.4, 1} : withBrightness(contrastingTextColor(background), 0.8);

    if (popup_) popup_->setBackgroundColor(background);
    title_->setBackgroundColor(fill);
    title_->setTextColor(highlighted);

    const double side = graphics::FontMetrics::body().scaledValue(34);
    const graphics::Image fillImage = solidImage(fill);
    for (const auto& item : items()) {
        item->setTitle(std::string(), ui::stateNormal);
        // Both tinted versions start from the image read here, before the normal one is replaced.
        // An item without an image still gets its border and highlight fill.
        if (auto image = item->image(ui::stateNormal)) {
            if (auto n = tinted(*image, normal))
                item->setImage(KeypadImages::resized(*n, {side, side}), ui::stateNormal);
            if (auto h = tinted(*image, highlighted))
                item->setImage(KeypadImages::resized(*h, {side, side}), ui::stateHighlighted);
        }
        item->setBorderColor(border);
        item->setBackgroundImage(fillImage, ui::stateHighlighted);
    }
}

void KTQuickActionButton::layoutSubviews() {
    ui::Button::layoutSubviews();
    // Refreshes the colours on layout only while the popup is open; for a closed one, the next
    // touchesBegan does it.
    if (popup_ && !popupHidden_) updatePopupAppearance();
}

void KTQuickActionButton::showSlideTitle(const std::string& key) {
    title_->setText(foundation::localizedCapitalized(foundation::T(key)));
    title_->setTextAlignment(graphics::TextAlignment::center);
    // Needed because sliding over an item without a hint sets the title's alpha to 0.
    title_->setAlpha(1);
}

void KTQuickActionButton::touchesBegan(const std::vector<ui::Touch>& touches) {
    if (!popupDisabled_ && isEnabled() && !touches.empty()) {
        // The popup is built on the first press and reused until removeAllAction or setPopupView
        // drops it. Styling and corner order are redone on each press, since theme and items may
        // have changed.
        if (!popup_) setupPopup();
        title_->setHidden(UserDefaultsManager::is3DTouchHelpHidden());
        updatePopupAppearance();
        orderPopupItems();
        if (!force_) {
            // Cancels a timer left from an earlier press, so at most one runs per button.
            stopTimer();
            pressStart_ = foundation::Date::now().timeIntervalSinceReferenceDate;
            std::weak_ptr<KTQuickActionButton> weak = self<KTQuickActionButton>();
            timer_ = foundation::RunLoop::main().scheduleRepeating(tick, [weak] {
                if (auto k = weak.lock()) k->timerAction();
            });
        }
        // Prepared but invisible, and the title with it as its subview. openPopup fades it in
        // later, and a short tap never shows it.
        if (popup_) popup_->setAlpha(0);
        showSlideTitle("Slide Up");
        // Saved for close: applyForce clears the normal image and openPopup the highlighted
        // background.
        currentNormalImage_ = image(ui::stateNormal);
        currentHighlightImage_ = backgroundImage(ui::stateHighlighted);
    }
    ui::Button::touchesBegan(touches);
}

void KTQuickActionButton::timerAction() {
    const double now = foundation::Date::now().timeIntervalSinceReferenceDate;
    // Measures elapsed clock time instead of counting ticks, so late ticks do not lengthen the
    // wait. It opens on the first tick after more than openAfter has passed.
    if ((now - pressStart_) / openAfter > 1) {
        // Once open, later ticks would only repeat the opening.
        stopTimer();
        openPopup(0.1);
    }
}

void KTQuickActionButton::openPopup(double dimmedAlpha) {
    if (!popup_ || items().empty()) return;
    // Plays only on the change from closed to open. applyForce calls this method again for each
    // reading above its threshold, and those repeats must stay silent.
    if (popupHidden_) FeedbackManager::shared().play(popupOpensFeedback);
    popupHidden_ = false;
    auto popup = popup_;
    auto dimming = dimmingView();
    ui::View::animate(0.2, [popup, dimming, dimmedAlpha] {
        popup->setAlpha(1);
        if (dimming) dimming->setAlpha(dimmedAlpha);
    });
    setBackgroundImage(std::nullopt, ui::stateHighlighted);
    // Taken off before the touch ends, so that lifting the finger over the key does not also
    // perform the key's normal action.
    suspendTargetActions();
    sendActions(ui::touchCancel);
}

void KTQuickActionButton::applyForce(double force, double maximumPossibleForce) {
    // Also guards the division below against a maximum of zero.
    if (!force_ || maximumPossibleForce <= 0) return;
    const double r = force / maximumPossibleForce;
    // Grows in step with the pressure: half force gives a scale of 1.075 and full force 1.15, the
    // same size btnTouchAnimation reaches. A key with its popup disabled still grows, and endPress
    // resets it.
    const auto grown = AffineTransform::scale(1 + 0.15 * r, 1 + 0.15 * r);
    setTransform(grown);
    if (popupDisabled_) return;
    if (popup_) popup_->setTransform(grown);
    if (r > 0.3) {
        setImage(std::nullopt, ui::stateNormal);
        openPopup(0.05);
    }
}

void KTQuickActionButton::touchesMoved(const std::vector<ui::Touch>& touches) {
    if (!popupDisabled_ && !popupHidden_ && !touches.empty()) slide(touches.front());
    ui::Button::touchesMoved(touches);
}

void KTQuickActionButton::slide(const ui::Touch& touch) {
    const auto all = items();
    if (all.empty() || !popup_) return;
    // Starts from no highlight on each move, because close runs whichever item is highlighted at
    // release. A finger that has left the items thus selects nothing.
    for (const auto& item : all)
        item->setHighlighted(false);
    const ui::Point p = touch.location(popup_.get());
    const double h = all.front()->frame().size.height;
    // Positions are relative to the popup's top. With three items 40 high, a y above 120 is past
    // the items' combined height, and a negative y is above the popup. An item hit in the loop
    // below overwrites this text.
    if (p.x > 0 && p.y > static_cast<double>(all.size()) * h)
        showSlideTitle("Slide Up");
    else if (p.y < 0)
        showSlideTitle("Slide Down");
    for (const auto& item : all) {
        const double y = touch.location(item.get()).y;
        // Only the vertical position counts, so drifting sideways keeps the item selected. Both
        // edges are excluded, so a finger exactly on the border between two items highlights
        // neither.
        if (!(y > 0 && y < item->bounds().height())) continue;
        item->setHighlighted(true);
        const bool hasHint = item->hintString() && !item->hintString()->empty();
        title_->setText(hasHint ? *item->hintString() : std::string());
        title_->setTextAlignment(graphics::TextAlignment::center);
        title_->setAlpha(hasHint ? 1 : 0);
        // Fires when the finger reaches a different item, not on each small move within the same
        // one.
        if (currentSelectedBtn() != item) {
            // The selection haptic alone, without a sound.
            media::SelectionFeedbackGenerator().selectionChanged();
            selected_ = item;
        }
    }
}

void KTQuickActionButton::touchesEnded(const std::vector<ui::Touch>& touches) {
    // An action run during the release may drop the last outside reference to this button; the
    // local pointer keeps it alive until endPress has finished.
    auto keep = shared_from_this();
    // The base class goes first, while the key's own actions are still suspended. Calling endPress
    // earlier would restore them in time to fire on this same release.
    ui::Button::touchesEnded(touches);
    endPress(true);
}

void KTQuickActionButton::touchesCancelled(const std::vector<ui::Touch>& touches) {
    auto keep = shared_from_this();
    ui::Button::touchesCancelled(touches);
    endPress(false);
}

void KTQuickActionButton::endPress(bool released) {
    if (popupDisabled_)
        setTransform(AffineTransform::identity());
    else
        close(released);
}

void KTQuickActionButton::hidePopup() {
    close(false);
}

// Shared ending for release, cancellation and hidePopup; only a release runs the highlighted item.
// It also follows presses that never opened the popup, in which case the item loop is skipped.
void KTQuickActionButton::close(bool runHighlighted) {
    if (auto dimming = dimmingView()) dimming->setAlpha(1);
    if (popup_) {
        popup_->setAlpha(0);
        popup_->setTransform(AffineTransform::identity());
    }
    setTransform(AffineTransform::identity());
    // With neither image saved there is nothing to put back, and the key's present images are left
    // alone.
    if (currentNormalImage_ || currentHighlightImage_) {
        setImage(currentNormalImage_, ui::stateNormal);
        setBackgroundImage(currentHighlightImage_, ui::stateHighlighted);
    }
    restoreTargetActions();
    if (!popupHidden_) {
        // The list holds its own references, so the items outlive the loop even if an action
        // empties the stack.
        const auto all = items();
        for (const auto& item : all) {
            if (runHighlighted && item->isHighlighted()) dismiss(*item);
            item->setHighlighted(false);
        }
    }
    popupHidden_ = true;
    // After a short tap the timer is still running, and without this the popup would open once the
    // finger had already gone.
    stopTimer();
}

void KTQuickActionButton::dismiss(KTQuickActionView& item) {
    item.run();
}

void KTQuickActionButton::stopTimer() {
    if (timer_) foundation::RunLoop::main().cancel(timer_);
    // Zero means no timer, which makes repeated calls harmless.
    timer_ = 0;
}

// Takes off only the touchUpInside actions that belong to target_. Other targets and other events
// stay active while the popup is open. A second call finds nothing more to move.
void KTQuickActionButton::suspendTargetActions() {
    for (auto it = targetActions_.begin(); it != targetActions_.end();) {
        if ((it->events & ui::touchUpInside) && sameTarget(it->target, target_)) {
            removeTarget(it->token);
            suspended_.push_back(std::move(*it));
            // erase returns the next element, so the iterator advances here only through that
            // result.
            it = targetActions_.erase(it);
        } else {
            ++it;
        }
    }
}

void KTQuickActionButton::restoreTargetActions() {
    for (auto& action : suspended_) {
        // Registering again yields a new token, which replaces the old one in the record so that
        // the next suspension removes the right registration.
        action.token = ui::Control::addTarget(action.handler, action.events);
        targetActions_.push_back(std::move(action));
    }
    // The entries have been moved from; left in place, they would be registered again on the next
    // close.
    suspended_.clear();
}

void KTQuickActionButton::btnTouchAnimation(ui::View& sender) {
    auto view = sender.selfView();
    auto animator = std::make_shared<ui::ViewPropertyAnimator>(
        0.2, 0.8, [view] { view->setTransform(AffineTransform::scale(1.15, 1.15)); });
    animator->startAnimation();
}

void KTQuickActionButton::btnResetAnimation(ui::View& sender) {
    auto view = sender.selfView();
    auto animator = std::make_shared<ui::ViewPropertyAnimator>(
        0.25, 0.8, [view] { view->setTransform(AffineTransform::identity()); });
    std::weak_ptr<ui::View> weak = view;
    animator->addCompletion([weak](ui::ViewPropertyAnimator::Position) {
        // The weak pointer lets the view be destroyed before the animation completes, and the cast
        // skips views that are not controls. Either case gives null and nothing is done.
        if (auto control = std::dynamic_pointer_cast<ui::Control>(weak.lock()))
            control->setHighlighted(false);
    });
    animator->startAnimation();
}
