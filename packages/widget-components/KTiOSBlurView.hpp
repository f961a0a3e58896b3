#pragma once
// A blur material as a background piece of a declarative view: what lies behind it, blurred
// under the material's tint. Every update sets a new effect of the material.
#include <memory>

#include "packages/widget-components/UIViewRepresentable.hpp"
#include "platform/ui/VisualEffectView.hpp"

class KTiOSBlurView {
  public:
    using UIViewType = ui::VisualEffectView;
    explicit KTiOSBlurView(ui::VisualEffectView::BlurStyle material) : material_(material) {}

    ui::VisualEffectView::BlurStyle material() const { return material_; }
    std::shared_ptr<ui::VisualEffectView> makeUIView(RepresentableContext& context) const;
    void updateUIView(ui::VisualEffectView& view, RepresentableContext& context) const;
    declarative::AnyView body(const declarative::Environment&) const { return Representable(*this); }

  private:
    ui::VisualEffectView::BlurStyle material_;
};
