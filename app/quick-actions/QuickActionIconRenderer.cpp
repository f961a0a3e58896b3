/*
 * Turns an icon description into a finished image in two stages: a visitor composes the picture
 * for the kind of icon held, then the result is tinted as a whole. Kinds that carry a symbol draw
 * it on an enlarged background, while a plain asset is used at its own size. A missing asset ends
 * either path early with no image.
 */
#include "app/quick-actions/QuickActionIconRenderer.hpp"

#include <type_traits>

#include "app/interface-kit/ImageUtilities.hpp"
#include "app/preferences/ThemeManager.hpp"
#include "app/quick-actions/KeypadIcons.hpp"
#include "app/quick-actions/KeypadImages.hpp"
#include "packages/rates/KTCurrencyManager.hpp"
#include "platform/graphics/Font.hpp"
#include "platform/graphics/GraphicsContext.hpp"

namespace {

// The size follows the user's text size through the body metrics, and the bold text setting raises
// the weight one step.
graphics::Font symbolFont(double size) {
    return graphics::Font::systemFont(graphics::FontMetrics::body().scaledValue(size),
                                      graphics::isBoldTextEnabled() ? graphics::FontWeight::medium
                                                                    : graphics::FontWeight::regular);
}

std::string symbolOf(const std::string& code) {
    return KTCurrencyManager::shared().getCurrencyObject(code).symbol;
}

// The background at twice its size, so that the symbols' fonts fit in it.
std::optional<graphics::Image> background(const std::string& name) {
    auto base = KeypadIcons::named(name);
    if (!base) return std::nullopt;
    return KeypadImages::resized(*base, {base->width() * 2, base->height() * 2});
}

} // namespace

std::optional<graphics::Image> QuickActionIconRenderer::image(const QuickActionIcon& icon) {
    const graphics::Color tint = ThemeManager::tintColor();
    // The return type is spelled out because the branches return both nullopt and images, and
    // std::visit needs one type for all of them.
    std::optional<graphics::Image> finished = std::visit(
        [&](const auto& i) -> std::optional<graphics::Image> {
            using I = std::decay_t<decltype(i)>;
            if constexpr (std::is_same_v<I, QuickActionAssetIcon>) {
                return KeypadIcons::named(i.name);
            } else if constexpr (std::is_same_v<I, QuickActionSymbolIcon>) {
                auto base = background(i.background);
                if (!base) return std::nullopt;
                return imageWithFittedText(symbolOf(i.currencyCode), *base, tint, symbolFont(38));
            } else if constexpr (std::is_same_v<I, QuickActionPairIcon>) {
                auto base = background(i.background);
                if (!base) return std::nullopt;
                return imageWithText(symbolOf(i.upperCurrencyCode), symbolOf(i.lowerCurrencyCode), *base,
                                     tint, symbolFont(28));
            } else {
                // The remaining alternative, the system symbol, lands here; a type added to the
                // variant would too, and would need its own branch above.
                auto base = background(i.background);
                if (!base) return std::nullopt;
                const double side = base->width();
                const std::string symbol = i.symbolName;
                return graphics::ImageRenderer(base->size(), KeypadImages::scale())
                    .image([&](graphics::GraphicsContext& ctx) {
                        ctx.draw(*base, graphics::Rect{0, 0, side, base->height()});
                        // The symbol takes half the width and sits a little above the centre: on
                        // an 80 by 80 background it fills 40 by 40 from x 20, y 17, where y 20
                        // would be centred.
                        ctx.drawSymbol(symbol, graphics::Rect{side / 4, 0.85 * side / 4, side / 2, side / 2},
                                       tint);
                    });
            }
        },
        icon);
    if (!finished) return std::nullopt;
    return tinted(*finished, tint);
}
