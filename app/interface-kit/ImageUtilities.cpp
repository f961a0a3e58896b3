/*
 * Draws new bitmaps from colours, images and text at the main screen's scale. Tints and key faces
 * go through the shared derived-image cache, looked up by the source image and a recipe string, so
 * a repeat call with equal values need not draw again. Solid colours, backgrounds and icons are
 * drawn at each call. The two text functions differ only in where they place their lines and share
 * the caching and centring helpers.
 */
#include "app/interface-kit/ImageUtilities.hpp"

#include <functional>
#include <string>
#include <vector>

#include "platform/graphics/DerivedImageCache.hpp"
#include "platform/graphics/GraphicsContext.hpp"
#include "platform/graphics/Text.hpp"
#include "platform/ui/ImageView.hpp"
#include "platform/ui/Renderer.hpp"
#include "platform/ui/Screen.hpp"
#include "platform/ui/Window.hpp"

using graphics::Color;
using graphics::Image;
using graphics::Rect;

namespace {

double screenScale() {
    return ui::Screen::main().scale;
}

Rect whole(const Image& image) {
    return Rect{0, 0, image.width(), image.height()};
}

graphics::AttributedString centred(const std::string& text, const Color& color, const graphics::Font& font) {
    graphics::TextAttributes attributes;
    attributes.font = font;
    attributes.foregroundColor = color;
    graphics::AttributedString out(text, attributes);
    graphics::ParagraphStyle paragraph;
    // Matters once text wraps: the rectangle is as wide as the measured text, and its shorter
    // lines are centred within that.
    paragraph.alignment = graphics::TextAlignment::center;
    out.setParagraphStyle(paragraph);
    return out;
}

// The text's drawing size: measured with the font alone, as wide as the base image at most.
graphics::Size measured(const std::string& text, const graphics::Font& font, double width) {
    graphics::TextAttributes attributes;
    attributes.font = font;
    return graphics::measureText(graphics::AttributedString(text, attributes), width);
}

} // namespace

Image solidImage(const Color& color) {
    // The size is in points: at a screen scale of 3 the bitmap is 3 × 3 pixels.
    return graphics::ImageRenderer(graphics::Size{1, 1}, screenScale())
        .image([&](graphics::GraphicsContext& ctx) {
            ctx.setFillColor(color);
            ctx.fill(Rect{0, 0, 1, 1});
        });
}

std::optional<Image> tinted(const Image& image, const Color& color) {
    if (!image.surface()) return std::nullopt;
    const double scale = screenScale();
    // The recipe names every input besides the image itself. An input left out would let a drawing
    // made for another value come back from the cache.
    auto recipe = graphics::DerivedImageCache::recipe(
        "tinted", {color.red, color.green, color.blue, color.alpha, scale});
    return graphics::DerivedImageCache::shared().image(image, recipe, [&] {
        // Cairo's images stand upright in a y-down context: no flip is needed before drawing.
        return graphics::ImageRenderer(image.size(), scale).image([&](graphics::GraphicsContext& ctx) {
            ctx.setFillColor(color);
            ctx.setBlendMode(graphics::BlendMode::colorBurn);
            ctx.draw(image.withRenderingMode(graphics::RenderingMode::alwaysOriginal), whole(image));
            // Source-in keeps the fill only where the image has already left alpha, and in
            // proportion to it: a pixel of alpha 0.5 under an opaque colour ends as that colour at
            // 0.5. The image must therefore be drawn first.
            ctx.setBlendMode(graphics::BlendMode::sourceIn);
            ctx.fill(whole(image));
        });
    });
}

Image withBackgroundColor(const Image& image, std::optional<Color> tint, const Color& background) {
    std::optional<Image> tintedImage = tint ? tinted(image, *tint) : std::nullopt;
    // With no tint, or an image that tinted cannot handle, the image is drawn in its own colours.
    const Image& foreground = tintedImage ? *tintedImage : image;
    return graphics::ImageRenderer(image.size(), screenScale(), true)
        .image([&](graphics::GraphicsContext& ctx) {
            ctx.setFillColor(background);
            ctx.fill(whole(image));
            ctx.draw(foreground, whole(image));
        });
}

namespace {

// The base image with texts drawn over it. Keypad faces are drawn again at every theme refresh
// from the same values, so the drawing is kept by everything it depends on.
Image overBase(const Image& base, const std::vector<std::string>& texts, const Color& color,
               const graphics::Font& font, const std::function<void(graphics::GraphicsContext&)>& draw) {
    const double scale = screenScale();
    std::string recipe = graphics::DerivedImageCache::recipe(
        "texts",
        {scale, color.red, color.green, color.blue, color.alpha, font.pointSize,
         static_cast<double>(font.weight), font.monospacedDigits ? 1.0 : 0.0, font.italic ? 1.0 : 0.0});
    recipe += ' ' + font.family;
    for (const auto& text : texts) {
        // A separator goes before each text so that the split between them counts: "1" with "23"
        // and "12" with "3" give different recipes.
        recipe += '\x1f';
        recipe += text;
    }
    return graphics::DerivedImageCache::shared().image(base, recipe, [&] {
        return graphics::ImageRenderer(base.size(), scale).image([&](graphics::GraphicsContext& ctx) {
            ctx.draw(base, whole(base));
            draw(ctx);
        });
    });
}

// `text` centred across `width`, its top where `top` puts it for the text's drawing size.
void drawCentred(graphics::GraphicsContext& ctx, const std::string& text, const Color& color,
                 const graphics::Font& font, double width, const std::function<double(graphics::Size)>& top) {
    // The measured width sets the left edge: a text 40 wide on a base 100 wide starts at 50 - 20 =
    // 30.
    const graphics::Size size = measured(text, font, width);
    ctx.draw(centred(text, color, font),
             Rect{width / 2 - size.width / 2, top(size), size.width, size.height});
}

} // namespace

Image imageWithText(const std::string& upperText, const std::string& lowerText, const Image& base,
                    const Color& color, const graphics::Font& font) {
    const double w = base.width(), h = base.height();
    // The leading "two" is never drawn. The draw function is not part of the recipe, so this word
    // keeps the two-line layout apart from the "fitted" one in the cache.
    return overBase(base, {"two", upperText, lowerText}, color, font, [&](graphics::GraphicsContext& ctx) {
        // On a base 60 high, an upper text 20 high starts at 15 - 5 = 10 and ends at 30, just
        // where the lower one begins.
        drawCentred(ctx, upperText, color, font, w, [h](graphics::Size s) { return h / 4 - s.height / 4; });
        drawCentred(ctx, lowerText, color, font, w, [h](graphics::Size) { return h / 2; });
    });
}

Image imageWithFittedText(const std::string& text, const Image& base, const Color& color,
                          const graphics::Font& font) {
    const double w = base.width(), h = base.height();
    return overBase(base, {"fitted", text}, color, font, [&](graphics::GraphicsContext& ctx) {
        drawCentred(ctx, text, color, font, w, [h](graphics::Size s) { return h / 2 - s.height / 2; });
    });
}

std::optional<std::vector<std::uint8_t>> composedIconData(const Image& background, const Image& foreground,
                                                          double side) {
    if (side <= 0) return std::nullopt;
    auto container = ui::make<ui::View>(Rect{0, 0, side, side});
    auto back = ui::make<ui::ImageView>(background);
    back->setFrame(Rect{0, 0, side, side});
    back->setContentMode(ui::ContentMode::scaleAspectFill);
    // Aspect fill lets a background that is not square run past the frame; clipping cuts off the
    // excess.
    back->setClipsToBounds(true);
    auto front = ui::make<ui::ImageView>(foreground);
    // For a side of 100 this is a 50 × 50 frame at (25, 21.25): centred across, and 3.75 above the
    // vertical centre.
    front->setFrame(Rect{side / 4, 0.85 * side / 4, side / 2, side / 2});
    front->setContentMode(ui::ContentMode::scaleAspectFit);
    container->addSubview(back);
    container->addSubview(front);
    // The views are never put in a window; they only serve to lay out the two images and are drawn
    // straight into the bitmap.
    Image icon =
        graphics::ImageRenderer(graphics::Size{side, side}, screenScale(), true)
            .image([&](graphics::GraphicsContext& ctx) { ui::Renderer::drawView(*container, ctx.cairo()); });
    std::vector<std::uint8_t> jpeg = icon.jpegData(1.0);
    // Empty data means that nothing was encoded, which the caller gets as none.
    if (jpeg.empty()) return std::nullopt;
    return jpeg;
}
