#pragma once
// One button of HKAlertController, 55 points high with a 1-point line under it. Touching it dismisses
// the alert (the alert wires that), then runs its closure.
//
// Made with make(): its construction adds the line, which needs the shared owner.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/Controls.hpp"

// 0 default, 1 destructive, 2 cancel.
enum class HKAlertActionStyle { defaultStyle = 0, destructive = 1, cancel = 2 };
std::optional<HKAlertActionStyle> alertActionStyleFromRawValue(long long rawValue);

class HKAlertAction : public ui::Button {
  public:
    static std::shared_ptr<HKAlertAction> make(const std::string& title, HKAlertActionStyle style,
                                               std::optional<bool> immediateCallback,
                                               std::function<void()> action);

    HKAlertActionStyle actionStyle() const { return actionStyle_; }
    void setActionStyle(HKAlertActionStyle s) { actionStyle_ = s; }
    // Close without animation before the closure runs; absent counts as false.
    std::optional<bool> immediateCallback() const { return immediateCallback_; }
    void setImmediateCallback(std::optional<bool> i) { immediateCallback_ = i; }
    const std::shared_ptr<ui::View>& borderView() const { return borderView_; }
    const std::function<void()>& action() const { return action_; }

    // Runs the closure, when there is one.
    void tapped();

  protected:
    HKAlertAction() : ui::Button(ui::Button::Type::custom) {}
    void setup(const std::string& title);

  private:
    HKAlertActionStyle actionStyle_ = HKAlertActionStyle::cancel;
    std::optional<bool> immediateCallback_;
    std::shared_ptr<ui::View> borderView_ = ui::make<ui::View>();
    std::function<void()> action_;
};
