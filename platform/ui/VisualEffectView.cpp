#include "platform/ui/VisualEffectView.hpp"

#include "platform/graphics/Blur.hpp"

namespace ui {

VisualEffectView::VisualEffectView(std::optional<BlurStyle> blur, bool vibrancy)
    : effect_(blur), vibrancy_(vibrancy) {
    setOpaque(false);
}

void VisualEffectView::setEffect(std::optional<BlurStyle> e) {
    effect_ = e;
    setNeedsDisplay();
}

std::shared_ptr<View> VisualEffectView::contentView() {
    if (!content_) {
        content_ = make<View>(bounds());
        content_->setAutoresizingMask(flexibleWidth | flexibleHeight);
        addSubview(content_);
    }
    return content_;
}

void VisualEffectView::layoutSubviews() {
    if (content_) content_->setFrame(bounds());
}

double VisualEffectView::blurRadius(BlurStyle style) {
    switch (style) {
    case BlurStyle::systemUltraThinMaterial:
        return 4;
    case BlurStyle::systemThinMaterial:
        return 6;
    default:
        return 10;
    }
}

void VisualEffectView::draw(graphics::GraphicsContext& ctx, const Rect&) {
    if (!effect_ || vibrancy_) return;
    bool dark =
        *effect_ == BlurStyle::dark || traitCollection().userInterfaceStyle == UserInterfaceStyle::dark;
    double alpha = *effect_ == BlurStyle::systemUltraThinMaterial ? 0.55
                   : *effect_ == BlurStyle::systemThinMaterial    ? 0.7
                                                                  : 0.85;
    // What lies behind, blurred, then the material's tint over it.
    graphics::blurBackdrop(ctx.cairo(), bounds(), blurRadius(*effect_));
    ctx.setFillColor(dark ? Color{0.11, 0.11, 0.12, alpha} : Color{0.97, 0.97, 0.97, alpha});
    ctx.fill(bounds());
}

} // namespace ui
