#pragma once
// One item of a popup key's popup: an icon button 55 points high with a hint text, a one-point
// border line along its top or bottom edge and an action. Items are made only from an image and
// an action.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/Button.hpp"
#include "platform/ui/View.hpp"

class KTQuickActionView : public ui::Button {
  public:
    using Action = std::function<void(KTQuickActionView&)>;
    static constexpr double height = 55;

    static std::shared_ptr<KTQuickActionView> initWithImage(std::optional<graphics::Image> image,
                                                            Action action);

    graphics::Color borderColor() const { return borderColor_; }
    void setBorderColor(graphics::Color color);
    bool borderAtTop() const { return borderAtTop_; }
    void setBorderAtTop(bool atTop);
    const std::optional<std::string>& hintString() const { return hintString_; }
    void setHintString(std::optional<std::string> hint) { hintString_ = std::move(hint); }
    // True at creation: the item runs without the click sound.
    bool disableHaptic() const { return disableHaptic_; }
    void setDisableHaptic(bool disable) { disableHaptic_ = disable; }
    const Action& action() const { return action_; }
    void setAction(Action action) { action_ = std::move(action); }
    const std::shared_ptr<ui::View>& topBorderView() const { return topBorder_; }
    const std::shared_ptr<ui::View>& bottomBorderView() const { return bottomBorder_; }

    // Plays the click unless disableHaptic, then runs the action with the item.
    void run();

    // Made by initWithImage only.
    KTQuickActionView();

  private:
    void build(std::optional<graphics::Image> image, Action action);
    graphics::Color borderColor_{0, 0, 0, 0};
    bool borderAtTop_ = false;
    std::optional<std::string> hintString_;
    bool disableHaptic_ = true;
    std::shared_ptr<ui::View> topBorder_, bottomBorder_;
    Action action_;
};
