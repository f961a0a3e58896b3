/*
 * Wraps hosted content in a plain container view and attaches a pointer interaction to that
 * container. The constructor makes both views, and making the UI view only wires them together, so
 * the same pair is returned however often it is asked for. The coordinator acts as the
 * interaction's delegate and supplies the pointer's shape.
 */
#include "packages/widget-components/KTPointerShapeContainerView.hpp"

#include "platform/ui/LayoutConstraint.hpp"

KTPointerShapeContainerView::KTPointerShapeContainerView(declarative::AnyView content)
    : content_(ui::make<HostingView>(std::move(content))), containerView_(ui::make<ui::View>()) {
    content_->setBackgroundColor(graphics::Color{0, 0, 0, 0});
}

std::shared_ptr<ui::View> KTPointerShapeContainerView::makeUIView(RepresentableContext& context) const {
    containerView_->setBackgroundColor(graphics::Color{0, 0, 0, 0});
    // The cast is unchecked: the context must carry the coordinator that makeCoordinator made.
    containerView_->addInteraction(
        std::make_shared<ui::PointerInteraction>(std::static_pointer_cast<Coordinator>(context.coordinator)));
    // Otherwise constraints derived from the content's frame would conflict with the ones below.
    content_->setTranslatesAutoresizingMaskIntoConstraints(false);
    containerView_->addSubview(content_);
    ui::LayoutConstraint::activate({
        content_->leadingAnchor().constraintEqualTo(containerView_->leadingAnchor()),
        content_->trailingAnchor().constraintEqualTo(containerView_->trailingAnchor()),
        content_->topAnchor().constraintEqualTo(containerView_->topAnchor()),
        content_->bottomAnchor().constraintEqualTo(containerView_->bottomAnchor()),
        content_->widthAnchor().constraintEqualTo(containerView_->widthAnchor()),
    });
    return containerView_;
}

std::optional<ui::PointerStyle>
KTPointerShapeContainerView::Coordinator::pointerInteractionStyleFor(ui::PointerInteraction&,
                                                                     const ui::PointerRegion&) {
    // The square spans 19 to 38 on both axes.
    return ui::PointerStyle{graphics::Path::roundedRect(graphics::Rect{19, 19, 19, 19}, 4)};
}
