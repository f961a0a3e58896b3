/*
 * Shows a ring only while refreshing: beginning and ending change the flag and the hidden state
 * together, and drawing centres a 20-point circle in the bounds, whatever rectangle is passed.
 */
#include "platform/ui/RefreshControl.hpp"

namespace ui {

RefreshControl::RefreshControl() {
    setOpaque(false);
    setHidden(true);
}

void RefreshControl::beginRefreshing() {
    refreshing_ = true;
    setHidden(false);
    setNeedsDisplay();
}

void RefreshControl::endRefreshing() {
    refreshing_ = false;
    setHidden(true);
}

void RefreshControl::draw(graphics::GraphicsContext& ctx, const Rect&) {
    Rect b = bounds();
    double side = 20;
    ctx.setStrokeColor(tintColor().withAlphaComponent(0.6));
    ctx.setLineWidth(2);
    ctx.stroke(Path::oval(Rect{b.midX() - side / 2, b.midY() - side / 2, side, side}));
}

} // namespace ui
