#include "platform/ui/PopoverPresentationController.hpp"

#include <algorithm>

#include "platform/ui/ViewController.hpp"

namespace ui {
namespace {

// A triangle in the popover's colour, its point towards the source.
class PopoverArrowView : public View {
  public:
    PopoverArrowView(unsigned direction, Color fill) : direction_(direction), fill_(fill) {
        setOpaque(false);
        setUserInteractionEnabled(false);
        setAccessibilityIdentifier("PopoverArrow");
    }
    void draw(graphics::GraphicsContext& ctx, const Rect&) override {
        Rect b = bounds();
        Path p;
        switch (direction_) {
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
        ctx.setFillColor(fill_);
        ctx.fill(p);
    }

  private:
    unsigned direction_;
    Color fill_;
};

} // namespace

void PopoverPresentationController::prepareForPresentation() {
    if (auto d = delegate();
        d && d->respondsTo(AdaptivePresentationControllerDelegate::Op::prepareForPopoverPresentation))
        d->prepareForPopoverPresentation(*this);
}

void PopoverPresentationController::didPlacePresentedView(View& view, const Rect& frame) {
    if (adaptivePresentationStyle() == ModalPresentationStyle::popover)
        placeArrow(frame, backgroundColor() ? backgroundColor() : view.backgroundColor());
}

void PopoverPresentationController::didDismissInteractively(AdaptivePresentationControllerDelegate* d) {
    if (d && d->respondsTo(AdaptivePresentationControllerDelegate::Op::popoverDidDismiss))
        d->popoverDidDismiss(*this);
}

Rect PopoverPresentationController::frameOfPresentedViewInContainerView() const {
    if (adaptedStyle_ != ModalPresentationStyle::popover)
        return PresentationController::frameOfPresentedViewInContainerView();
    Rect bounds = container_ ? container_->bounds() : Rect{};
    auto vc = presented_.lock();
    Size size = vc ? vc->preferredContentSize() : Size{};
    if (size.width <= 0) size.width = 320;
    if (size.height <= 0) size.height = 480;
    size.width = std::min(size.width, bounds.width() - 20);
    size.height = std::min(size.height, bounds.height() - 40);
    Rect anchor{bounds.midX(), bounds.midY(), 0, 0};
    if (auto source = sourceView())
        anchor = source->convertRectTo(sourceRect_.value_or(source->bounds()), container_.get());
    anchor_ = anchor;
    const double arrow = 13;
    double x = std::clamp(anchor.midX() - size.width / 2, 10.0, bounds.maxX() - 10 - size.width);
    double below = bounds.maxY() - anchor.maxY(), above = anchor.minY() - bounds.minY();
    if ((permitted_ & arrowUp) &&
        (below >= size.height + arrow || !(permitted_ & arrowDown) || below >= above)) {
        arrow_ = arrowUp;
        return Rect{x, std::min(anchor.maxY() + arrow, bounds.maxY() - size.height), size.width, size.height};
    }
    if (permitted_ & arrowDown) {
        arrow_ = arrowDown;
        return Rect{x, std::max(bounds.minY(), anchor.minY() - arrow - size.height), size.width, size.height};
    }
    double y = std::clamp(anchor.midY() - size.height / 2, 10.0, bounds.maxY() - 10 - size.height);
    if ((permitted_ & arrowLeft) && bounds.maxX() - anchor.maxX() >= size.width + arrow) {
        arrow_ = arrowLeft;
        return Rect{anchor.maxX() + arrow, y, size.width, size.height};
    }
    arrow_ = arrowRight;
    return Rect{std::max(0.0, anchor.minX() - arrow - size.width), y, size.width, size.height};
}

void PopoverPresentationController::placeArrow(const Rect& popover, std::optional<Color> fill) {
    if (arrowView_) arrowView_->removeFromSuperview();
    arrowView_.reset();
    if (!container_ || arrow_ == arrowUnknown) return;
    // 13 points deep, 26 wide, reaching one point under the popover so no seam shows; kept clear of
    // the rounded corners.
    const double depth = 13, half = 13, corner = 10;
    auto along = [&](double v, double lo, double hi) {
        return lo > hi ? (lo + hi) / 2 : std::clamp(v, lo, hi);
    };
    Rect frame;
    if (arrow_ == arrowUp || arrow_ == arrowDown) {
        double x = along(anchor_.midX(), popover.minX() + corner + half, popover.maxX() - corner - half);
        frame = arrow_ == arrowUp ? Rect{x - half, popover.minY() - depth, 2 * half, depth + 1}
                                  : Rect{x - half, popover.maxY() - 1, 2 * half, depth + 1};
    } else {
        double y = along(anchor_.midY(), popover.minY() + corner + half, popover.maxY() - corner - half);
        frame = arrow_ == arrowLeft ? Rect{popover.minX() - depth, y - half, depth + 1, 2 * half}
                                    : Rect{popover.maxX() - 1, y - half, depth + 1, 2 * half};
    }
    arrowView_ = make<PopoverArrowView>(arrow_, fill.value_or(Color{1, 1, 1, 1}));
    arrowView_->setFrame(frame);
    container_->addSubview(arrowView_);
}

} // namespace ui
