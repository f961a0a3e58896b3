/*
 * Supplies fixed looks and small text helpers to the widget's views as stateless functions that
 * can be called in any order. Colours, opacity and metrics are plain arithmetic or constants,
 * while the flag and the amounts lean on the currency object and the formatter. An empty result
 * from the formatter passes straight through to the caller.
 */
#include "app/widget-shared/WidgetStyle.hpp"

#include "app/preferences/FormatterManager.hpp"
#include "platform/declarative/ImageView.hpp"
#include "platform/declarative/Shape.hpp"

using declarative::AnyView;

double WidgetStyle::dim(declarative::ColorScheme scheme) {
    return scheme == declarative::ColorScheme::dark ? 0.5 : 0.8;
}

graphics::Color WidgetStyle::ktGreen() {
    return graphics::Color::rgb(0.20, 0.78, 0.35);
}

graphics::Color WidgetStyle::ktRed() {
    return graphics::Color::rgb(1.0, 0.27, 0.23);
}

// The free width follows from the height through the fit ratio, and the clip comes last so that
// the corners are cut from the flag at its final size.
AnyView WidgetStyle::flag(const KTCurrency& currency, double height) {
    return declarative::ImageView::resizable(currency.FlagViewImage(false))
        .aspectRatio(std::nullopt, declarative::ContentMode::fit)
        .frame(std::nullopt, height)
        .fixedSize(true, false)
        .clipShape(declarative::Shape::roundedRectangle(1.6666666666666667,
                                                        declarative::RoundedCornerStyle::continuous));
}

std::optional<std::string> WidgetStyle::formatted(std::optional<double> value, const std::string& code,
                                                  KTCurrencyDecimal mode) {
    return FormatterManager::formattedAmount(value, code, true, false, mode, false, true);
}

// Ascent less cap height is the gap above the capitals, 0.242 of the size. For sizes 10 and 20
// with a raise of 1 that gives 4.84 - 2.42 - 1 = 1.42.
double WidgetStyle::capAlignment(double symbolSize, double valueSize, double raise) {
    return (ascent(valueSize) - capHeight(valueSize)) - (ascent(symbolSize) - capHeight(symbolSize)) - raise;
}

std::string WidgetStyle::trimmed(const std::string& text) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    std::size_t b = 0, e = text.size();
    while (b < e && blank(text[b]))
        ++b;
    while (e > b && blank(text[e - 1]))
        --e;
    std::string out = text.substr(b, e - b);
    // Formatters put no-break spaces around signs; they are blanks too.
    const std::string nbsp = "\xC2\xA0", nnbsp = "\xE2\x80\xAF";
    // Taking off one kind of no-break space can uncover the other, so passes repeat until one
    // removes nothing. The size checks keep the subtraction from wrapping on short text.
    for (bool again = true; again;) {
        again = false;
        for (const auto& s : {nbsp, nnbsp}) {
            if (out.size() >= s.size() && out.compare(0, s.size(), s) == 0)
                out.erase(0, s.size()), again = true;
            if (out.size() >= s.size() && out.compare(out.size() - s.size(), s.size(), s) == 0)
                out.erase(out.size() - s.size()), again = true;
        }
    }
    return out;
}
