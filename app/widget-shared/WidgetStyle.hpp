#pragma once
// What the rate-graph widget's pieces share: the dim opacity, the named colours, the small flag,
// amounts formatted for the widget and the text metrics that line a symbol up with a rate.
#include <optional>
#include <string>

#include "app/preferences/KTCurrencyDecimal.hpp"
#include "packages/rates/KTCurrency.hpp"
#include "platform/declarative/AnyView.hpp"

class WidgetStyle {
  public:
    WidgetStyle() = delete;

    // 0.5 in the dark scheme, 0.8 otherwise.
    static double dim(declarative::ColorScheme scheme);
    // The asset colours of the high and the low value.
    static graphics::Color ktGreen();
    static graphics::Color ktRed();
    // The currency's flag (never the sign's symbol), fitted to `height`, its corners rounded.
    static declarative::AnyView flag(const KTCurrency& currency, double height);
    // The amount without a sign, by the decimal mode, smart rounding on; none when it cannot be
    // formatted.
    static std::optional<std::string> formatted(std::optional<double> value, const std::string& code,
                                                KTCurrencyDecimal mode);
    // Cap height and ascent of the system font at `size` (Inter's proportions).
    static double capHeight(double size) { return size * 0.727; }
    static double ascent(double size) { return size * 0.969; }
    // How far down a top-aligned text of `symbolSize` moves so that its capitals start where those
    // of a text of `valueSize` start, less `raise`.
    static double capAlignment(double symbolSize, double valueSize, double raise);
    // Blanks and line breaks trimmed from both ends.
    static std::string trimmed(const std::string& text);
};
