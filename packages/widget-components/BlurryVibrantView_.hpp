#pragma once
// The platform view behind a blurred, vibrant container: a blur view over what lies behind, a
// vibrancy view inside the blur's content, and the hosted content inside the vibrancy's content.
// The vibrancy effect is made from the blur effect, so a new blur style rebuilds both; a new
// vibrancy style rebuilds only the vibrancy. The hosted content draws in the vibrancy's colour
// (made from the blur material and the vibrancy style). All three views fill the host. Made in
// code only.
#include <memory>

#include "platform/ui/VisualEffectView.hpp"

class BlurryVibrantView_ : public ui::View {
  public:
    using BlurStyle = ui::VisualEffectView::BlurStyle;
    using VibrancyStyle = ui::VisualEffectView::VibrancyStyle;
    struct BlurEffect {
        BlurStyle style;
    };
    struct VibrancyEffect {
        std::shared_ptr<const BlurEffect> blur;
        VibrancyStyle style;
    };

    // A new host with the regular blur and the label vibrancy, its effect views in place.
    static std::shared_ptr<BlurryVibrantView_> make();
    BlurryVibrantView_();

    BlurStyle blurEffectStyle() const { return blurEffectStyle_; }
    void setBlurEffectStyle(BlurStyle style);
    VibrancyStyle vibrancyEffectStyle() const { return vibrancyEffectStyle_; }
    void setVibrancyEffectStyle(VibrancyStyle style);
    const std::shared_ptr<ui::View>& hostingView() const { return hostingView_; }
    void setHostingView(std::shared_ptr<ui::View> view);

    void updateBlurEffect();
    void updateVibrancyEffect();

    const std::shared_ptr<ui::VisualEffectView>& blurView() const { return blurView_; }
    const std::shared_ptr<ui::VisualEffectView>& vibrancyView() const { return vibrancyView_; }
    const std::shared_ptr<const BlurEffect>& blurEffect() const { return blurEffect_; }
    const std::shared_ptr<const VibrancyEffect>& vibrancyEffect() const { return vibrancyEffect_; }

    void layoutSubviews() override;

  private:
    BlurStyle blurEffectStyle_ = BlurStyle::regular;
    VibrancyStyle vibrancyEffectStyle_ = VibrancyStyle::label;
    std::shared_ptr<ui::View> hostingView_;
    std::shared_ptr<ui::VisualEffectView> blurView_;
    std::shared_ptr<ui::VisualEffectView> vibrancyView_;
    std::shared_ptr<const BlurEffect> blurEffect_;
    std::shared_ptr<const VibrancyEffect> vibrancyEffect_;
};
