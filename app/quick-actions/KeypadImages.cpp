#include "app/quick-actions/KeypadImages.hpp"

#include "platform/device/DeviceProfile.hpp"
#include "platform/graphics/GraphicsContext.hpp"

using graphics::Image;
using graphics::ImageRenderer;

double KeypadImages::scale() {
    return device::current().scale;
}

std::optional<Image> KeypadImages::tinted(const Image& image, const graphics::Color& color) {
    if (image.isSymbol() || !image.surface()) return std::nullopt;
    return ImageRenderer(image.size(), scale()).image(
        [&](graphics::GraphicsContext& ctx) { ctx.drawTinted(image, {{0, 0}, image.size()}, color); });
}

Image KeypadImages::resized(const Image& image, graphics::Size size) {
    if (image.isSymbol() || (image.width() == size.width && image.height() == size.height)) return image;
    return ImageRenderer(size, scale())
        .image([&](graphics::GraphicsContext& ctx) {
            ctx.draw(image, {{0, 0}, size});
        })
        .withRenderingMode(image.renderingMode());
}

Image KeypadImages::solid(const graphics::Color& color) {
    return ImageRenderer({1, 1}, scale()).image([&](graphics::GraphicsContext& ctx) {
        ctx.setFillColor(color);
        ctx.fill(graphics::Rect{{0, 0}, {1, 1}});
    });
}
