/*
 * Creates the host with its styles and a hosting view around the content, then passes later values
 * into that same host.
 */
#include "packages/widget-components/BlurryVibrantView.hpp"

#include "packages/widget-components/HostingView.hpp"

std::shared_ptr<BlurryVibrantView_> BlurryVibrantView::makeUIView(RepresentableContext&) const {
    auto host = BlurryVibrantView_::make();
    host->setBlurEffectStyle(blurEffectStyle_);
    host->setVibrancyEffectStyle(vibrancyEffectStyle_);
    host->setHostingView(ui::make<HostingView>(rootView_));
    return host;
}

void BlurryVibrantView::updateUIView(BlurryVibrantView_& host, RepresentableContext&) const {
    host.setBlurEffectStyle(blurEffectStyle_);
    host.setVibrancyEffectStyle(vibrancyEffectStyle_);
    // With no hosting view, or one of another type, the cast gives null and only the styles are
    // updated.
    if (auto hosting = std::dynamic_pointer_cast<HostingView>(host.hostingView())) {
        hosting->setRootView(rootView_);
        hosting->setNeedsDisplay();
    }
}
