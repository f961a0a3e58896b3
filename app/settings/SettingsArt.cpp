/*
 * Draws the settings screen's images in code instead of loading finished artwork. Each public
 * function sets up a renderer of a fixed or font-scaled size and does its drawing inside the
 * callback, so no state passes between calls. The ring and the monogram are rendered at the main
 * screen's scale to stay sharp there, while the share picture is composed from two bundled images.
 */
#include "app/settings/SettingsArt.hpp"

#include <algorithm>

#include "app/walkthrough/WalkthroughBundle.hpp"
#include "platform/graphics/Font.hpp"
#include "platform/graphics/GraphicsContext.hpp"
#include "platform/graphics/Path.hpp"
#include "platform/graphics/Text.hpp"
#include "platform/ui/Screen.hpp"

namespace {

// `text` centred on `centre`.
void drawCentred(graphics::GraphicsContext& ctx, const std::string& text, double size,
                 graphics::FontWeight weight, const graphics::Color& color, graphics::Point centre) {
    graphics::TextAttributes attributes;
    attributes.font = graphics::Font::systemFont(size, weight);
    attributes.foregroundColor = color;
    const graphics::AttributedString line(text, attributes);
    const auto measured = graphics::measureText(line);
    ctx.draw(line, graphics::Point{centre.x - measured.width / 2, centre.y - measured.height / 2});
}

} // namespace

graphics::Image SettingsArt::moreRound(const graphics::Color& color) {
    const double side = graphics::FontMetrics::body().scaledValue(30);
    return graphics::ImageRenderer({side, side}, ui::Screen::main().scale)
        .image([&](graphics::GraphicsContext& ctx) {
            ctx.setStrokeColor(color);
            ctx.setFillColor(color);
            ctx.setLineWidth(side / 15);
            // A stroke straddles its path, so the oval is inset by half the line width. With a
            // side of 30 the line is 2 wide and the oval starts at 1 and measures 28, so the ring
            // just touches the image's edges without being cut.
            ctx.stroke(
                graphics::Path::oval(graphics::Rect{side / 30, side / 30, side * 14 / 15, side * 14 / 15}));
            // The dots' centres lie a quarter of the side apart: for a side of 30, at 7.5, 15 and
            // 22.5, each dot 3.75 across.
            const double dot = side / 8;
            for (int i = -1; i <= 1; ++i)
                ctx.fillEllipse(
                    graphics::Rect{side / 2 + i * side / 4 - dot / 2, side / 2 - dot / 2, dot, dot});
        });
}

graphics::Image SettingsArt::designerLogo() {
    constexpr double side = 28;
    return graphics::ImageRenderer({side, side}, ui::Screen::main().scale)
        .image([](graphics::GraphicsContext& ctx) {
            const auto ink = graphics::Color::black();
            ctx.setStrokeColor(ink);
            ctx.setLineWidth(2);
            ctx.stroke(graphics::Path::roundedRect(graphics::Rect{1, 1, side - 2, side - 2}, 7));
            drawCentred(ctx, "kt", 13, graphics::FontWeight::heavy, ink, {side / 2, side / 2});
        });
}

graphics::Image SettingsArt::shareImage() {
    constexpr double side = 512;
    // Scale 1 makes the picture 512 pixels square whatever screen the app runs on.
    return graphics::ImageRenderer({side, side}, 1).image([](graphics::GraphicsContext& ctx) {
        ctx.setFillColor(graphics::Color::hsb(0, 0, 0.025));
        ctx.fill(graphics::Rect{0, 0, side, side});
        // Either image may be absent, in which case its place stays plain background. Both are
        // centred across: 156 + 200 + 156 and 148 + 216 + 148 both make 512.
        if (auto icon = WalkthroughBundle::image("quondel_icon_dark"))
            graphics::drawImage(ctx.cairo(), *icon, graphics::Rect{156, 96, 200, 200},
                                graphics::Color::white(1));
        if (auto name = WalkthroughBundle::image("quondel_wrdmrk_dark"))
            graphics::drawImage(ctx.cairo(), *name, graphics::Rect{148, 336, 216, 54},
                                graphics::Color::white(1));
    });
}
