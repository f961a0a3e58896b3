/*
 * Scales the button under a finger in one of two ways, chosen at creation by the force-touch flag.
 * Without force touch, two control targets start the spring animations for press and release. With
 * it no targets are added: the scale follows the values given to applyForce, and the end of the
 * touch resets it at once.
 */
#include "app/interface-kit/KT3DTouchButton.hpp"

#include "app/preferences/Device.hpp"
#include "platform/ui/Animation.hpp"

KT3DTouchButton::KT3DTouchButton(ui::Button::Type type)
    : ui::Button(type), is3DTouchAvailable_(forceTouchAvailable()) {
    wireAnimations();
}

KT3DTouchButton::KT3DTouchButton(ui::Rect frame) : KT3DTouchButton(ui::Button::Type::custom) {
    setFrame(frame);
}

void KT3DTouchButton::wireAnimations() {
    if (is3DTouchAvailable_) return;
    // The button owns its targets, so they may hold it by reference.
    addTarget([this](ui::Control& sender) { btnTouchAnimation(sender); }, ui::touchDown);
    addTarget([this](ui::Control& sender) { btnResetAnimation(sender); }, ui::touchUpInside);
}

void KT3DTouchButton::btnTouchAnimation(ui::Control&) {
    // The animation can outlast the button, so its block holds the button weakly.
    std::weak_ptr<ui::View> weak = selfView();
    std::make_shared<ui::ViewPropertyAnimator>(0.2, 0.8, [weak] {
        if (auto v = weak.lock()) v->setTransform(graphics::AffineTransform::scale(1.05, 1.05));
    })->startAnimation();
}

void KT3DTouchButton::btnResetAnimation(ui::Control&) {
    std::weak_ptr<KT3DTouchButton> weak = self<KT3DTouchButton>();
    auto animator = std::make_shared<ui::ViewPropertyAnimator>(0.25, 0.8, [weak] {
        if (auto v = weak.lock()) v->setTransform(graphics::AffineTransform::identity());
    });
    // The highlight stays until the spring back has finished.
    animator->addCompletion([weak](ui::ViewPropertyAnimator::Position) {
        if (auto v = weak.lock()) v->setHighlighted(false);
    });
    animator->startAnimation();
}

void KT3DTouchButton::applyForce(double force, double maximumPossibleForce) {
    // Guards the division below. A force of 1 out of 2 gives 1 + 0.15 × 0.5 = 1.075.
    if (maximumPossibleForce <= 0) return;
    const double s = 1 + 0.15 * force / maximumPossibleForce;
    setTransform(graphics::AffineTransform::scale(s, s));
}

void KT3DTouchButton::touchesEnded(const std::vector<ui::Touch>& touches) {
    ui::Button::touchesEnded(touches);
    if (is3DTouchAvailable_) setTransform(graphics::AffineTransform::identity());
}
