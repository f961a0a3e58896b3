#pragma once
// A container that gives declarative content a pointer shape of its own: while a pointer hovers
// it, the pointer is a 19-point rounded square (corner radius 4) whose corner lies 19 points from
// the tip. The content and the container are made with the value; later values' content does not
// reach a container already placed.
#include <memory>

#include "packages/widget-components/HostingView.hpp"
#include "packages/widget-components/UIViewRepresentable.hpp"
#include "platform/ui/PointerInteraction.hpp"

class KTPointerShapeContainerView {
  public:
    using UIViewType = ui::View;

    class Coordinator : public ui::PointerInteractionDelegate {
      public:
        bool respondsTo(Op op) const override { return answeredBy<Coordinator>().contains(op); }
        std::optional<ui::PointerStyle> pointerInteractionStyleFor(ui::PointerInteraction&,
                                                                   const ui::PointerRegion&) override;
    };

    explicit KTPointerShapeContainerView(declarative::AnyView content);

    std::shared_ptr<Coordinator> makeCoordinator() const { return std::make_shared<Coordinator>(); }
    std::shared_ptr<ui::View> makeUIView(RepresentableContext& context) const;
    void updateUIView(ui::View&, RepresentableContext&) const {}
    declarative::AnyView body(const declarative::Environment&) const { return Representable(*this); }

    const std::shared_ptr<HostingView>& content() const { return content_; }
    const std::shared_ptr<ui::View>& containerView() const { return containerView_; }

  private:
    std::shared_ptr<HostingView> content_;
    std::shared_ptr<ui::View> containerView_;
};
