/*
 * Draws eight round-capped spokes whose opacity pattern turns as phase_ advances. startAnimating()
 * shows the view and schedules a timer that steps phase_ and asks for a redraw; draw() reads the
 * phase. A nonzero timer_ marks the view as animating, so a second start does nothing.
 */
#include "platform/ui/ActivityIndicatorView.hpp"

#include <algorithm>
#include <cairo.h>
#include <cmath>

#include "platform/ui/SystemColors.hpp"

namespace ui {

ActivityIndicatorView::ActivityIndicatorView(Style style) : style_(style) {
    Size s = intrinsicContentSize();
    setFrame(Rect{0, 0, s.width, s.height});
    // Matches the initial state: no timer runs and hidesWhenStopped_ is true.
    setHidden(true);
    setOpaque(false);
    setUserInteractionEnabled(false);
}

ActivityIndicatorView::~ActivityIndicatorView() {
    if (timer_) foundation::RunLoop::main().cancel(timer_);
}

void ActivityIndicatorView::startAnimating() {
    if (timer_) return;
    setHidden(false);
    // The timer must not keep the view alive. At 12 steps a second, the eight phases make a turn
    // in two thirds of a second.
    std::weak_ptr<View> weak = weakSelf();
    timer_ = foundation::RunLoop::main().scheduleRepeating(1.0 / 12, [weak] {
        if (auto self = std::static_pointer_cast<ActivityIndicatorView>(weak.lock())) {
            self->phase_ = (self->phase_ + 1) % 8;
            self->setNeedsDisplay();
        }
    });
}

void ActivityIndicatorView::stopAnimating() {
    if (timer_) foundation::RunLoop::main().cancel(timer_);
    timer_ = 0;
    if (hidesWhenStopped_) setHidden(true);
}

void ActivityIndicatorView::setHidesWhenStopped(bool h) {
    hidesWhenStopped_ = h;
    if (!timer_) setHidden(h);
}

void ActivityIndicatorView::draw(graphics::GraphicsContext& ctx, const Rect&) {
    Rect b = bounds();
    double r = std::min(b.width(), b.height()) / 2;
    Color c = color_.value_or(systemColors::gray());
    cairo_t* cr = ctx.cairo();
    cairo_save(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, r * 0.22);
    for (int i = 0; i < 8; ++i) {
        double a = i * M_PI / 4 - M_PI / 2;
        // The spoke at phase_ is fully opaque, and the others fade with their distance ahead of
        // it: distance 1 gives about 0.64, distance 7 about 0.31. Adding 8 keeps the remainder
        // from going negative.
        double alpha =
            0.25 + 0.75 * ((i - phase_ + 8) % 8 == 0 ? 1.0 : ((8 - (i - phase_ + 8) % 8) / 8.0) * 0.6);
        cairo_set_source_rgba(cr, c.red, c.green, c.blue, c.alpha * alpha);
        cairo_move_to(cr, b.midX() + r * 0.45 * std::cos(a), b.midY() + r * 0.45 * std::sin(a));
        cairo_line_to(cr, b.midX() + r * 0.9 * std::cos(a), b.midY() + r * 0.9 * std::sin(a));
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

} // namespace ui
