#pragma once
// A view of the UI layer placed in a declarative tree (the platform's representable views). A
// representable value `R` names its view type `UIViewType` and answers
//   std::shared_ptr<UIViewType> makeUIView(RepresentableContext&) const;
//   void updateUIView(UIViewType&, RepresentableContext&) const;
// and may answer `std::shared_ptr<C> makeCoordinator() const`. `Representable<R>` makes the
// coordinator and the view once for its place in the tree and updates the view at every build.
// The view lives in a small window of its own the size the tree gives it, so constraints, layout
// and gesture recognisers work as on screen; it is drawn by the UI layer's renderer, and touches
// on it reach it through that window. Inside a `HostingView` that window is embedded in the
// hosting view's window: its menus open over that window, next to the view. A view with an
// intrinsic size keeps it; one without takes the space offered. Main thread only.
#include <concepts>
#include <memory>
#include <tuple>

#include "platform/declarative/AnyView.hpp"
#include "platform/declarative/State.hpp"
#include "platform/declarative/ViewHost.hpp"
#include "platform/ui/View.hpp"
#include "platform/ui/Window.hpp"

struct RepresentableContext {
    std::shared_ptr<void> coordinator;
    declarative::Environment environment;
    template <class C> C& coordinatorAs() const { return *static_cast<C*>(coordinator.get()); }
};

// What a place in the tree keeps between builds.
struct RepresentablePlacement {
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::View> view;
    std::shared_ptr<void> coordinator;
    bool touching = false;
    // The element that draws the view in the tree last built.
    std::weak_ptr<declarative::Element> element;
};

template <class R>
concept UIViewRepresentable = requires(const R& r, RepresentableContext& context,
                                       typename R::UIViewType& view) {
    { r.makeUIView(context) } -> std::convertible_to<std::shared_ptr<typename R::UIViewType>>;
    r.updateUIView(view, context);
};
template <class R>
concept HasCoordinator = requires(const R& r) {
    r.makeCoordinator();
};

namespace representable_detail {
// Puts the new view into the place's own window.
void mount(RepresentablePlacement& placement, std::shared_ptr<ui::View> view);
// The window's traits follow the tree's colour scheme.
void applyEnvironment(RepresentablePlacement& placement, const declarative::Environment& environment);
// The element that sizes, lays out and draws the view, and hands it its touches.
declarative::AnyView hostedView(const std::shared_ptr<RepresentablePlacement>& placement);
// The place whose view `element` draws, if it draws one.
std::shared_ptr<RepresentablePlacement> placementOf(const declarative::Element& element);
} // namespace representable_detail

// The pointer's shape over `location` of a tree (its host's coordinates): the one the topmost UI
// view placed there gives (a view's pointer interaction), none for the system pointer.
std::optional<ui::PointerStyle> pointerStyleAt(declarative::ViewHost& host, declarative::Point location);

template <UIViewRepresentable R> class Representable {
  public:
    explicit Representable(R value) : value_(std::move(value)) {}
    auto stateFields() { return std::tie(placement_); }

    declarative::AnyView body(const declarative::Environment& environment) const {
        const std::shared_ptr<RepresentablePlacement>& placement = placement_.get();
        RepresentableContext context{placement->coordinator, environment};
        if (!placement->view) {
            if constexpr (HasCoordinator<R>) {
                placement->coordinator = value_.makeCoordinator();
                context.coordinator = placement->coordinator;
            }
            representable_detail::mount(*placement, value_.makeUIView(context));
        }
        representable_detail::applyEnvironment(*placement, environment);
        value_.updateUIView(static_cast<typename R::UIViewType&>(*placement->view), context);
        return representable_detail::hostedView(placement);
    }

    // The view made for this value's place, once built (tests).
    const std::shared_ptr<RepresentablePlacement>& placement() const { return placement_.get(); }

  private:
    R value_;
    declarative::State<std::shared_ptr<RepresentablePlacement>> placement_{
        std::make_shared<RepresentablePlacement>()};
};
