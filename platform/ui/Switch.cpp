/*
 * Keeps the on state, mirrors it in the accessibility value and draws track and thumb from it at a
 * fixed size, centred in the bounds.
 */
#include "platform/ui/Switch.hpp"

#include "platform/ui/SystemColors.hpp"

namespace ui {

Switch::Switch() {
    setFrame(Rect{0, 0, 51, 31});
    setOpaque(false);
}

void Switch::setOn(bool on, bool) {
    on_ = on;
    setAccessibilityValue(on ? "1" : "0");
    setNeedsDisplay();
}

// Actions are sent here and not in setOn, so setting the state from code does not notify targets.
void Switch::didTap() {
    setOn(!on_, true);
    sendActions(valueChanged | primaryActionTriggered);
}

void Switch::draw(graphics::GraphicsContext& ctx, const Rect&) {
    Rect b = bounds();
    Rect track{b.midX() - 25.5, b.midY() - 15.5, 51, 31};
    ctx.setFillColor(on_ ? onTint_.value_or(systemColors::green())
                         : Color{120.0 / 255, 120.0 / 255, 128.0 / 255, 0.16});
    ctx.fill(Path::roundedRect(track, 15.5));
    // On a track from 0 to 51 the thumb starts at 22 when on and 2 when off, a 2 point margin
    // either way.
    Rect thumb{on_ ? track.maxX() - 29 : track.minX() + 2, track.minY() + 2, 27, 27};
    ctx.setFillColor(thumbTint_.value_or(Color{1, 1, 1, 1}));
    ctx.fillEllipse(thumb);
}

} // namespace ui
