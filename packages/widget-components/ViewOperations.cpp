/*
 * Implements view modifiers as free functions that take a view and return a new one. Those that
 * depend on state, environment or a condition wrap the view in a small component whose body
 * decides at build time; the others chain modifiers directly. Sizes found during layout return to
 * state through the main run loop, not within the layout pass.
 */
#include "packages/widget-components/ViewOperations.hpp"

#include <memory>
#include <optional>
#include <tuple>

#include "packages/widget-components/ConditionalContent.hpp"
#include "packages/widget-components/RedactingView.hpp"
#include "packages/widget-components/RotatedModifier.hpp"
#include "platform/declarative/AnimatedValue.hpp"
#include "platform/declarative/GeometryReader.hpp"
#include "platform/declarative/Shape.hpp"
#include "platform/declarative/Stack.hpp"
#include "platform/foundation/RunLoop.hpp"

using declarative::AnyView;

namespace {

// The hover highlight: the colour fades in while the pointer is over the content and out once it
// leaves, behind the content clipped to a 10-point continuous rounded rectangle (hovered or not).
class BackgroundOnHover {
  public:
    BackgroundOnHover(AnyView content, graphics::Color bgColor)
        : content_(std::move(content)), bgColor_(bgColor) {}
    auto stateFields() { return std::tie(isHovered_); }
    AnyView body(const declarative::Environment&) const {
        auto hovered = isHovered_;
        // The animated value, between 0 and 1, serves directly as the colour's opacity.
        return content_.background(declarative::ColorView(bgColor_).opacity(isHovered_.get().presented()))
            .clipShape(declarative::Shape::roundedRectangle(10, declarative::RoundedCornerStyle::continuous))
            .onHover([hovered](bool inside) {
                // The animation is started on a local copy, so it has to be written back to the
                // state.
                auto shown = hovered.get();
                shown.animate(inside ? 1 : 0, declarative::Animation::standard());
                hovered.set(shown);
            });
    }

  private:
    AnyView content_;
    graphics::Color bgColor_;
    declarative::State<declarative::AnimatedValue> isHovered_{declarative::AnimatedValue(0)};
};

} // namespace

AnyView onCondition(const AnyView& view, bool condition, ViewTransform content) {
    // Both branches are closures, so the transform is not run here but when its branch is built.
    return ConditionalContent{condition, [view, content] { return content(view); }, [view] { return view; }};
}

AnyView whenRedacted(const AnyView& view, ViewTransform apply) {
    return RedactingView{view, std::move(apply)};
}

AnyView isHidden(const AnyView& view, bool hidden, bool remove) {
    // `remove` matters only when `hidden` is set: it chooses an empty view over the view's own
    // hidden form.
    if (!hidden) return view;
    if (remove) return AnyView();
    return view.hidden();
}

AnyView captureSize(const AnyView& view, declarative::Binding<declarative::Size> size) {
    // The last size published, so a layout that measures the same size queues nothing.
    auto published = std::make_shared<std::optional<declarative::Size>>();
    // An overlay is offered the size of the view it covers, so the reader measures the view
    // without changing its layout.
    return view.overlay(
        declarative::GeometryReader([size, published](const declarative::GeometryProxy& proxy) {
            // Starts out empty, so the first layout publishes even a zero size.
            if (*published != proxy.size) {
                *published = proxy.size;
                declarative::Size measured = proxy.size;
                // Posted because setting state in the middle of a layout would change the tree
                // being laid out.
                foundation::RunLoop::main().post([size, measured] { size.set(measured); });
            }
            return AnyView(declarative::ColorView(graphics::Color::black(0)));
        }));
}

AnyView ratio(const AnyView& view, double ratio) {
    // The outer ratio fixes the box and the view fills it in its own proportions: with ratio 1, an
    // offer of 200 by 100 gives a 100 by 100 box. Content that overflows is not clipped here.
    return declarative::GeometryReader([view](const declarative::GeometryProxy& proxy) {
               return view.aspectRatio(std::nullopt, declarative::ContentMode::fill)
                   .frame(proxy.size.width, proxy.size.height);
           })
        .aspectRatio(ratio, declarative::ContentMode::fit);
}

AnyView rotated(const AnyView& view, declarative::Angle angle) {
    return RotatedModifier(view, angle);
}

AnyView reverseMask(const AnyView& view, declarative::Alignment alignment, const AnyView& cutOut) {
    // The black rectangle lets the whole view through, and destinationOut erases the mask by the
    // cut-out's alpha: an opaque part hides the view, alpha 0.3 leaves 0.7 of it.
    return view.mask(declarative::Shape::rectangle()
                         .fill(graphics::Color::black())
                         .overlay(cutOut.blendMode(graphics::BlendMode::destinationOut), alignment));
}

AnyView iPadHoverChange(const AnyView& view, graphics::Color color) {
    return BackgroundOnHover(view, color);
}

AnyView ktApplyStack(const AnyView& view, declarative::Axis axis, declarative::HorizontalAlignment horizontal,
                     declarative::VerticalAlignment vertical, double spacing) {
    // A row uses only the vertical alignment and a column only the horizontal one. The ids differ,
    // so a change of axis gives the stack a new identity.
    if (axis == declarative::Axis::horizontal) return declarative::HStack(vertical, spacing, {view}).id("h");
    return declarative::VStack(horizontal, spacing, {view}).id("v");
}

// Of the four platform functions, this one alone runs its transform; the others return the view as
// it is.
AnyView iOS(const AnyView& view, const ViewTransform& transform) {
    return transform(view);
}

AnyView watchOS(const AnyView& view, const ViewTransform&) {
    return view;
}

AnyView tvOS(const AnyView& view, const ViewTransform&) {
    return view;
}

AnyView macOS(const AnyView& view, const ViewTransform&) {
    return view;
}
