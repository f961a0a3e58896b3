/*
 * Draws an icon from its index or its name: the index picks the colours of plate and mark, and the
 * shapes are the same for every icon. A name is turned into its position in appIconNames and then
 * drawn by index, so the order of that list decides which picture a name gets. Measures are
 * fractions of the side, which keeps the proportions at every size.
 */
#include "app/settings/AppIconArt.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "app/preferences/SharedConstants.hpp"
#include "platform/graphics/Font.hpp"
#include "platform/graphics/GraphicsContext.hpp"
#include "platform/graphics/Path.hpp"
#include "platform/graphics/Text.hpp"

namespace {

// Plate hues of the coloured icons; the white icons reuse the first four as their mark.
constexpr double kHues[] = {0.43, 0.58, 0.66, 0.75, 0.83, 0.95, 0.02, 0.08, 0.13, 0.3, 0.5, 0.0};

} // namespace

graphics::Image AppIconArt::image(int index, double side, double scale) {
    // An index out of range draws the nearest icon instead of reading outside kHues: -1 gives
    // drawing 0, 20 gives drawing 15.
    const int i = std::clamp(index, 0, count - 1);
    const bool white = i >= 12;
    const auto plate = white     ? graphics::Color::white(0.97)
                       : i == 11 ? graphics::Color::hsb(0, 0, 0.1)
                                 : graphics::Color::hsb(kHues[i], 0.7, 0.9);
    // Index 13 takes kHues[1], so its mark has the hue of plate 1, slightly more saturated and
    // darker.
    const auto mark = white ? graphics::Color::hsb(kHues[i - 12], 0.75, 0.85) : graphics::Color::white(1);
    return graphics::ImageRenderer({side, side}, scale).image([&](graphics::GraphicsContext& ctx) {
        const graphics::Rect bounds{0, 0, side, side};
        ctx.setFillColor(plate);
        ctx.fill(graphics::Path::roundedRect(bounds, side * 0.225));
        // A coin ring, open at the top right like a turning coin.
        graphics::Path ring;
        const graphics::Point centre{side / 2, side / 2};
        // From -45 to 270 degrees is a sweep of 315, leaving 45 open. At side 60 the ring reaches
        // 19.2 + 1.8 = 21 from the centre, inside the plate's 30.
        ring.addArc(centre, side * 0.32, -std::numbers::pi / 4, 1.5 * std::numbers::pi, true);
        ctx.setStrokeColor(mark);
        ctx.setLineWidth(side * 0.06);
        ctx.setLineCap(graphics::LineCap::round);
        ctx.stroke(ring);
        graphics::TextAttributes attributes;
        attributes.font = graphics::Font::systemFont(side * 0.36, graphics::FontWeight::bold);
        attributes.foregroundColor = mark;
        const graphics::AttributedString initial("V", attributes);
        const auto size = graphics::measureText(initial);
        ctx.draw(initial, graphics::Point{(side - size.width) / 2, (side - size.height) / 2});
    });
}

std::optional<graphics::Image> AppIconArt::named(const std::string& name, double side, double scale) {
    const auto& names = appIconNames();
    const auto found = std::find(names.begin(), names.end(), name);
    if (found == names.end()) return std::nullopt;
    return image(static_cast<int>(found - names.begin()), side, scale);
}
