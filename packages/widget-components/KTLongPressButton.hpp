#pragma once
// A button with two actions: a tap runs `action`; a press held for `minimumDuration` runs
// `longPressAction` instead, and the tap that ends that press runs nothing. A timer on the main run
// loop decides, not the gesture: every new press cancels the last timer, and a press that ends
// first cancels its own. Main thread only.
#include <functional>
#include <memory>
#include <string>

#include "platform/declarative/AnyView.hpp"
#include "platform/foundation/RunLoop.hpp"

class KTLongPressButton {
  public:
    // A duration that is negative or not a number counts as 0; one past a day as a day.
    KTLongPressButton(double minimumDuration, double maximumDistance, std::function<void()> action,
                      std::function<void()> longPressAction, declarative::AnyView label);
    // A label of a string-table key, or of a string shown as it is.
    static std::shared_ptr<KTLongPressButton> localized(std::string_view key, double minimumDuration,
                                                        double maximumDistance, std::function<void()> action,
                                                        std::function<void()> longPressAction);
    static std::shared_ptr<KTLongPressButton> verbatim(std::string text, double minimumDuration,
                                                       double maximumDistance, std::function<void()> action,
                                                       std::function<void()> longPressAction);
    ~KTLongPressButton();

    double minimumDuration() const { return minimumDuration_; }
    bool didLongPress() const { return didLongPress_; }

    // The gesture's pressing state changed.
    void pressingChanged(bool pressing);
    // The button's own action (a tap, also the one that ends a press).
    void tapped();

    // The label; a finger down starts a press, moving it past `maximumDistance` ends the press
    // (no long press follows), lifting it within that reach taps.
    declarative::AnyView body() const;

  private:
    void cancelTimer();

    double minimumDuration_;
    double maximumDistance_;
    std::function<void()> action_;
    std::function<void()> longPressAction_;
    declarative::AnyView label_;
    bool didLongPress_ = false;
    foundation::TimerId timer_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
