#include "app/quick-actions/KeypadImages.hpp"

#include <cmath>

#include "platform/device/DeviceProfile.hpp"
#include "platform/graphics/GraphicsContext.hpp"
#include "platform/graphics/Path.hpp"

using graphics::Image;
using graphics::ImageRenderer;

double KeypadImages::scale() {
    return device::current().scale;
}

std::optional<Image> KeypadImages::tinted(const Image& image, const graphics::Color& color) {
    if (image.isSymbol() || !image.surface()) return std::nullopt;
    return ImageRenderer(image.size(), scale()).image([&](graphics::GraphicsContext& ctx) {
        ctx.drawTinted(image, {{0, 0}, image.size()}, color);
    });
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

Image KeypadImages::swapArcs(const graphics::Color& upper, const graphics::Color& lower, double side,
                             double lineWidth) {
    return ImageRenderer({side, side}, scale()).image([&](graphics::GraphicsContext& ctx) {
        const double c = side / 2, r = side / 3, barb = side / 10;
        ctx.setLineWidth(lineWidth);
        ctx.setLineCap(graphics::LineCap::round);
        ctx.setLineJoin(graphics::LineJoin::round);
        auto arc = [&](const graphics::Color& color, double from, double to) {
            graphics::Path path;
            path.addArc({c, c}, r, from, to, true);
            const double ex = c + r * std::cos(to), ey = c + r * std::sin(to);
            // The barb opens backwards from the arc's end, one side inside the circle, one outside.
            const double tx = -std::sin(to), ty = std::cos(to);
            const double nx = std::cos(to), ny = std::sin(to);
            path.moveTo({ex - tx * barb + nx * barb * 0.8, ey - ty * barb + ny * barb * 0.8});
            path.lineTo({ex, ey});
            path.lineTo({ex - tx * barb - nx * barb * 0.8, ey - ty * barb - ny * barb * 0.8});
            ctx.setStrokeColor(color);
            ctx.stroke(path);
        };
        arc(upper, M_PI * 1.1, M_PI * 1.9);
        arc(lower, M_PI * 0.1, M_PI * 0.9);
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
    return 1.4;
}
