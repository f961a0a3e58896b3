#pragma once
// Small operations on views that many screens share: a hierarchy snapshot, corner rounding by mask,
// a blink and a shake animation, and one-side border strips. They keep no state of their own and run
// on the main thread.
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/graphics/Color.hpp"
#include "platform/graphics/Image.hpp"
#include "platform/ui/Controls.hpp"
#include "platform/ui/Layer.hpp"
#include "platform/ui/View.hpp"

enum class ShakeDirection { horizontal = 0, vertical = 1 };
// 0 and 1 give a direction; anything else gives none.
std::optional<ShakeDirection> shakeDirectionFromRawValue(long long rawValue);

// The edge a border strip lies along.
enum class ViewSide { top, right, bottom, left };

// How far a border strip stays from the view's edges.
struct BorderOffsets {
    double left = 0;
    double right = 0;
    double top = 0;
    double bottom = 0;
};

// The view's hierarchy drawn at its bounds size and the screen's scale; none for an empty view.
std::optional<graphics::Image> snapshotImage(ui::View& view);
// An image view showing snapshotImage(); none when there is no image.
std::shared_ptr<ui::ImageView> snapshotView(ui::View& view);

// Masks the layer to a rounded rectangle of the current bounds with only `corners` (a
// graphics::CornerMask set) rounded; radius 0 removes the mask. Callers repeat it after a resize.
void roundCorners(ui::View& view, unsigned corners, double radius);

// Fades the view out and in again for ever (one way takes `duration`); off removes every animation
// of the view's layer, which brings the alpha back to 1. A stopAfter other than 0 stops it then.
void blink(const std::shared_ptr<ui::View>& view, bool on, double duration, double stopAfter);

// One step of a shake: moves the view by sign × distance along the direction, then, while step is
// below count, shakes again with count − 1, the other sign and step + 1; else returns to rest and
// calls the completion once. Count N from step 0 makes ceil(N / 2) + 1 offset steps.
void shake(const std::shared_ptr<ui::View>& view, int count, int sign, int step, ShakeDirection direction,
           double distance, double stepDuration, std::function<void()> completion = {});

// A strip along one side of the view's current frame size, not attached: a layer without resizing,
// or a view that resizes with the side it lies on.
std::shared_ptr<ui::Layer> createBorder(const ui::View& view, ViewSide side, double thickness,
                                        graphics::Color color, BorderOffsets offsets = {});
std::shared_ptr<ui::View> createViewBackedBorder(const ui::View& view, ViewSide side, double thickness,
                                                 graphics::Color color, BorderOffsets offsets = {});
// The same strips, added to the view's layer or as a subview.
void addBorder(ui::View& view, ViewSide side, double thickness, graphics::Color color,
               BorderOffsets offsets = {});
void addViewBackedBorder(ui::View& view, ViewSide side, double thickness, graphics::Color color,
                         BorderOffsets offsets = {});

// A width or height for a view that a stack view places (the stack sizes its items by such a
// constraint and places them itself): active at priority 999, so the layout pass before the stack
// has placed the item does not count it as contradicted.
std::shared_ptr<ui::LayoutConstraint> stackItemSize(ui::View& view, ui::LayoutAttribute dimension,
                                                    double constant);

// Lays the view out by constraints with its four edges on `to`'s, inset by `insets`; answers the
// leading, trailing, top and bottom constraints, active.
std::vector<std::shared_ptr<ui::LayoutConstraint>> pinEdges(ui::View& view, ui::View& to,
                                                            graphics::EdgeInsets insets = {});
