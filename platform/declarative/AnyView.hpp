#pragma once
// A view value of any kind, and the modifiers every view has. Views are values: a primitive view
// (text, shape, stack...) holds a node that builds its element; a composite view is any type with
// `AnyView body(const Environment&) const`, built anew from its body at each build, its states
// (listed by `auto stateFields() { return std::tie(a, b); }`) kept by the host at its place.
#include <concepts>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <typeinfo>

#include "platform/declarative/Alignment.hpp"
#include "platform/declarative/BuildContext.hpp"
#include "platform/declarative/Environment.hpp"
#include "platform/declarative/Gesture.hpp"
#include "platform/declarative/ViewGraph.hpp"
#include "platform/graphics/GraphicsContext.hpp"

namespace declarative {

class AnyView;
class Shape;

// How content is scaled into a box of another aspect ratio.
enum class ContentMode { fit, fill };

// Builds a view's element.
class Node {
  public:
    virtual ~Node() = default;
    virtual std::shared_ptr<Element> build(const BuildContext& context) const = 0;
};

template <class V>
concept CompositeView = requires(const V& v, const Environment& e) {
    { v.body(e) } -> std::same_as<AnyView>;
};
template <class V>
concept HasStateFields = requires(V& v) {
    v.stateFields();
};

inline constexpr double infinity = std::numeric_limits<double>::infinity();

// The edges padding applies to (a bit set: Edge::leading | Edge::top).
enum class Edge : unsigned {
    top = 1,
    leading = 2,
    bottom = 4,
    trailing = 8,
    horizontal = 10,
    vertical = 5,
    all = 15
};
constexpr Edge operator|(Edge a, Edge b) {
    return static_cast<Edge>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr bool contains(Edge set, Edge edge) {
    return (static_cast<unsigned>(set) & static_cast<unsigned>(edge)) != 0;
}

struct Angle {
    double radians = 0;
    static Angle degrees(double d) { return Angle{d * M_PI / 180}; }
};

// A frame between bounds: each missing bound leaves that side to the content.
struct FlexibleFrame {
    std::optional<double> minWidth = std::nullopt;
    std::optional<double> maxWidth = std::nullopt;
    std::optional<double> minHeight = std::nullopt;
    std::optional<double> maxHeight = std::nullopt;
    Alignment alignment = Alignment::center();
};

class AnyView {
  public:
    // Draws nothing and takes no space.
    AnyView();
    explicit AnyView(std::shared_ptr<const Node> node) : node_(std::move(node)) {}
    template <CompositeView V> AnyView(V view);
    // A view whose element `build` makes (primitives and modifiers are made so).
    using BuildFunction = std::function<std::shared_ptr<Element>(const BuildContext&)>;
    static AnyView make(BuildFunction build);

    std::shared_ptr<Element> build(const BuildContext& context) const { return node_->build(context); }

    // Layout.
    AnyView frame(std::optional<double> width, std::optional<double> height,
                  Alignment alignment = Alignment::center()) const;
    AnyView frame(const FlexibleFrame& bounds) const;
    AnyView padding(double length = 16) const { return padding(Edge::all, length); }
    AnyView padding(Edge edges, double length = 16) const;
    AnyView padding(graphics::EdgeInsets insets) const;
    AnyView background(AnyView view, Alignment alignment = Alignment::center()) const;
    AnyView overlay(AnyView view, Alignment alignment = Alignment::center()) const;
    AnyView zIndex(double value) const;
    // Offers no width (height) where fixed: the content takes its ideal size on that axis.
    AnyView fixedSize(bool horizontal = true, bool vertical = true) const;
    // A box of `ratio` (width / height; none: the content's ideal ratio) fitted into or filling
    // the space offered; the content is offered that box.
    AnyView aspectRatio(std::optional<double> ratio, ContentMode mode) const;
    // Takes all the space offered and puts the content's centre at (x, y) in it.
    AnyView position(double x, double y) const;

    // Drawing; none of these changes the layout.
    AnyView offset(double x, double y) const;
    AnyView scaleEffect(double x, double y, UnitPoint anchor = UnitPoint::center()) const;
    AnyView rotationEffect(Angle angle, UnitPoint anchor = UnitPoint::center()) const;
    // A turn about an axis through the anchor, seen straight on (what lies behind the plane is
    // projected flat), so half a turn about the vertical axis mirrors left and right.
    AnyView rotation3DEffect(Angle angle, double axisX, double axisY, double axisZ,
                             UnitPoint anchor = UnitPoint::center()) const;
    AnyView opacity(double value) const;
    AnyView blendMode(graphics::BlendMode mode) const;
    // Each colour channel moved from mid grey by the factor (1 leaves it, 0 turns it grey).
    AnyView contrast(double amount) const;
    AnyView shadow(graphics::Color color, double radius, double x = 0, double y = 0) const;
    AnyView clipShape(const Shape& shape) const;
    AnyView clipped() const;
    // Draws the content into an offscreen image first, then composites it as one.
    AnyView drawingGroup() const;
    // Draws nothing but keeps its place in the layout.
    AnyView hidden() const;
    // Shows the content only where `mask` (laid out in the content's bounds) is opaque.
    AnyView mask(AnyView mask, Alignment alignment = Alignment::center()) const;

    // Environment.
    AnyView foregroundColor(graphics::Color color) const;
    AnyView font(Font font) const;
    AnyView imageScale(ImageScale scale) const;
    AnyView colorScheme(ColorScheme scheme) const;
    AnyView lineLimit(std::optional<int> lines) const;
    AnyView minimumScaleFactor(double factor) const;
    AnyView redacted(RedactionReasons reasons) const;
    // Any change of the environment for everything inside.
    AnyView transformEnvironment(std::function<void(Environment&)> change) const;

    // Widgets. The link a tap on the widget opens (the host reads it from the laid-out tree).
    AnyView widgetURL(std::string url) const;
    // The widget's container background: drawn behind the content while the environment shows
    // the container background, left out otherwise (StandBy, the lock screen).
    AnyView containerBackground(AnyView background) const;
    // Content drawn in the accent colour in the accented rendering mode.
    AnyView widgetAccentable(bool accentable = true) const;

    // Interaction and identity.
    AnyView onAppear(std::function<void()> action) const;
    AnyView onDisappear(std::function<void()> action) const;
    AnyView gesture(Gesture gesture) const;
    AnyView simultaneousGesture(Gesture gesture) const;
    // The pointer coming over the view (true) and leaving it (false).
    AnyView onHover(std::function<void(bool)> action) const;
    // An explicit identity among its siblings (states follow it).
    AnyView id(std::string identity) const;
    AnyView accessibilityIdentifier(std::string identifier) const;

    // The identity given by id(), which stacks use in place of the child's position.
    const std::optional<std::string>& explicitIdentity() const { return explicitIdentity_; }

  private:
    std::shared_ptr<const Node> node_;
    std::optional<std::string> explicitIdentity_;
};

template <class V> class CompositeNode : public Node {
  public:
    explicit CompositeNode(V view) : view_(std::move(view)) {}
    std::shared_ptr<Element> build(const BuildContext& context) const override {
        V view = view_;
        const char* type = typeid(V).name();
        if constexpr (HasStateFields<V>)
            context.graph->keepState(context.identity + "#" + type, view.stateFields());
        return view.body(context.environment).build(context.modified(type));
    }

  private:
    V view_;
};

template <CompositeView V>
AnyView::AnyView(V view) : node_(std::make_shared<CompositeNode<V>>(std::move(view))) {}

} // namespace declarative
