#pragma once
// Declarative content on a vibrancy layer over a blur material (BlurryVibrantView_ does the
// work): the host is made once for its place, with one hosting view that keeps it for its life;
// every update applies the styles (a style equal to the current one rebuilds nothing) and the
// current content.
#include <memory>

#include "packages/widget-components/BlurryVibrantView_.hpp"
#include "packages/widget-components/UIViewRepresentable.hpp"

class BlurryVibrantView {
  public:
    using UIViewType = BlurryVibrantView_;
    BlurryVibrantView(BlurryVibrantView_::BlurStyle blurEffectStyle,
                      BlurryVibrantView_::VibrancyStyle vibrancyEffectStyle, declarative::AnyView rootView)
        : rootView_(std::move(rootView)), blurEffectStyle_(blurEffectStyle),
          vibrancyEffectStyle_(vibrancyEffectStyle) {}

    std::shared_ptr<BlurryVibrantView_> makeUIView(RepresentableContext& context) const;
    void updateUIView(BlurryVibrantView_& host, RepresentableContext& context) const;
    declarative::AnyView body(const declarative::Environment&) const { return Representable(*this); }

  private:
    declarative::AnyView rootView_;
    BlurryVibrantView_::BlurStyle blurEffectStyle_;
    BlurryVibrantView_::VibrancyStyle vibrancyEffectStyle_;
};
