#include "app/settings/ConfettiIconHostView.hpp"

#include <cairo.h>

namespace {
// The area the confetti may use around the icon: up its flight, down its fall.
constexpr double kReach = 320;
} // namespace

ConfettiIconHostView::ConfettiIconHostView(std::shared_ptr<ConfettiIconView> icon)
    : icon_(std::move(icon)), host_(icon_->body()) {
    setUserInteractionEnabled(true);
    icon_->onChange = [this] { changed(); };
}

ConfettiIconHostView::~ConfettiIconHostView() {
    icon_->onChange = nullptr;
    if (frames_) foundation::RunLoop::main().cancel(frames_);
}

void ConfettiIconHostView::didMoveToWindow() {
    if (appeared_ || !window()) return;
    appeared_ = true;
    icon_->appear();
}

void ConfettiIconHostView::touchesEnded(const std::vector<ui::Touch>& touches) {
    ui::View::touchesEnded(touches);
    icon_->tap();
}

void ConfettiIconHostView::changed() {
    setNeedsDisplay();
    // Frames at 30 a second while bursts fly.
    if (!frames_ && (!icon_->cannon()->burstsOnShow().empty() || icon_->counter() > 0))
        frames_ = foundation::RunLoop::main().scheduleRepeating(1.0 / 30, [this] {
            setNeedsDisplay();
            if (icon_->cannon()->burstsOnShow().empty() && icon_->enableTap()) {
                foundation::RunLoop::main().cancel(frames_);
                frames_ = 0;
            }
        });
}

void ConfettiIconHostView::draw(graphics::GraphicsContext& ctx, const ui::Rect&) {
    const auto b = bounds();
    host_.setRoot(icon_->body());
    cairo_t* cr = ctx.cairo();
    cairo_save(cr);
    // The host lays the icon out centred in an area that reaches past the view on every side.
    cairo_translate(cr, b.midX() - kReach, b.midY() - kReach);
    host_.draw(cr, {2 * kReach, 2 * kReach});
    cairo_restore(cr);
}
