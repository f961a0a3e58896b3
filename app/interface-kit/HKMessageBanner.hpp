#pragma once
// The transient banner of HKViewController and HKModalViewContoller: a rounded, blurred strip that
// springs up from below the safe area with a text and a close cross (or a spinner), and hides itself
// after 2 seconds when asked to. Each controller owns one and forwards its banner operations here.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/NotificationCenter.hpp"
#include "platform/foundation/Observable.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/ui/ActivityIndicatorView.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/LayoutConstraint.hpp"
#include "platform/ui/VisualEffectView.hpp"

class HKMessageBanner {
  public:
    HKMessageBanner() = default;
    HKMessageBanner(const HKMessageBanner&) = delete;
    HKMessageBanner& operator=(const HKMessageBanner&) = delete;
    ~HKMessageBanner();

    // The banner itself (clear), the tint above the blur, the blur, the text, the cross, the spinner.
    const std::shared_ptr<ui::View>& messageView() const { return messageView_; }
    const std::shared_ptr<ui::View>& messageBGView() const { return messageBGView_; }
    const std::shared_ptr<ui::VisualEffectView>& blurredEffectMessageView() const {
        return blurredEffectMessageView_;
    }
    const std::shared_ptr<ui::Label>& messageLabel() const { return messageLabel_; }
    const std::shared_ptr<ui::Button>& messageDismissBtn() const { return messageDismissBtn_; }
    const std::shared_ptr<ui::ActivityIndicatorView>& messageActivityView() const {
        return messageActivityView_;
    }
    // The pending automatic hide (0: none).
    foundation::TimerId autoHideTimer() const { return autoHideTimer_; }
    // Banner bottom against the safe-area bottom: 120 while hidden, −10 while shown (higher by the
    // keyboard's bar over the safe area while a text field shows one).
    const std::shared_ptr<ui::LayoutConstraint>& messageBottomConstraint() const {
        return messageBottomConstraint_;
    }

    // Builds the hidden banner in `host`; the cross and the timer call `hideMessage` (the owner's
    // operation, so its override runs).
    void setup(ui::View& host, std::function<void()> hideMessage);
    // kind: false a notice, true an error, none a neutral dark banner. Nothing before setup.
    void show(const std::string& text, std::optional<bool> kind, bool autoHide, bool showActivity);
    // Springs back below the safe area, then turns transparent unless a newer message came meanwhile.
    // The timer is left alone. Nothing before setup.
    void hide();
    // In front, clipped, top corners 6.4 points, bottom corners 19.2 (8 on a pad).
    void layout();
    // The blur again for the theme mode.
    void refreshBlur();

  private:
    // The keyboard (its accessory bar) shows or hides: a shown banner moves to stay above it.
    void followKeyboard(const foundation::Notification& notification, bool shows);
    double shownOffset() const;

    std::shared_ptr<ui::View> messageView_;
    std::shared_ptr<ui::View> messageBGView_;
    std::shared_ptr<ui::VisualEffectView> blurredEffectMessageView_;
    std::shared_ptr<ui::Label> messageLabel_;
    std::shared_ptr<ui::Button> messageDismissBtn_;
    std::shared_ptr<ui::ActivityIndicatorView> messageActivityView_;
    foundation::TimerId autoHideTimer_ = 0;
    std::shared_ptr<ui::LayoutConstraint> messageBottomConstraint_;
    std::weak_ptr<ui::View> host_;
    std::function<void()> hideMessage_;
    // Counts messages, so a hide that ends after a newer message leaves that one visible.
    std::shared_ptr<std::uint64_t> generation_ = std::make_shared<std::uint64_t>(0);
    bool shown_ = false;
    double keyboardLift_ = 0;
    foundation::ObservationToken keyboardShows_, keyboardHides_;
};
