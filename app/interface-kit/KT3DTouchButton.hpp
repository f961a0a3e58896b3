#pragma once
// The button of keys, top bars and sheets. Where the screen reports force touch it grows with the
// finger's pressure (up to 115 %) and snaps back on lift; elsewhere touching down springs it to
// 105 % in 0.2 s and lifting inside springs it back in 0.25 s and clears the highlight.
//
// Touches of this platform carry no pressure: a host that reads one passes it to applyForce.
#include "platform/ui/Controls.hpp"

class KT3DTouchButton : public ui::Button {
  public:
    explicit KT3DTouchButton(ui::Button::Type type = ui::Button::Type::custom);
    explicit KT3DTouchButton(ui::Rect frame);

    // Copied at creation from the process's force-touch flag.
    bool is3DTouchAvailable() const { return is3DTouchAvailable_; }

    // The press animation: a spring of 0.2 s (damping 0.8) to a scale of 1.05.
    void btnTouchAnimation(ui::Control& sender);
    // The release animation: a spring of 0.25 s (damping 0.8) back to identity, then not highlighted.
    void btnResetAnimation(ui::Control& sender);
    // Scale 1 + 0.15 × force / maximumPossibleForce on both axes (force-touch screens).
    void applyForce(double force, double maximumPossibleForce);

    void touchesEnded(const std::vector<ui::Touch>& touches) override;

  private:
    void wireAnimations();
    bool is3DTouchAvailable_;
};
