/*
 * Wraps a blur effect view: it is made without an effect and gets the material through the same
 * call that updates use.
 */
#include "packages/widget-components/KTiOSBlurView.hpp"

std::shared_ptr<ui::VisualEffectView> KTiOSBlurView::makeUIView(RepresentableContext&) const {
    auto view = ui::make<ui::VisualEffectView>(std::nullopt);
    view->setEffect(material_);
    return view;
}

void KTiOSBlurView::updateUIView(ui::VisualEffectView& view, RepresentableContext&) const {
    view.setEffect(material_);
}
