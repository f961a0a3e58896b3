/*
 * Redraws images at a given size through a shared cache, and draws the swap arcs afresh on each
 * call, both at the current device's scale.
 */
#include "app/quick-actions/KeypadImages.hpp"

#include "app/interface-kit/DrawnShapes.hpp"
#include "platform/device/DeviceProfile.hpp"
#include "platform/graphics/DerivedImageCache.hpp"
#include "platform/graphics/GraphicsContext.hpp"

using graphics::Image;
using graphics::ImageRenderer;

double KeypadImages::scale() {
    return device::current().scale;
}

Image KeypadImages::resized(const Image& image, graphics::Size size) {
    // Symbols come back unchanged whatever size is asked, so a caller can't count on the result
    // having `size`.
    if (image.isSymbol() || (image.width() == size.width && image.height() == size.height)) return image;
    const double at = scale();
    // Size and scale are both in the recipe, so one icon at 20 by 20 and at 30 by 30 gets two
    // separate entries.
    auto recipe = graphics::DerivedImageCache::recipe("resized", {size.width, size.height, at});
    return graphics::DerivedImageCache::shared().image(image, recipe, [&] {
        return ImageRenderer(size, at)
            .image([&](graphics::GraphicsContext& ctx) {
                // Fills the whole rectangle without keeping proportions: a 40 by 20 image asked
                // for at 30 by 30 is stretched.
                ctx.draw(image, {{0, 0}, size});
            })
            .withRenderingMode(image.renderingMode());
    });
}

Image KeypadImages::swapArcs(const graphics::Color& upper, const graphics::Color& lower, double side,
                             double lineWidth) {
    return ImageRenderer({side, side}, scale()).image([&](graphics::GraphicsContext& ctx) {
        drawSwapArcs(ctx, upper, lower, side, side, lineWidth);
    });
}

double KeypadImages::swapLineWidth(FontMode mode) {
    switch (mode) {
    case FontMode::mode0:
        return 0.8;
    case FontMode::mode1:
        return 1.4;
    case FontMode::mode2:
        return 2.0;
    case FontMode::mode3:
        return 3.0;
    }
    // Reached only by a value outside the four modes; it gets the stroke of mode1.
    return 1.4;
}
