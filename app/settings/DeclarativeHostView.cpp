/*
 * Draws a declarative body inside an ordinary view, passes touches to callbacks and runs a timer
 * for moving content. The body is built again at each draw, so a change in what it reads shows
 * after the next redraw. The timer lives while the view is on a window, and its ticks ask for a
 * redraw when there is motion.
 */
#include "app/settings/DeclarativeHostView.hpp"

#include "platform/ui/Touch.hpp"

// The body is called here already, so it must be callable and what it reads must exist. body_ is
// declared before host_, which is therefore built from a ready function.
DeclarativeHostView::DeclarativeHostView(std::function<declarative::AnyView()> body, ui::Size intrinsicSize)
    : body_(std::move(body)), intrinsicSize_(intrinsicSize), host_(body_()) {
    setUserInteractionEnabled(true);
    setBackgroundColor(graphics::Color{0, 0, 0, 0});
}

DeclarativeHostView::~DeclarativeHostView() {
    // The timer's closure holds a bare this, so it must not outlive the view.
    if (frames_) foundation::RunLoop::main().cancel(frames_);
}

void DeclarativeHostView::didMoveToWindow() {
    if (!window()) {
        if (frames_) foundation::RunLoop::main().cancel(frames_);
        // Zero means no timer, which lets a return to a window start a new one.
        frames_ = 0;
        return;
    }
    if (!appeared_) {
        appeared_ = true;
        if (onAppear) onAppear();
    }
    // Tested on moving to a window: an animating callback set later starts no timer until the next
    // move.
    if (animating && !frames_)
        frames_ = foundation::RunLoop::main().scheduleRepeating(1.0 / 15, [this] {
            // One more frame once the motion stops, so the view rests as it is without it.
            const bool now = animating && animating();
            if (now || wasAnimating_) setNeedsDisplay();
            wasAnimating_ = now;
        });
}

void DeclarativeHostView::draw(graphics::GraphicsContext& ctx, const ui::Rect&) {
    host_.setRoot(body_());
    host_.draw(ctx.cairo(), bounds().size);
}

void DeclarativeHostView::touchesBegan(const std::vector<ui::Touch>& touches) {
    ui::View::touchesBegan(touches);
    if (onTouchDown && !touches.empty()) onTouchDown(touches.front().location(this));
    setNeedsDisplay();
}

void DeclarativeHostView::touchesEnded(const std::vector<ui::Touch>& touches) {
    ui::View::touchesEnded(touches);
    if (onTouchUp && !touches.empty()) {
        const auto p = touches.front().location(this);
        onTouchUp(p, bounds().contains(p));
    }
    setNeedsDisplay();
}

void DeclarativeHostView::touchesCancelled(const std::vector<ui::Touch>& touches) {
    ui::View::touchesCancelled(touches);
    // A cancelled touch still ends with onTouchUp, outside the view, so a pressed state can be
    // undone.
    if (onTouchUp) onTouchUp({-1, -1}, false);
    setNeedsDisplay();
}
