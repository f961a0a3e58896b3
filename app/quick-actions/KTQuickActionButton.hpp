#pragma once
// The press-and-slide key: a tap runs the key's own touch-up-inside actions; holding it past 0.4 s
// opens a vertical popup of KTQuickActionView items above the key (or below it, items reversed),
// dimming the rest of the keypad; sliding highlights the item under the finger and lifting the
// finger runs it. While the popup is open the touch-up-inside actions of `targetForPopup` are
// taken off the key, so the key's own action does not also run.
//
// The press timer ticks every 0.05 s on the main run loop and stops once the popup opens. A
// cancelled touch, or hidePopup from the owner (the app resigning active), closes the popup and
// runs no item: items run only on a real release. Main thread only.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/interface-kit/HKLabelWithTextInsets.hpp"
#include "app/quick-actions/KTQuickActionView.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Control.hpp"
#include "platform/ui/ScrollView.hpp"
#include "platform/ui/StackView.hpp"
#include "platform/ui/Touch.hpp"
#include "platform/ui/View.hpp"

class KTQuickActionButton : public ui::Button {
  public:
    static constexpr double cornerRadius = 10;
    static constexpr double openAfter = 0.4;
    static constexpr double tick = 0.05;

    static std::shared_ptr<KTQuickActionButton> make();
    KTQuickActionButton();
    ~KTQuickActionButton() override;

    std::shared_ptr<ui::View> dimmingView() const { return dimmingView_.lock(); }
    void setDimmingView(const std::shared_ptr<ui::View>& view) { dimmingView_ = view; }
    std::shared_ptr<ui::View> targetForPopup() const { return target_.lock(); }
    void setTargetForPopup(const std::shared_ptr<ui::View>& target) { target_ = target; }
    // A touch-up-inside (or other) action of `target`: suspended while the popup is open when
    // `target` is the key's targetForPopup.
    int addTarget(const std::shared_ptr<ui::View>& target, Handler handler, unsigned events);
    using ui::Control::addTarget;

    bool isPopupDisabled() const { return popupDisabled_; }
    void setIsPopupDisabled(bool disabled) { popupDisabled_ = disabled; }
    bool showPopupAtBottom() const { return atBottom_; }
    void setShowPopupAtBottom(bool atBottom) { atBottom_ = atBottom; }
    bool isPopupReversed() const { return reversed_; }
    bool is3DTouchAvailable() const { return force_; }
    bool isPopupHidden() const { return popupHidden_; }
    bool isTimerRunning() const { return timer_ != 0; }
    const std::shared_ptr<ui::StackView>& popupStackView() const { return stack_; }
    const std::shared_ptr<HKLabelWithTextInsets>& popupTitle() const { return title_; }
    const std::shared_ptr<ui::View>& popupView() const { return popup_; }
    // None makes the next press build the popup again (after a change of direction).
    void setPopupView(std::shared_ptr<ui::View> view);
    std::shared_ptr<ui::Button> currentSelectedBtn() const { return selected_.lock(); }

    // Appends an item; tapping a visible item runs it.
    void addAction(const std::shared_ptr<KTQuickActionView>& item);
    void removeAllAction();
    // The items, when every arranged view is one; else none.
    std::vector<std::shared_ptr<KTQuickActionView>> items() const;

    void setupPopup();
    void updatePopupAppearance();
    void orderPopupItems();
    // Closes an open popup without running an item: the dimming back, the saved images and the
    // suspended actions restored, the timer stopped.
    void hidePopup();
    // Plays the click unless the item's disableHaptic, then runs it.
    void dismiss(KTQuickActionView& item);
    // A spring of 0.2 s to 115 %, and one of 0.25 s back that then clears the highlight (also run
    // on the keypad's plain keys).
    static void btnTouchAnimation(ui::View& sender);
    static void btnResetAnimation(ui::View& sender);
    // A force-touch screen's pressure: the key (and popup) grow by 15 % of it; past 30 % it opens.
    void applyForce(double force, double maximumPossibleForce);

    void touchesBegan(const std::vector<ui::Touch>& touches) override;
    void touchesMoved(const std::vector<ui::Touch>& touches) override;
    void touchesEnded(const std::vector<ui::Touch>& touches) override;
    void touchesCancelled(const std::vector<ui::Touch>& touches) override;
    void layoutSubviews() override;

  private:
    struct TargetAction {
        int token;
        std::weak_ptr<ui::View> target;
        unsigned events;
        Handler handler;
    };
    void timerAction();
    void openPopup(double dimmedAlpha);
    void slide(const ui::Touch& touch);
    void close(bool runHighlighted);
    // The end of a press: a released finger runs the highlighted item, a cancelled one nothing.
    void endPress(bool released);
    void reverseItems();
    void stopTimer();
    void suspendTargetActions();
    void restoreTargetActions();
    void showSlideTitle(const std::string& key);

    std::weak_ptr<ui::View> dimmingView_;
    std::weak_ptr<ui::View> target_;
    bool popupDisabled_ = true;
    bool atBottom_ = false;
    bool reversed_ = false;
    bool force_ = false;
    foundation::TimerId timer_ = 0;
    double pressStart_ = 0;
    std::optional<graphics::Image> currentNormalImage_, currentHighlightImage_;
    std::vector<TargetAction> targetActions_;
    std::vector<TargetAction> suspended_;
    bool popupHidden_ = true;
    std::shared_ptr<ui::StackView> stack_;
    std::shared_ptr<HKLabelWithTextInsets> title_;
    std::shared_ptr<ui::View> popup_;
    std::weak_ptr<ui::Button> selected_;
};
