#include "app/converter/ExpressionTail.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string_view>
#include <tuple>
#include <vector>

#include <unicode/utf8.h>

#include "platform/graphics/Text.hpp"

namespace {

// What an expression shows besides letters and spaces; only these count towards a tail's width.
constexpr std::array<std::string_view, 21> kMeasured{"0",      "1",      "2",      "3", "4", "5", "6",
                                                     "7",      "8",      "9",      ".", ",", "+", "-",
                                                     "\u2212", "\u00D7", "\u00F7", "(", ")", "%", "^"};

using Advances = std::array<double, kMeasured.size()>;

// Each of those characters' advance, the narrower of its two fonts', measured once per pair of
// fonts.
Advances advances(const graphics::Font& font, const graphics::Font& smallFont) {
    static std::vector<std::tuple<graphics::Font, graphics::Font, Advances>> known;
    for (const auto& [f, s, widths] : known)
        if (f == font && s == smallFont) return widths;
    Advances widths;
    widths.fill(std::numeric_limits<double>::infinity());
    for (const graphics::Font& f : {font, smallFont}) {
        graphics::TextAttributes attributes;
        attributes.font = f;
        for (std::size_t i = 0; i < kMeasured.size(); ++i)
            widths[i] = std::min(
                widths[i],
                graphics::TextLayout(graphics::AttributedString(std::string(kMeasured[i]), attributes), 0, 1)
                    .size()
                    .width);
    }
    return std::get<2>(known.emplace_back(font, smallFont, widths));
}

} // namespace

std::string expressionTail(const std::string& text, double room, const graphics::Font& font,
                           const graphics::Font& smallFont) {
    if (room <= 0) return text;
    const Advances widths = advances(font, smallFont);
    // A quarter more than the room, for pairs the fonts set closer than their characters alone.
    const double needed = room * 1.25;
    double width = 0;
    for (auto i = static_cast<int32_t>(text.size()); i > 0;) {
        const int32_t end = i;
        UChar32 c;
        U8_PREV(text.data(), 0, i, c);
        const auto found = std::find(kMeasured.begin(), kMeasured.end(),
                                     std::string_view(text.data() + i, static_cast<std::size_t>(end - i)));
        if (found == kMeasured.end()) continue;
        width += widths[static_cast<std::size_t>(found - kMeasured.begin())];
        if (width >= needed) return text.substr(static_cast<std::size_t>(i));
    }
    return text;
}
