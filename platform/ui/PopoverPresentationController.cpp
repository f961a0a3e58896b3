#include "platform/ui/PopoverPresentationController.hpp"

#include <algorithm>

#include "platform/ui/ScrollView.hpp"
#include "platform/ui/ViewController.hpp"
#include "platform/ui/Window.hpp"

namespace ui {
namespace {

constexpr double arrowDepth = 13, arrowHalfWidth = 13, cornerRadius = 10;
// Space kept between a popover and the window's safe area.
constexpr double windowMargin = 10;
// Less room than this beside a source (or than the whole card, when smaller) is no place for a card.
constexpr double minimumRoom = 120;

// The triangle of an arrow filling `b`, its point towards the source.
Path arrowTriangle(const Rect& b, unsigned direction) {
    Path p;
    switch (direction) {
    case arrowUp:
        p.moveTo({b.minX(), b.maxY()}), p.lineTo({b.midX(), b.minY()}), p.lineTo({b.maxX(), b.maxY()});
        break;
    case arrowDown:
        p.moveTo({b.minX(), b.minY()}), p.lineTo({b.midX(), b.maxY()}), p.lineTo({b.maxX(), b.minY()});
        break;
    case arrowLeft:
        p.moveTo({b.maxX(), b.minY()}), p.lineTo({b.minX(), b.midY()}), p.lineTo({b.maxX(), b.maxY()});
        break;
    default:
        p.moveTo({b.minX(), b.minY()}), p.lineTo({b.maxX(), b.midY()}), p.lineTo({b.minX(), b.maxY()});
        break;
    }
    p.close();
    return p;
}

bool isLight(const Color& c) {
    return 0.299 * c.red + 0.587 * c.green + 0.114 * c.blue > 0.5;
}

// A triangle in the popover's colour, its point towards the source.
class PopoverArrowView : public View {
  public:
    PopoverArrowView(unsigned direction, Color fill) : direction_(direction), fill_(fill) {
        setOpaque(false);
        setUserInteractionEnabled(false);
        setAccessibilityIdentifier("PopoverArrow");
    }
    void draw(graphics::GraphicsContext& ctx, const Rect&) override {
        ctx.setFillColor(fill_);
        ctx.fill(arrowTriangle(bounds(), direction_));
    }
    void setFill(Color fill) {
        fill_ = fill;
        setNeedsDisplay();
    }

  private:
    unsigned direction_;
    Color fill_;
};

// What sets the popover off from what lies under it: a soft shadow and a hairline edge around the
// card and its arrow, in a shade that shows on light and on dark popovers.
class PopoverChromeView : public View {
  public:
    PopoverChromeView(Rect card, Rect arrow, unsigned direction, Color fill, double hairline)
        : card_(card), arrow_(arrow), direction_(direction), fill_(fill), hairline_(hairline) {
        setOpaque(false);
        setUserInteractionEnabled(false);
        setAccessibilityIdentifier("PopoverChrome");
        layer().setShadowColor(Color{0, 0, 0, 1});
        layer().setShadowRadius(18);
        layer().setShadowOffset(Size{0, 6});
        layer().setShadowPath(Path::roundedRect(card_, cornerRadius));
        setFill(fill);
    }
    void setFill(Color fill) {
        fill_ = fill;
        const bool light = isLight(fill);
        edge_ = light ? Color{0, 0, 0, 0.16} : Color{1, 1, 1, 0.22};
        layer().setShadowOpacity(light ? 0.2 : 0.55);
        setNeedsDisplay();
    }
    void draw(graphics::GraphicsContext& ctx, const Rect&) override {
        const Path card = Path::roundedRect(card_, cornerRadius), arrow = arrowTriangle(arrow_, direction_);
        // The edge is stroked across the outline; the fill then covers its inner half.
        ctx.setStrokeColor(edge_);
        ctx.setLineWidth(2 * hairline_);
        ctx.stroke(card);
        if (direction_ != arrowUnknown) ctx.stroke(arrow);
        ctx.setFillColor(fill_);
        ctx.fill(card);
        if (direction_ != arrowUnknown) ctx.fill(arrow);
    }

  private:
    Rect card_, arrow_;
    unsigned direction_;
    Color fill_, edge_;
    double hairline_;
};

} // namespace

void PopoverPresentationController::setBackgroundColor(std::optional<Color> c) {
    background_ = c;
    // A popover shown already takes the new colour in its arrow and edge too (a theme change).
    if (!c) return;
    if (auto* arrow = dynamic_cast<PopoverArrowView*>(arrowView_.get())) arrow->setFill(*c);
    if (auto* chrome = dynamic_cast<PopoverChromeView*>(chromeView_.get())) chrome->setFill(*c);
}

void PopoverPresentationController::prepareForPresentation() {
    if (auto d = delegate();
        d && d->respondsTo(AdaptivePresentationControllerDelegate::Op::prepareForPopoverPresentation))
        d->prepareForPopoverPresentation(*this);
    revealSource();
}

void PopoverPresentationController::revealSource() {
    auto source = sourceView();
    if (!source || adaptedStyle_ != ModalPresentationStyle::popover) return;
    const Rect r = sourceRect_.value_or(source->bounds());
    for (auto v = source->superview(); v; v = v->superview())
        if (auto scroll = std::dynamic_pointer_cast<ScrollView>(v))
            scroll->scrollRectToVisible(source->convertRectTo(r, scroll.get()), false);
}

bool PopoverPresentationController::isNested() const {
    for (auto vc = presenting_.lock(); vc; vc = vc->parent())
        if (vc->presentingViewController() &&
            vc->presentationController()->adaptivePresentationStyle() == ModalPresentationStyle::popover)
            return true;
    return false;
}

Color PopoverPresentationController::dimmingColor() const {
    // One popover over another dims the first, so the new one reads as in front of it.
    return Color{0, 0, 0, isNested() ? 0.18 : 0.0};
}

void PopoverPresentationController::didPlacePresentedView(View& view, const Rect& frame) {
    if (adaptivePresentationStyle() == ModalPresentationStyle::popover)
        placeArrow(frame, backgroundColor() ? backgroundColor() : view.backgroundColor());
}

void PopoverPresentationController::didDismissInteractively(AdaptivePresentationControllerDelegate* d) {
    if (d && d->respondsTo(AdaptivePresentationControllerDelegate::Op::popoverDidDismiss))
        d->popoverDidDismiss(*this);
}

Rect PopoverPresentationController::sourceAnchor(const Rect& area) const {
    auto source = sourceView();
    if (!source) return Rect{area.midX(), area.midY(), 0, 0};
    Rect anchor = source->convertRectTo(sourceRect_.value_or(source->bounds()), container_.get());
    // Only the part of the source on screen: what clipping views and the window leave of it.
    for (auto v = source->superview(); v; v = v->superview()) {
        if (!v->clipsToBounds()) continue;
        Rect visible = anchor.intersection(v->convertRectTo(v->bounds(), container_.get()));
        if (visible.width() > 0 || visible.height() > 0) anchor = visible;
    }
    const double x = std::clamp(anchor.minX(), area.minX(), area.maxX()),
                 y = std::clamp(anchor.minY(), area.minY(), area.maxY());
    return Rect{x, y, std::clamp(anchor.maxX(), x, area.maxX()) - x,
                std::clamp(anchor.maxY(), y, area.maxY()) - y};
}

Rect PopoverPresentationController::frameOfPresentedViewInContainerView() const {
    if (adaptedStyle_ != ModalPresentationStyle::popover)
        return PresentationController::frameOfPresentedViewInContainerView();
    Rect bounds = container_ ? container_->bounds() : Rect{};
    Window* w = container_ ? container_->window() : nullptr;
    const EdgeInsets safe = w ? w->windowSafeAreaInsets() : EdgeInsets{};
    const Rect area =
        bounds.inset(safe).inset(EdgeInsets{windowMargin, windowMargin, windowMargin, windowMargin});
    auto vc = presented_.lock();
    Size size = vc ? vc->preferredContentSize() : Size{};
    if (size.width <= 0) size.width = 320;
    if (size.height <= 0) size.height = 480;
    size.width = std::min(size.width, area.width());
    size.height = std::min(size.height, area.height());
    const Rect anchor = sourceAnchor(area);
    anchor_ = anchor;
    const double x = std::clamp(anchor.midX() - size.width / 2, area.minX(), area.maxX() - size.width),
                 y = std::clamp(anchor.midY() - size.height / 2, area.minY(), area.maxY() - size.height);
    // The room beside the source on each side, after the arrow.
    const double below = area.maxY() - anchor.maxY() - arrowDepth,
                 above = anchor.minY() - arrowDepth - area.minY(),
                 right = area.maxX() - anchor.maxX() - arrowDepth,
                 left = anchor.minX() - arrowDepth - area.minX();
    auto place = [&](unsigned direction, double height, double width) {
        arrow_ = direction;
        switch (direction) {
        case arrowUp:
            return Rect{x, anchor.maxY() + arrowDepth, size.width, height};
        case arrowDown:
            return Rect{x, anchor.minY() - arrowDepth - height, size.width, height};
        case arrowLeft:
            return Rect{anchor.maxX() + arrowDepth, y, width, size.height};
        default:
            return Rect{anchor.minX() - arrowDepth - width, y, width, size.height};
        }
    };
    // Whole beside the source: below it, above it, then to either side.
    if ((permitted_ & arrowUp) && below >= size.height) return place(arrowUp, size.height, size.width);
    if ((permitted_ & arrowDown) && above >= size.height) return place(arrowDown, size.height, size.width);
    if ((permitted_ & arrowLeft) && right >= size.width) return place(arrowLeft, size.height, size.width);
    if ((permitted_ & arrowRight) && left >= size.width) return place(arrowRight, size.height, size.width);
    // Nowhere whole: shortened (or narrowed) to the roomiest permitted side.
    struct Side {
        unsigned direction;
        double room;
    };
    Side best{arrowUnknown, -1};
    for (Side side :
         {Side{arrowUp, below}, Side{arrowDown, above}, Side{arrowLeft, right}, Side{arrowRight, left}})
        if ((permitted_ & side.direction) && side.room > best.room) best = side;
    if (best.direction == arrowUnknown) best = Side{arrowUp, below};
    const bool vertical = best.direction == arrowUp || best.direction == arrowDown;
    // A source that leaves no useful room on any side (one filling the window): the card whole,
    // over the source's middle, without an arrow.
    if (best.room < std::min(vertical ? size.height : size.width, minimumRoom)) {
        arrow_ = arrowUnknown;
        return Rect{x, y, size.width, size.height};
    }
    const double room = best.room;
    return place(best.direction, vertical ? std::min(size.height, room) : size.height,
                 vertical ? size.width : std::min(size.width, room));
}

void PopoverPresentationController::placeArrow(const Rect& popover, std::optional<Color> fill) {
    for (auto* v : {&arrowView_, &chromeView_}) {
        if (*v) (*v)->removeFromSuperview();
        v->reset();
    }
    if (!container_) return;
    const Color colour = fill.value_or(Color{1, 1, 1, 1});
    // 13 points deep, 26 wide, reaching one point under the popover so no seam shows; kept clear of
    // the rounded corners.
    auto along = [&](double v, double lo, double hi) {
        return lo > hi ? (lo + hi) / 2 : std::clamp(v, lo, hi);
    };
    const double half = arrowHalfWidth, depth = arrowDepth;
    Rect frame;
    if (arrow_ == arrowUnknown) {
        frame = Rect{popover.midX(), popover.midY(), 0, 0};
    } else if (arrow_ == arrowUp || arrow_ == arrowDown) {
        double x =
            along(anchor_.midX(), popover.minX() + cornerRadius + half, popover.maxX() - cornerRadius - half);
        frame = arrow_ == arrowUp ? Rect{x - half, popover.minY() - depth, 2 * half, depth + 1}
                                  : Rect{x - half, popover.maxY() - 1, 2 * half, depth + 1};
    } else {
        double y =
            along(anchor_.midY(), popover.minY() + cornerRadius + half, popover.maxY() - cornerRadius - half);
        frame = arrow_ == arrowLeft ? Rect{popover.minX() - depth, y - half, depth + 1, 2 * half}
                                    : Rect{popover.maxX() - 1, y - half, depth + 1, 2 * half};
    }
    // The chrome under the popover and its arrow: their outline with a shadow and an edge.
    const Rect whole = popover.unionWith(frame).inset(EdgeInsets{-2, -2, -2, -2});
    Window* w = container_->window();
    const double hairline = 1 / std::max(1.0, w ? w->traitCollection().displayScale : 2.0);
    chromeView_ =
        make<PopoverChromeView>(popover.offsetBy(-whole.minX(), -whole.minY()),
                                frame.offsetBy(-whole.minX(), -whole.minY()), arrow_, colour, hairline);
    chromeView_->setFrame(whole);
    auto presented = presentedView();
    if (presented && presented->superview() == container_)
        container_->insertSubviewBelow(chromeView_, presented.get());
    else
        container_->addSubview(chromeView_);
    if (arrow_ == arrowUnknown) return;
    arrowView_ = make<PopoverArrowView>(arrow_, colour);
    arrowView_->setFrame(frame);
    container_->addSubview(arrowView_);
}

} // namespace ui
