/*
 * Gives views their modifiers by wrapping: a modifier captures the view in a build function, and
 * make() puts that function in the node of a new view. Nothing is built until build() runs with a
 * context. Then the outermost function runs first, and adjusts the context, registers actions with
 * the graph or wraps the element its content returns. Environment changes thus flow inwards, while
 * elements come back outwards.
 */
#include "platform/declarative/AnyView.hpp"

namespace declarative {
namespace {

class FunctionNode : public Node {
  public:
    explicit FunctionNode(AnyView::BuildFunction build) : build_(std::move(build)) {}
    std::shared_ptr<Element> build(const BuildContext& context) const override {
        auto element = build_(context);
        // An identity set by the build function wins, such as the one withGesture gives; otherwise
        // the element takes the context's. The result is dereferenced at once, so a build function
        // must not return null.
        if (element->identity().empty()) element->setIdentity(context.identity);
        return element;
    }

  private:
    AnyView::BuildFunction build_;
};

class EmptyElement : public Element {
  protected:
    Size measure(ProposedSize) override { return {}; }
};

class ZIndexElement : public WrapperElement {
  public:
    ZIndexElement(std::shared_ptr<Element> child, double z) : WrapperElement(std::move(child)), z_(z) {}
    double zIndex() const override { return z_; }

  private:
    double z_;
};

class GestureElement : public WrapperElement {
  public:
    GestureElement(std::shared_ptr<Element> child, GestureHandlers handlers)
        : WrapperElement(std::move(child)), handlers_(std::move(handlers)) {}
    // Points into this element, so it is valid only while the element lives.
    const GestureHandlers* gestures() const override { return &handlers_; }

  private:
    GestureHandlers handlers_;
};

class IdentifiedElement : public WrapperElement {
  public:
    IdentifiedElement(std::shared_ptr<Element> child, std::string identifier)
        : WrapperElement(std::move(child)), identifier_(std::move(identifier)) {}
    const std::string* accessibilityIdentifier() const override { return &identifier_; }

  private:
    std::string identifier_;
};

AnyView withEnvironment(const AnyView& content, std::function<void(Environment&)> change) {
    return AnyView::make([content, change](const BuildContext& context) {
        // The change goes into a derived context handed to the content alone. The innermost
        // modifier runs last, so its setting wins over one further out: a view made red, then
        // wrapped in blue, stays red.
        BuildContext inner = context.modified("env");
        change(inner.environment);
        return content.build(inner);
    });
}

AnyView withGesture(const AnyView& content, Gesture gesture, bool simultaneous) {
    return AnyView::make([content, gesture, simultaneous](const BuildContext& context) {
        GestureHandlers handlers;
        (simultaneous ? handlers.simultaneous : handlers.exclusive).push_back(gesture);
        auto element = std::make_shared<GestureElement>(content.build(context.modified("gesture")), handlers);
        // With the context identity "a" this element becomes "a.gesture"; being non-empty, that is
        // left alone by FunctionNode::build.
        element->setIdentity(context.identity + ".gesture");
        return element;
    });
}

} // namespace

AnyView::AnyView() : AnyView(make([](const BuildContext&) { return std::make_shared<EmptyElement>(); })) {}

AnyView AnyView::make(BuildFunction build) {
    return AnyView(std::make_shared<FunctionNode>(std::move(build)));
}

AnyView AnyView::zIndex(double value) const {
    // Copied, since the build function is stored in the node and may run after this view is gone.
    AnyView content = *this;
    return make([content, value](const BuildContext& context) {
        return std::make_shared<ZIndexElement>(content.build(context), value);
    });
}

AnyView AnyView::foregroundColor(graphics::Color color) const {
    return withEnvironment(*this, [color](Environment& e) { e.foregroundColor = color; });
}

AnyView AnyView::font(Font font) const {
    return withEnvironment(*this, [font](Environment& e) { e.font = font; });
}

AnyView AnyView::imageScale(ImageScale scale) const {
    return withEnvironment(*this, [scale](Environment& e) { e.imageScale = scale; });
}

AnyView AnyView::colorScheme(ColorScheme scheme) const {
    return withEnvironment(*this, [scheme](Environment& e) { e.colorScheme = scheme; });
}

AnyView AnyView::onAppear(std::function<void()> action) const {
    AnyView content = *this;
    return make([content, action](const BuildContext& context) {
        // Registered at every build, ahead of anything the content registers; the suffix keeps
        // this key apart from onDisappear's at the same identity. The slot left empty is the one
        // onDisappear fills.
        context.graph->registerAppearance(context.identity + ".appear", action, {});
        return content.build(context.modified("appear"));
    });
}

AnyView AnyView::onDisappear(std::function<void()> action) const {
    AnyView content = *this;
    return make([content, action](const BuildContext& context) {
        context.graph->registerAppearance(context.identity + ".disappear", {}, action);
        return content.build(context.modified("disappear"));
    });
}

AnyView AnyView::gesture(Gesture gesture) const {
    return withGesture(*this, std::move(gesture), false);
}

AnyView AnyView::simultaneousGesture(Gesture gesture) const {
    return withGesture(*this, std::move(gesture), true);
}

AnyView AnyView::onHover(std::function<void(bool)> action) const {
    return withGesture(*this, HoverGesture(std::move(action)), true);
}

AnyView AnyView::id(std::string identity) const {
    AnyView content = *this;
    AnyView out = make([content, identity](const BuildContext& context) {
        return content.build(context.modified("id=" + identity));
    });
    // Moved only now, after the lambda took its copy. The returned view carries it; a modifier
    // applied after id() makes a fresh view, whose explicitIdentity() is empty.
    out.explicitIdentity_ = std::move(identity);
    return out;
}

AnyView AnyView::accessibilityIdentifier(std::string identifier) const {
    AnyView content = *this;
    return make([content, identifier](const BuildContext& context) {
        return std::make_shared<IdentifiedElement>(content.build(context), identifier);
    });
}

} // namespace declarative
