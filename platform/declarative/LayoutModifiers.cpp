// Frames, padding, backgrounds and overlays.
#include <algorithm>

#include "platform/declarative/AnyView.hpp"

namespace declarative {
namespace {

// The upper bound goes first, so the lower one wins when they cross: 5 between 10 and 8 gives 10.
double clampTo(double v, std::optional<double> lo, std::optional<double> hi) {
    if (hi) v = std::min(v, *hi);
    if (lo) v = std::max(v, *lo);
    return v;
}

// A frame with a fixed width, height or both; a side left open follows the child.
class FrameElement : public WrapperElement {
  public:
    FrameElement(std::shared_ptr<Element> child, std::optional<double> w, std::optional<double> h,
                 Alignment a)
        : WrapperElement(std::move(child)), width_(w), height_(h), alignment_(a) {}
    void place(const Rect& frame) override {
        Element::place(frame);
        Size own = frame.size;
        // The child is asked again with the fixed sides, and with the frame's own side where none
        // is fixed. It keeps the size it answers, which may be smaller or larger than the frame.
        Size c = child().size({width_.value_or(own.width), height_.value_or(own.height)});
        // The child's position is relative to this frame, so the area starts at 0, 0 and not at
        // the frame's origin.
        child().place(Rect{alignment_.place(c, Rect{0, 0, own.width, own.height}), c});
    }

  protected:
    Size measure(ProposedSize p) override {
        // With both sides fixed the answer does not depend on the child, so it is not measured.
        if (width_ && height_) return {*width_, *height_};
        Size c = child().size({width_ ? width_ : p.width, height_ ? height_ : p.height});
        return {width_.value_or(c.width), height_.value_or(c.height)};
    }

  private:
    std::optional<double> width_, height_;
    Alignment alignment_;
};

// A frame whose sides may move between bounds. The child is offered the proposal clamped to them,
// and the frame's own side is then worked out from the child's answer.
class FlexibleFrameElement : public WrapperElement {
  public:
    FlexibleFrameElement(std::shared_ptr<Element> child, FlexibleFrame bounds)
        : WrapperElement(std::move(child)), b_(bounds) {}
    void place(const Rect& frame) override {
        Element::place(frame);
        // The offer is now the final frame, clamped the same way as in measuring.
        Size c = child().size(childProposal(frame.size));
        child().place(Rect{b_.alignment.place(c, Rect{0, 0, frame.size.width, frame.size.height}), c});
    }

  protected:
    Size measure(ProposedSize p) override {
        Size c = child().size(childProposal(p));
        return {side(c.width, p.width, b_.minWidth, b_.maxWidth),
                side(c.height, p.height, b_.minHeight, b_.maxHeight)};
    }

  private:
    ProposedSize childProposal(ProposedSize p) const {
        ProposedSize out;
        // A side without a proposal stays open for the child, even if it has bounds; side applies
        // them to the result.
        if (p.width) out.width = clampTo(*p.width, b_.minWidth, b_.maxWidth);
        if (p.height) out.height = clampTo(*p.height, b_.minHeight, b_.maxHeight);
        return out;
    }
    // The frame's side: the content's, pulled towards the proposal as far as each bound allows.
    static double side(double content, std::optional<double> proposed, std::optional<double> lo,
                       std::optional<double> hi) {
        // Without a proposal the content stands in for it, so only the bounds act. For content 50
        // and an offer of 200, a minimum of 100 alone gives 100, a maximum of 120 alone gives 120,
        // and an infinite maximum fills the 200.
        double offered = proposed.value_or(content), out = content;
        if (lo) out = std::max(*lo, std::min(out, offered));
        if (hi) out = std::min(*hi, std::max(out, offered));
        return out;
    }
    FlexibleFrame b_;
};

// Measures the child in the space left inside the insets and adds them back to its answer, so
// measure and place must both go through inner.
class PaddingElement : public WrapperElement {
  public:
    PaddingElement(std::shared_ptr<Element> child, graphics::EdgeInsets insets)
        : WrapperElement(std::move(child)), insets_(insets) {}
    void place(const Rect& frame) override {
        Element::place(frame);
        Size c = child().size(inner(frame.size));
        child().place(Rect{insets_.left, insets_.top, c.width, c.height});
    }

  protected:
    Size measure(ProposedSize p) override {
        Size c = child().size(inner(p));
        return {c.width + insets_.left + insets_.right, c.height + insets_.top + insets_.bottom};
    }

  private:
    ProposedSize inner(ProposedSize p) const {
        ProposedSize out;
        // Insets wider than the offer leave 0, not a negative side: 10 offered with 8 left and
        // right would be -6. The padded view then measures at least 16 wide if the child answers
        // 0.
        if (p.width) out.width = std::max(0.0, *p.width - insets_.left - insets_.right);
        if (p.height) out.height = std::max(0.0, *p.height - insets_.top - insets_.bottom);
        return out;
    }
    graphics::EdgeInsets insets_;
};

// Centres the child on a point of its own frame. It takes up the whole space offered, so the point
// is counted from the corner of that space.
class PositionElement : public WrapperElement {
  public:
    PositionElement(std::shared_ptr<Element> child, Point at) : WrapperElement(std::move(child)), at_(at) {}
    void place(const Rect& frame) override {
        Element::place(frame);
        Size c = child().size(frame.size);
        // A 20 by 10 child at 50, 50 gets its corner at 40, 45.
        child().place(Rect{at_.x - c.width / 2, at_.y - c.height / 2, c.width, c.height});
    }

  protected:
    Size measure(ProposedSize p) override {
        Size c = child().size(p);
        // Only a side with no proposal takes the child's size.
        return {p.width.value_or(c.width), p.height.value_or(c.height)};
    }

  private:
    Point at_;
};

// A secondary view laid out in the content's bounds, behind it or in front of it.
class LayeredElement : public WrapperElement {
  public:
    LayeredElement(std::shared_ptr<Element> child, std::shared_ptr<Element> layer, Alignment a, bool inFront)
        : WrapperElement(std::move(child)), layer_(std::move(layer)), alignment_(a), inFront_(inFront) {}
    void place(const Rect& frame) override {
        WrapperElement::place(frame);
        // The layer is offered the frame the content has already settled, so it adapts to the
        // content and not the other way round.
        Size s = layer_->size(frame.size);
        layer_->place(Rect{alignment_.place(s, Rect{0, 0, frame.size.width, frame.size.height}), s});
    }
    // Content and layer are two drawings, so the pair does not count as one shape even if each
    // part does.
    bool drawsOneShape() const override { return false; }
    void draw(cairo_t* cr) const override {
        if (!inFront_) drawChild(cr, *layer_);
        drawChild(cr, child());
        if (inFront_) drawChild(cr, *layer_);
    }
    void forEachChild(const std::function<void(Element&)>& body) override {
        // The content is visited first whichever of the two is in front, unlike the drawing order.
        body(child());
        body(*layer_);
    }

  private:
    std::shared_ptr<Element> layer_;
    Alignment alignment_;
    bool inFront_;
};

AnyView layered(const AnyView& content, const AnyView& layer, Alignment alignment, bool inFront) {
    return AnyView::make([content, layer, alignment, inFront](const BuildContext& context) {
        // C++ leaves the order of these two builds open, so neither may count on the other having
        // run. Their different names keep the two contexts apart.
        return std::make_shared<LayeredElement>(
            content.build(context.modified("content")),
            layer.build(context.modified(inFront ? "overlay" : "background")), alignment, inFront);
    });
}

} // namespace

AnyView AnyView::frame(std::optional<double> width, std::optional<double> height, Alignment alignment) const {
    // The closure runs after this call has returned, so it holds a copy of the view and not a
    // pointer to it.
    AnyView content = *this;
    return make([content, width, height, alignment](const BuildContext& context) {
        return std::make_shared<FrameElement>(content.build(context.modified("frame")), width, height,
                                              alignment);
    });
}

AnyView AnyView::frame(const FlexibleFrame& bounds) const {
    AnyView content = *this;
    return make([content, bounds](const BuildContext& context) {
        return std::make_shared<FlexibleFrameElement>(content.build(context.modified("frame")), bounds);
    });
}

AnyView AnyView::position(double x, double y) const {
    AnyView content = *this;
    return make([content, x, y](const BuildContext& context) {
        return std::make_shared<PositionElement>(content.build(context.modified("position")), Point{x, y});
    });
}

AnyView AnyView::padding(Edge edges, double length) const {
    // An edge that is not in the set gets 0: top and leading with length 8 give insets of 8, 8, 0,
    // 0. Leading is passed on as left and trailing as right.
    auto side = [&](Edge e) { return contains(edges, e) ? length : 0.0; };
    return padding(
        graphics::EdgeInsets{side(Edge::top), side(Edge::leading), side(Edge::bottom), side(Edge::trailing)});
}

AnyView AnyView::padding(graphics::EdgeInsets insets) const {
    AnyView content = *this;
    return make([content, insets](const BuildContext& context) {
        return std::make_shared<PaddingElement>(content.build(context.modified("padding")), insets);
    });
}

AnyView AnyView::background(AnyView view, Alignment alignment) const {
    return layered(*this, view, alignment, false);
}

AnyView AnyView::overlay(AnyView view, Alignment alignment) const {
    return layered(*this, view, alignment, true);
}

} // namespace declarative
