/*
 * Nests hosted content in a vibrancy view inside a blur view and keeps the effect objects in step
 * with the styles. make() joins the views and builds the first effects; after that the setters
 * rebuild what a changed style affects, and layout gives all three views the same frame.
 */
#include "packages/widget-components/BlurryVibrantView_.hpp"

BlurryVibrantView_::BlurryVibrantView_()
    : blurView_(std::make_shared<ui::VisualEffectView>(std::nullopt)),
      vibrancyView_(std::make_shared<ui::VisualEffectView>(std::nullopt, true)) {}

std::shared_ptr<BlurryVibrantView_> BlurryVibrantView_::make() {
    // Views join the tree once they are shared.
    auto host = std::make_shared<BlurryVibrantView_>();
    host->addSubview(host->blurView_);
    host->blurView_->contentView()->addSubview(host->vibrancyView_);
    host->updateBlurEffect();
    host->updateVibrancyEffect();
    return host;
}

void BlurryVibrantView_::setBlurEffectStyle(BlurStyle style) {
    if (style == blurEffectStyle_) return;
    blurEffectStyle_ = style;
    // The blur comes first, because the vibrancy effect holds a pointer to the current blur effect
    // and would otherwise keep the old one.
    updateBlurEffect();
    updateVibrancyEffect();
}

void BlurryVibrantView_::setVibrancyEffectStyle(VibrancyStyle style) {
    if (style == vibrancyEffectStyle_) return;
    vibrancyEffectStyle_ = style;
    updateVibrancyEffect();
}

void BlurryVibrantView_::setHostingView(std::shared_ptr<ui::View> view) {
    // The old view leaves the tree before its pointer is replaced; passing null just clears the
    // content.
    if (hostingView_) hostingView_->removeFromSuperview();
    hostingView_ = std::move(view);
    if (hostingView_) vibrancyView_->contentView()->addSubview(hostingView_);
    setNeedsLayout();
}

void BlurryVibrantView_::updateBlurEffect() {
    blurEffect_ = std::make_shared<const BlurEffect>(BlurEffect{blurEffectStyle_});
    blurView_->setEffect(blurEffectStyle_);
}

void BlurryVibrantView_::updateVibrancyEffect() {
    // Null from construction until the first updateBlurEffect().
    if (!blurEffect_) return;
    vibrancyEffect_ =
        std::make_shared<const VibrancyEffect>(VibrancyEffect{blurEffect_, vibrancyEffectStyle_});
    vibrancyView_->setEffect(blurEffectStyle_);
    vibrancyView_->setVibrancyStyle(vibrancyEffectStyle_);
}

void BlurryVibrantView_::layoutSubviews() {
    ui::View::layoutSubviews();
    ui::Rect b = bounds();
    blurView_->setFrame(b);
    vibrancyView_->setFrame(b);
    if (hostingView_) hostingView_->setFrame(b);
}
