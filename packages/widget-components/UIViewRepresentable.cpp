/*
 * Carries size, drawing and touches between a declarative tree and a UI view in its own window. A
 * build mounts the view if its place has none, applies the colour scheme, then makes a new element
 * and gesture over the same placement. That placement is the state shared by successive elements,
 * and it keeps the view alive between them.
 */
#include "packages/widget-components/UIViewRepresentable.hpp"

#include "platform/declarative/Element.hpp"
#include "platform/declarative/Gesture.hpp"
#include "platform/ui/Renderer.hpp"

namespace representable_detail {
namespace {

class HostedUIViewElement : public declarative::Element {
  public:
    explicit HostedUIViewElement(std::shared_ptr<RepresentablePlacement> placement)
        : placement_(std::move(placement)) {}
    const std::shared_ptr<RepresentablePlacement>& placement() const { return placement_; }

    void place(const declarative::Rect& frame) override {
        Element::place(frame);
        auto& window = *placement_->window;
        // Only the size is taken over; the window's origin stays at zero.
        window.setFrame(ui::Rect{{0, 0}, frame.size});
        placement_->view->setFrame(window.bounds());
        window.layoutIfNeeded();
    }
    void draw(cairo_t* cr) const override {
        // The view may have asked for layout since it was placed.
        placement_->window->layoutIfNeeded();
        ui::Renderer::drawView(*placement_->window, cr);
    }

  protected:
    // Settles each side by itself: a positive intrinsic length wins, then the offer, then 0. An
    // intrinsic 80 by 0 offered 200 by 50 gives 80 by 50.
    declarative::Size measure(declarative::ProposedSize proposal) override {
        const ui::Size intrinsic = placement_->view->intrinsicContentSize();
        auto side = [](double own, std::optional<double> offered) {
            if (own > 0) return own;
            return offered ? *offered : 0.0;
        };
        return {side(intrinsic.width, proposal.width), side(intrinsic.height, proposal.height)};
    }

  private:
    std::shared_ptr<RepresentablePlacement> placement_;
};

} // namespace

void mount(RepresentablePlacement& placement, std::shared_ptr<ui::View> view) {
    if (!placement.window) {
        placement.window = std::make_shared<ui::Window>(ui::Rect{0, 0, 0, 0});
        placement.window->setBackgroundColor(graphics::Color{0, 0, 0, 0});
    }
    placement.view = std::move(view);
    placement.window->addSubview(placement.view);
}

// Call after mount(), which creates the window.
void applyEnvironment(RepresentablePlacement& placement, const declarative::Environment& environment) {
    placement.window->setOverrideUserInterfaceStyle(environment.colorScheme == declarative::ColorScheme::dark
                                                        ? ui::UserInterfaceStyle::dark
                                                        : ui::UserInterfaceStyle::light);
}

declarative::AnyView hostedView(const std::shared_ptr<RepresentablePlacement>& placement) {
    // Weak, so the gesture does not keep the placement alive.
    std::weak_ptr<RepresentablePlacement> weak = placement;
    // A finger's way through the tree, handed to the window as a touch of its own.
    auto forward = [weak](const declarative::DragGestureValue& value, bool ending) {
        auto p = weak.lock();
        if (!p || !p->window) return;
        // The first value opens the touch where the finger went down, so a tap that only ends
        // still sends began before ended. The flag lives in the placement, so a rebuild during a
        // drag does not send began twice.
        if (!p->touching) {
            p->touching = true;
            p->window->sendTouch(ui::TouchPhase::began, value.startLocation);
        }
        if (ending) {
            p->touching = false;
            p->window->sendTouch(ui::TouchPhase::ended, value.location);
        } else {
            p->window->sendTouch(ui::TouchPhase::moved, value.location);
        }
    };
    declarative::DragGesture drag(0);
    drag.onChanged([forward](const declarative::DragGestureValue& v) { forward(v, false); });
    drag.onEnded([forward](const declarative::DragGestureValue& v) { forward(v, true); });
    return declarative::AnyView::make([placement](const declarative::BuildContext&) {
               auto element = std::make_shared<HostedUIViewElement>(placement);
               // The element owns the placement, so the way back is a weak pointer; an owning one
               // would form a cycle.
               placement->element = element;
               return element;
           })
        .gesture(drag);
}

std::shared_ptr<RepresentablePlacement> placementOf(const declarative::Element& element) {
    const auto* hosted = dynamic_cast<const HostedUIViewElement*>(&element);
    return hosted ? hosted->placement() : nullptr;
}

} // namespace representable_detail

std::optional<ui::PointerStyle> pointerStyleAt(declarative::ViewHost& host, declarative::Point location) {
    auto hits = host.elementsAt(location);
    // Walks the hits backwards to ask the topmost view first; one that gives no style leaves the
    // answer to the next below.
    for (auto hit = hits.rbegin(); hit != hits.rend(); ++hit)
        if (auto placement = representable_detail::placementOf(*hit->element); placement && placement->window)
            if (auto style = placement->window->pointerStyleAt(hit->location)) return style;
    return std::nullopt;
}
