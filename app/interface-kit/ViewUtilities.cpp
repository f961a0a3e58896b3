/*
 * Helpers that act directly on the view they are given: snapshots, a corner mask, two animations,
 * border strips and constraint shortcuts. The border functions share one geometry calculation, so
 * layer and view strips lie in the same place. The animations carry their state in the closures
 * they pass on: blink holds its view weakly, shake holds it strongly until the last step is over.
 */
#include "app/interface-kit/ViewUtilities.hpp"

#include "platform/foundation/RunLoop.hpp"
#include "platform/graphics/Path.hpp"
#include "platform/ui/Animation.hpp"
#include "platform/ui/Renderer.hpp"
#include "platform/ui/Screen.hpp"
#include "platform/ui/ShapeLayer.hpp"
#include "platform/ui/Window.hpp"

using graphics::Rect;

std::optional<ShakeDirection> shakeDirectionFromRawValue(long long rawValue) {
    if (rawValue == 0) return ShakeDirection::horizontal;
    if (rawValue == 1) return ShakeDirection::vertical;
    return std::nullopt;
}

std::optional<graphics::Image> snapshotImage(ui::View& view) {
    // An empty view has no pixels to draw, so it gives no image, and snapshotView then gives a
    // null pointer.
    if (view.bounds().isEmpty()) return std::nullopt;
    return ui::Renderer::snapshot(view, ui::Screen::main().scale);
}

std::shared_ptr<ui::ImageView> snapshotView(ui::View& view) {
    auto image = snapshotImage(view);
    if (!image) return nullptr;
    return ui::make<ui::ImageView>(image);
}

void roundCorners(ui::View& view, unsigned corners, double radius) {
    if (radius == 0) {
        view.layer().setMask(nullptr);
        return;
    }
    auto mask = std::make_shared<ui::ShapeLayer>();
    // The mask lives in the layer's own coordinates, so frame and path both come from the bounds
    // and not from the view's frame.
    mask->setFrame(view.bounds());
    mask->setPath(graphics::Path::roundedRect(view.bounds(), radius, corners));
    view.layer().setMask(mask);
}

void blink(const std::shared_ptr<ui::View>& view, bool on, double duration, double stopAfter) {
    if (!view) return;
    if (!on) {
        view->layer().removeAllAnimations();
        return;
    }
    // Neither the repeating animation nor the delayed stop keeps the view alive; if it is gone by
    // then, they do nothing.
    std::weak_ptr<ui::View> weak = view;
    ui::View::animate(
        duration, 0, ui::repeatOption | ui::autoreverse,
        [weak] {
            if (auto v = weak.lock()) v->setAlpha(0);
        },
        [weak](bool) {
            // The animation leaves the view's alpha set to 0, so without this the view would stay
            // invisible once the blinking ends.
            if (auto v = weak.lock()) v->setAlpha(1);
        });
    if (stopAfter != 0) {
        foundation::RunLoop::main().postAfter(stopAfter, [weak] {
            if (auto v = weak.lock()) v->layer().removeAllAnimations();
        });
    }
}

void shake(const std::shared_ptr<ui::View>& view, int count, int sign, int step, ShakeDirection direction,
           double distance, double stepDuration, std::function<void()> completion) {
    // For a null view the completion is not called.
    if (!view) return;
    // The offset counts from the resting place, not from the last step, and replaces any transform
    // the view had.
    double offset = sign * distance;
    auto moved = direction == ShakeDirection::horizontal ? graphics::AffineTransform::translation(offset, 0)
                                                         : graphics::AffineTransform::translation(0, offset);
    ui::View::animate(
        stepDuration, 0, ui::animationNone, [view, moved] { view->setTransform(moved); },
        [=, completion = std::move(completion)](bool) {
            // Count falls while step rises, so they meet about halfway: count 3, sign 1 and
            // distance 10 go to +10 (step 0 of 3), −10 (1 of 2) and +10 (2 of 1, which ends it),
            // then back to 0.
            if (step < count) {
                shake(view, count - 1, -sign, step + 1, direction, distance, stepDuration, completion);
                return;
            }
            ui::View::animate(
                stepDuration, 0, ui::animationNone,
                [view] { view->setTransform(graphics::AffineTransform::identity()); },
                [completion](bool) {
                    if (completion) completion();
                });
        });
}

namespace {

struct Strip {
    Rect frame;
    unsigned resizing;
};

// Computes a strip in the view's own coordinates, so only the frame's size counts. A 100 × 40 view
// with a bottom strip of thickness 1 and left and right offsets of 10 gives x 10, y 39, width 80,
// height 1. The resizing mask stretches the strip along its side and leaves the margin opposite
// flexible, which holds it to that side.
Strip strip(const ui::View& view, ViewSide side, double thickness, const BorderOffsets& o) {
    const double w = view.frame().width(), h = view.frame().height();
    switch (side) {
    case ViewSide::top:
        return {Rect{o.left, o.top, w - o.left - o.right, thickness},
                ui::flexibleWidth | ui::flexibleBottomMargin};
    case ViewSide::right:
        return {Rect{w - thickness - o.right, o.top, thickness, h - o.top - o.bottom},
                ui::flexibleLeftMargin | ui::flexibleHeight};
    case ViewSide::bottom:
        return {Rect{o.left, h - thickness - o.bottom, w - o.left - o.right, thickness},
                ui::flexibleWidth | ui::flexibleTopMargin};
    case ViewSide::left:
        // Left is handled after the switch, so that the function returns a strip on every path.
        break;
    }
    return {Rect{o.left, o.top, thickness, h - o.top - o.bottom},
            ui::flexibleHeight | ui::flexibleRightMargin};
}

} // namespace

std::shared_ptr<ui::Layer> createBorder(const ui::View& view, ViewSide side, double thickness,
                                        graphics::Color color, BorderOffsets offsets) {
    auto layer = std::make_shared<ui::Layer>();
    layer->setFrame(strip(view, side, thickness, offsets).frame);
    layer->setBackgroundColor(color);
    return layer;
}

std::shared_ptr<ui::View> createViewBackedBorder(const ui::View& view, ViewSide side, double thickness,
                                                 graphics::Color color, BorderOffsets offsets) {
    Strip s = strip(view, side, thickness, offsets);
    auto border = ui::make<ui::View>(s.frame);
    border->setBackgroundColor(color);
    border->setAutoresizingMask(s.resizing);
    return border;
}

void addBorder(ui::View& view, ViewSide side, double thickness, graphics::Color color,
               BorderOffsets offsets) {
    view.layer().addSublayer(createBorder(view, side, thickness, color, offsets));
}

void addViewBackedBorder(ui::View& view, ViewSide side, double thickness, graphics::Color color,
                         BorderOffsets offsets) {
    view.addSubview(createViewBackedBorder(view, side, thickness, color, offsets));
}

// Both views must already share an ancestor, or be parent and child, when this is called, because
// the constraints become active here. Trailing and bottom constants are negated since a positive
// one would push the edge outwards: an inset of 8 becomes −8.
std::vector<std::shared_ptr<ui::LayoutConstraint>> pinEdges(ui::View& view, ui::View& to,
                                                            graphics::EdgeInsets insets) {
    view.setTranslatesAutoresizingMaskIntoConstraints(false);
    std::vector<std::shared_ptr<ui::LayoutConstraint>> constraints{
        view.leadingAnchor().constraintEqualTo(to.leadingAnchor(), insets.left),
        view.trailingAnchor().constraintEqualTo(to.trailingAnchor(), -insets.right),
        view.topAnchor().constraintEqualTo(to.topAnchor(), insets.top),
        view.bottomAnchor().constraintEqualTo(to.bottomAnchor(), -insets.bottom)};
    ui::LayoutConstraint::activate(constraints);
    return constraints;
}

std::shared_ptr<ui::LayoutConstraint> stackItemSize(ui::View& view, ui::LayoutAttribute dimension,
                                                    double constant) {
    view.setTranslatesAutoresizingMaskIntoConstraints(false);
    // Any attribute other than width is taken as height.
    auto anchor = dimension == ui::LayoutAttribute::width ? view.widthAnchor() : view.heightAnchor();
    auto constraint = anchor.constraintEqualToConstant(constant);
    // Set before activation, so the constraint never takes part in layout as a required one.
    constraint->setPriority(999);
    constraint->setActive(true);
    return constraint;
}
