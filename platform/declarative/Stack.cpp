/*
 * Lays out children in rows, columns and layers. Building a stack view first builds its children,
 * telling each the axis of the stack around it, and then wraps them in an element that measures
 * and places them. Rows and columns share one element, written in terms of along and across the
 * axis, whose measuring and placing both rest on the same distribution of lengths. Spacers take
 * part in it by a rule of their own: they are served last, but their least lengths are set aside
 * from the start.
 */
#include "platform/declarative/Stack.hpp"

#include <algorithm>
#include <numeric>
#include <string>

namespace declarative {
namespace {

// Returns a reference so that callers can add to or assign the chosen side as well as read it.
double& along(Size& s, Axis axis) {
    return axis == Axis::horizontal ? s.width : s.height;
}
double& across(Size& s, Axis axis) {
    return axis == Axis::horizontal ? s.height : s.width;
}
ProposedSize proposal(Axis axis, std::optional<double> alongLength, std::optional<double> acrossLength) {
    return axis == Axis::horizontal ? ProposedSize{alongLength, acrossLength}
                                    : ProposedSize{acrossLength, alongLength};
}

class LinearStackElement : public Element {
  public:
    LinearStackElement(Axis axis, double alignment, double spacing,
                       std::vector<std::shared_ptr<Element>> children)
        : axis_(axis), alignment_(alignment), spacing_(spacing), children_(std::move(children)) {}

    // Distributes again for the size actually given, which may differ from the one proposed while
    // measuring. Child frames count from the stack's own corner, so the position starts at 0 and
    // not at the frame's origin.
    void place(const Rect& frame) override {
        Element::place(frame);
        Size own = frame.size;
        auto sizes = distribute(own);
        double position = 0;
        for (std::size_t i = 0; i < children_.size(); ++i) {
            Size s = sizes[i];
            double slack = across(own, axis_) - across(s, axis_);
            // The alignment is a fraction of the free space across: with 0.5, a slack of 40 moves
            // the child in by 20. A child larger than the stack has negative slack and then sticks
            // out equally on both sides.
            double a = position, c = slack * alignment_;
            children_[i]->place(axis_ == Axis::horizontal ? Rect{a, c, s.width, s.height}
                                                          : Rect{c, a, s.width, s.height});
            position += along(s, axis_) + spacing_;
        }
    }
    void draw(cairo_t* cr) const override {
        for (const auto& c : children_)
            drawChild(cr, *c);
    }
    void forEachChild(const std::function<void(Element&)>& body) override {
        for (const auto& c : children_)
            body(*c);
    }

  protected:
    Size measure(ProposedSize p) override {
        Size out;
        // Without this return, size() - 1 below would wrap around to a huge unsigned number.
        if (children_.empty()) return out;
        for (Size s : distribute(p)) {
            along(out, axis_) += along(s, axis_);
            across(out, axis_) = std::max(across(out, axis_), across(s, axis_));
        }
        along(out, axis_) += spacing_ * static_cast<double>(children_.size() - 1);
        return out;
    }

  private:
    // Returns one size per child, in child order even though lengths are handed out in another.
    // For 300 along with spacing 8, a fixed 50, a shape and a spacer of least length 8: 284 remain
    // after spacing and 8 are reserved. The fixed child is offered 276 / 2 = 138 and takes 50, the
    // shape is offered and takes 234 - 8 = 226, and the spacer gets the last 8.
    std::vector<Size> distribute(ProposedSize p) {
        std::size_t n = children_.size();
        std::vector<Size> sizes(n);
        auto offeredAlong = p.along(axis_);
        auto offeredAcross = p.along(axis_ == Axis::horizontal ? Axis::vertical : Axis::horizontal);
        // With no length to share out, each child is asked for the size it takes unprompted, and
        // order plays no part.
        if (!offeredAlong) {
            for (std::size_t i = 0; i < n; ++i)
                sizes[i] = children_[i]->size(proposal(axis_, std::nullopt, offeredAcross));
            return sizes;
        }
        // Spacers give way: the other children share what is left after the spacers' least
        // lengths, the least flexible first; the spacers then share the rest.
        std::vector<double> flexibility(n), least(n);
        for (std::size_t i = 0; i < n; ++i) {
            // Probing with zero and with infinity gives the least and greatest length; their
            // difference is 0 for a fixed child and infinite for one that takes whatever it is
            // offered.
            Size lo = children_[i]->size(proposal(axis_, 0.0, offeredAcross));
            Size hi = children_[i]->size(proposal(axis_, INFINITY, offeredAcross));
            least[i] = along(lo, axis_);
            flexibility[i] = along(hi, axis_) - least[i];
        }
        std::vector<std::size_t> order(n);
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(), [&](auto a, auto b) {
            bool sa = children_[a]->isSpacer(), sb = children_[b]->isSpacer();
            // Puts spacers after all other children; within each group the less flexible come
            // first, and the stable sort keeps ties in child order.
            return sa != sb ? sb : flexibility[a] < flexibility[b];
        });
        double remaining = *offeredAlong - spacing_ * static_cast<double>(n - 1);
        double reserved = 0;
        std::size_t others = 0;
        for (std::size_t i = 0; i < n; ++i) {
            if (children_[i]->isSpacer())
                reserved += least[i];
            else
                ++others;
        }
        std::size_t left = n;
        for (auto i : order) {
            bool spacer = children_[i]->isSpacer();
            // True at the first spacer, when only spacers are left: the reserve is now theirs to
            // share, so it must no longer be held back.
            if (spacer && left == n - others) reserved = 0;
            // For a child that is no spacer, n - others takes the waiting spacers out of the
            // count, so the share is split only among its own kind.
            std::size_t sharing = spacer ? left : left - (n - others);
            // Children that overflow the stack can drive the remainder below zero; later ones are
            // then offered 0, not a negative length.
            double share = std::max(0.0, (remaining - reserved) / static_cast<double>(sharing));
            sizes[i] = children_[i]->size(proposal(axis_, share, offeredAcross));
            // Subtracts what the child took, not what it was offered, so any unused part passes on
            // to the children after it.
            remaining -= along(sizes[i], axis_);
            --left;
        }
        return sizes;
    }

    Axis axis_;
    double alignment_;
    double spacing_;
    std::vector<std::shared_ptr<Element>> children_;
};

class ZStackElement : public Element {
  public:
    ZStackElement(Alignment alignment, std::vector<std::shared_ptr<Element>> children)
        : alignment_(alignment), children_(std::move(children)) {
        // Later children are drawn on top, so ascending z-index puts the highest in front, and
        // stability keeps equal ones in the order given. The sort happens once, here, and the
        // other methods rely on it.
        std::stable_sort(children_.begin(), children_.end(),
                         [](const auto& a, const auto& b) { return a->zIndex() < b->zIndex(); });
    }
    void place(const Rect& frame) override {
        Element::place(frame);
        for (const auto& c : children_) {
            // Each child is offered the whole frame and then aligned by the size it chose,
            // independently of its siblings.
            Size s = c->size(frame.size);
            c->place(Rect{alignment_.place(s, Rect{0, 0, frame.size.width, frame.size.height}), s});
        }
    }
    void draw(cairo_t* cr) const override {
        for (const auto& c : children_)
            drawChild(cr, *c);
    }
    void forEachChild(const std::function<void(Element&)>& body) override {
        for (const auto& c : children_)
            body(*c);
    }

  protected:
    Size measure(ProposedSize p) override {
        Size out;
        for (const auto& c : children_) {
            Size s = c->size(p);
            out.width = std::max(out.width, s.width);
            out.height = std::max(out.height, s.height);
        }
        return out;
    }

  private:
    Alignment alignment_;
    std::vector<std::shared_ptr<Element>> children_;
};

class SpacerElement : public Element {
  public:
    SpacerElement(std::optional<Axis> axis, double minLength) : axis_(axis), minLength_(minLength) {}
    bool isSpacer() const override { return true; }

  protected:
    // A spacer outside a row or column spreads both ways, counting a missing proposal as 0. Inside
    // one it grows only along the axis and stays 0 across, so it never thickens the stack. With a
    // least length of 8, a proposal of 0 gives 8 and one of 100 gives 100.
    Size measure(ProposedSize p) override {
        if (!axis_)
            return {std::max(minLength_, p.width.value_or(0)), std::max(minLength_, p.height.value_or(0))};
        Size s;
        along(s, *axis_) = std::max(minLength_, p.along(*axis_).value_or(minLength_));
        return s;
    }

  private:
    std::optional<Axis> axis_;
    double minLength_;
};

std::vector<std::shared_ptr<Element>> buildChildren(const std::vector<AnyView>& children,
                                                    const BuildContext& context, std::optional<Axis> axis) {
    std::vector<std::shared_ptr<Element>> out;
    out.reserve(children.size());
    for (std::size_t i = 0; i < children.size(); ++i) {
        // A child without an identity of its own is known by its position, so inserting one before
        // it changes its identity.
        BuildContext c = context.child(children[i].explicitIdentity().value_or(std::to_string(i)));
        // Assigned even when empty, so a spacer directly in a ZStack does not pick up the axis of
        // a row further out.
        c.stackAxis = axis;
        out.push_back(children[i].build(c));
    }
    return out;
}

// The offset within a length of 1 serves as the fraction that placing multiplies by the slack.
double fraction(HorizontalAlignment a) {
    return alignmentOffset(a, 1);
}
double fraction(VerticalAlignment a) {
    return alignmentOffset(a, 1);
}

} // namespace

VStack::VStack(HorizontalAlignment alignment, std::optional<double> spacing, std::vector<AnyView> children)
    : AnyView(AnyView::make([=](const BuildContext& context) {
          return std::make_shared<LinearStackElement>(Axis::vertical, fraction(alignment),
                                                      spacing.value_or(defaultSpacing),
                                                      buildChildren(children, context, Axis::vertical));
      })) {}

HStack::HStack(VerticalAlignment alignment, std::optional<double> spacing, std::vector<AnyView> children)
    : AnyView(AnyView::make([=](const BuildContext& context) {
          return std::make_shared<LinearStackElement>(Axis::horizontal, fraction(alignment),
                                                      spacing.value_or(defaultSpacing),
                                                      buildChildren(children, context, Axis::horizontal));
      })) {}

ZStack::ZStack(Alignment alignment, std::vector<AnyView> children)
    : AnyView(AnyView::make([=](const BuildContext& context) {
          return std::make_shared<ZStackElement>(alignment, buildChildren(children, context, std::nullopt));
      })) {}

Spacer::Spacer(std::optional<double> minLength)
    : AnyView(AnyView::make([minLength](const BuildContext& context) {
          // The axis comes from the surrounding stack at build time, so the same spacer view can
          // serve in a row or a column.
          return std::make_shared<SpacerElement>(context.stackAxis, minLength.value_or(defaultSpacing));
      })) {}

} // namespace declarative
