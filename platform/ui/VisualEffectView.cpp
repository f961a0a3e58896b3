/*
 * Draws a blur material in two layers, the blurred backdrop and then a translucent tint, or, as a
 * vibrancy view, draws nothing and only works out a colour for its content. The static functions
 * derive radius, tint and vibrant colour from the style and interface style, so drawing and
 * vibrantContentColor agree on the material. The content view is created on demand and kept at the
 * size of the bounds.
 */
#include "platform/ui/VisualEffectView.hpp"

#include "platform/graphics/Blur.hpp"

namespace ui {

VisualEffectView::VisualEffectView(std::optional<BlurStyle> blur, bool vibrancy)
    : effect_(blur), vibrancy_(vibrancy) {
    // What lies behind has to be drawn, as it shows through the material.
    setOpaque(false);
}

void VisualEffectView::setEffect(std::optional<BlurStyle> e) {
    effect_ = e;
    setNeedsDisplay();
}

void VisualEffectView::setVibrancyStyle(VibrancyStyle style) {
    vibrancyStyle_ = style;
    setNeedsDisplay();
}

std::shared_ptr<View> VisualEffectView::contentView() {
    // Created on first request, so an effect without content carries no extra subview.
    if (!content_) {
        content_ = make<View>(bounds());
        content_->setAutoresizingMask(flexibleWidth | flexibleHeight);
        addSubview(content_);
    }
    return content_;
}

void VisualEffectView::layoutSubviews() {
    // Reads the field rather than contentView(), so that layout does not create the view.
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

bool VisualEffectView::isDark(BlurStyle style, UserInterfaceStyle interface) {
    switch (style) {
    case BlurStyle::dark:
        return true;
    case BlurStyle::light:
    case BlurStyle::extraLight:
        return false;
    // The remaining styles follow the interface style.
    default:
        return interface == UserInterfaceStyle::dark;
    }
}

Color VisualEffectView::tint(BlurStyle style, UserInterfaceStyle interface) {
    double alpha = style == BlurStyle::systemUltraThinMaterial ? 0.55
                   : style == BlurStyle::systemThinMaterial    ? 0.7
                                                               : 0.85;
    return isDark(style, interface) ? Color{0.11, 0.11, 0.12, alpha} : Color{0.97, 0.97, 0.97, alpha};
}

Color VisualEffectView::vibrancyColor(BlurStyle style, VibrancyStyle vibrancy, UserInterfaceStyle interface) {
    // How far from the tint towards full contrast, and how opaque.
    struct Weight {
        double towardsContrast, alpha;
    };
    Weight w{0.8, 0.9};
    switch (vibrancy) {
    case VibrancyStyle::label:
        break;
    case VibrancyStyle::secondaryLabel:
        w = {0.55, 0.85};
        break;
    case VibrancyStyle::tertiaryLabel:
        w = {0.4, 0.8};
        break;
    case VibrancyStyle::quaternaryLabel:
        w = {0.25, 0.75};
        break;
    case VibrancyStyle::fill:
        w = {0.35, 0.6};
        break;
    case VibrancyStyle::secondaryFill:
        w = {0.25, 0.55};
        break;
    case VibrancyStyle::tertiaryFill:
        w = {0.15, 0.5};
        break;
    case VibrancyStyle::separator:
        w = {0.3, 0.7};
        break;
    }
    const Color t = tint(style, interface);
    const double contrast = isDark(style, interface) ? 1 : 0;
    auto channel = [&](double c) { return c + (contrast - c) * w.towardsContrast; };
    return Color{channel(t.red), channel(t.green), channel(t.blue), w.alpha};
}

std::optional<Color> VisualEffectView::vibrantContentColor() const {
    if (!vibrancy_ || !effect_) return std::nullopt;
    return vibrancyColor(*effect_, vibrancyStyle_, traitCollection().userInterfaceStyle);
}

void VisualEffectView::draw(graphics::GraphicsContext& ctx, const Rect&) {
    if (!effect_ || vibrancy_) return;
    // What lies behind, blurred, then the material's tint over it.
    graphics::blurBackdrop(ctx.cairo(), bounds(), blurRadius(*effect_));
    // The tint must follow the blur, or it would be blurred in with the backdrop.
    ctx.setFillColor(tint(*effect_, traitCollection().userInterfaceStyle));
    ctx.fill(bounds());
}

} // namespace ui
