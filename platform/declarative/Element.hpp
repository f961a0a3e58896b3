#pragma once
// The laid-out form of a view for one build: it answers the size it takes for a proposed size,
// is placed in its parent's coordinates, draws itself in its own coordinates (origin at the top
// left of its frame) and lists its children for hit testing and lookups.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/graphics/Geometry.hpp"

typedef struct _cairo cairo_t;

namespace declarative {

using graphics::AffineTransform;
using graphics::Point;
using graphics::Rect;
using graphics::Size;

enum class Axis { horizontal, vertical };

// A size a parent offers: a missing dimension asks for the ideal one, an infinite one for the
// largest.
struct ProposedSize {
    std::optional<double> width;
    std::optional<double> height;

    ProposedSize() = default;
    ProposedSize(std::optional<double> w, std::optional<double> h) : width(w), height(h) {}
    ProposedSize(Size s) : width(s.width), height(s.height) {}
    std::optional<double> along(Axis axis) const { return axis == Axis::horizontal ? width : height; }
    bool operator==(const ProposedSize&) const = default;
};

struct GestureHandlers;

class Element {
  public:
    virtual ~Element() = default;

    // The size the element takes for a proposal (remembered per proposal for this build).
    Size size(ProposedSize proposal);
    // Places the element at `frame` (its parent's coordinates) and its children inside it.
    virtual void place(const Rect& frame) { frame_ = frame; }
    const Rect& frame() const { return frame_; }
    // Draws in the element's own coordinates.
    virtual void draw(cairo_t* /*cr*/) const {}
    // Own coordinates to the parent's.
    virtual AffineTransform transformToParent() const {
        return AffineTransform::translation(frame_.origin.x, frame_.origin.y);
    }
    virtual void forEachChild(const std::function<void(Element&)>& /*body*/) {}

    virtual bool isSpacer() const { return false; }
    virtual double zIndex() const { return 0; }
    // Whether the drawing is one fill or stroke of one outline: drawn into an offscreen group and
    // composited, or drawn with a blend mode in place, it gives the same pixels as directly (but
    // for rounding).
    virtual bool drawsOneShape() const { return false; }
    // The gestures attached here, if any.
    virtual const GestureHandlers* gestures() const { return nullptr; }
    // The identifier set by accessibilityIdentifier, if any.
    virtual const std::string* accessibilityIdentifier() const { return nullptr; }
    // The link set by widgetURL, if any.
    virtual const std::string* widgetURL() const { return nullptr; }

    const std::string& identity() const { return identity_; }
    void setIdentity(std::string identity) { identity_ = std::move(identity); }

    // Draws a child: its transform applied, its drawing, restored.
    static void drawChild(cairo_t* cr, const Element& child);

  protected:
    virtual Size measure(ProposedSize proposal) = 0;

  private:
    Rect frame_;
    std::string identity_;
    std::vector<std::pair<ProposedSize, Size>> sizes_;
};

// An element that wraps one child laid out in its own bounds (the base of most modifiers).
class WrapperElement : public Element {
  public:
    explicit WrapperElement(std::shared_ptr<Element> child) : child_(std::move(child)) {}
    void place(const Rect& frame) override;
    void draw(cairo_t* cr) const override { drawChild(cr, *child_); }
    void forEachChild(const std::function<void(Element&)>& body) override { body(*child_); }
    bool isSpacer() const override { return child_->isSpacer(); }
    double zIndex() const override { return child_->zIndex(); }
    // A wrapper that draws more than its child (or draws it otherwise) answers false.
    bool drawsOneShape() const override { return child_->drawsOneShape(); }
    Element& child() const { return *child_; }

  protected:
    Size measure(ProposedSize proposal) override { return child_->size(proposal); }

  private:
    std::shared_ptr<Element> child_;
};

} // namespace declarative
