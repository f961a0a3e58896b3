#pragma once
// The app icon of the settings screen's branding: a tap pops it and shoots eleven banknotes out of
// it, one every tenth of a second; taps are ignored for the second that takes. It fires once by
// itself on its first showing when the host asks (and motion is not reduced). Main thread only.
#include <functional>
#include <memory>

#include "app/settings/FromUIKit.hpp"
#include "packages/confetti/ConfettiCannon.hpp"
#include "packages/confetti/ConfettiRandom.hpp"
#include "platform/declarative/AnyView.hpp"
#include "platform/ui/AccessibilitySettings.hpp"

class ConfettiIconView : public std::enable_shared_from_this<ConfettiIconView> {
  public:
    static std::shared_ptr<ConfettiIconView> make(std::shared_ptr<FromUIKit> fromUIKit,
                                                  std::shared_ptr<ConfettiRandom> random = nullptr);

    const std::shared_ptr<FromUIKit>& fromUIKit() const { return fromUIKit_; }
    const std::shared_ptr<ConfettiCannon>& cannon() const { return cannon_; }
    double scale() const { return scale_; }
    int counter() const { return counter_; }
    bool enableTap() const { return enableTap_; }
    static constexpr int repetitions = 10;
    static constexpr double repetitionInterval = 0.1;
    // Reduce Motion (read at each appearance): the desktop's, as the host follows it.
    std::function<bool()> isReduceMotionEnabled = [] { return ui::accessibility::isReduceMotionEnabled(); };
    // Told whenever something on show changed (the host redraws).
    std::function<void()> onChange;

    void appear();
    // A single tap on the icon; nothing while taps are off.
    void tap();
    // The icon with the cannon over it, as they are now.
    declarative::AnyView body() const;

  private:
    ConfettiIconView(std::shared_ptr<FromUIKit> fromUIKit, std::shared_ptr<ConfettiCannon> cannon);
    void counterChanged();
    void changed();

    std::shared_ptr<FromUIKit> fromUIKit_;
    std::shared_ptr<ConfettiCannon> cannon_;
    double scale_ = 1;
    int counter_ = 0;
    bool enableTap_ = true;
};
