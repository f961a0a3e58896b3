/*
 * Draws several series as one card. The constructor turns each pair of values and gradient into a
 * shared data object; body takes the extremes over all of them and hands the same two numbers to
 * each line, so the lines can be compared by height. The lines also share the view's touch
 * location and indicator state, and the end of a drag switches the indicator off. Text and
 * background colours come from the style that matches the colour scheme.
 */
#include "app/charts/MultiLineChartView.hpp"

#include <algorithm>

#include "app/charts/Line.hpp"
#include "app/charts/RateChange.hpp"
#include "app/charts/Styles.hpp"
#include "platform/declarative/GeometryReader.hpp"
#include "platform/declarative/Shape.hpp"
#include "platform/declarative/Stack.hpp"
#include "platform/declarative/StandardColor.hpp"
#include "platform/declarative/Text.hpp"

using namespace declarative;

namespace {
std::vector<double> allValues(const std::vector<std::shared_ptr<MultiLineChartData>>& data) {
    std::vector<double> out;
    for (const auto& d : data) {
        auto v = d->onlyPoints();
        out.insert(out.end(), v.begin(), v.end());
    }
    return out;
}
} // namespace

// `style_` must not be null, because the style is asked for its dark variant below. The chart
// frame gets the form's full width and half its height, so a 360 x 240 form gives 360 x 120.
MultiLineChartView::MultiLineChartView(
    const std::vector<std::pair<std::vector<double>, GradientColor>>& series, std::string title_,
    std::optional<std::string> legend_, std::shared_ptr<ChartStyle> style_, Size form,
    std::optional<int> rateValue_, bool dropShadow_, std::string valueSpecifier_)
    : title(std::move(title_)), legend(std::move(legend_)), style(std::move(style_)), formSize(form),
      dropShadow(dropShadow_),
      valueSpecifier(std::move(valueSpecifier_)), frame{form.width, form.height * 0.5},
      rateValue(rateValue_) {
    for (const auto& [values, gradient] : series)
        data.push_back(std::make_shared<MultiLineChartData>(values, gradient));
    // Reads the member, since `style_` has been moved from by now. A style without a dark variant
    // falls back to the line view's dark style.
    darkModeStyle = style->darkModeStyle() ? style->darkModeStyle() : Styles::lineViewDarkMode();
}

double MultiLineChartView::overallMinimum() const {
    auto v = allValues(data);
    // The empty test has to come first: min_element on an empty range returns the end iterator,
    // which must not be dereferenced.
    return v.empty() ? 0 : *std::min_element(v.begin(), v.end());
}

double MultiLineChartView::overallMaximum() const {
    auto v = allValues(data);
    return v.empty() ? 0 : *std::max_element(v.begin(), v.end());
}

AnyView MultiLineChartView::body(const Environment& environment) const {
    const auto& c = environment.colorScheme == ColorScheme::dark ? darkModeStyle : style;
    std::vector<AnyView> header{
        Text::verbatim(title).font(Font::title()).bold().foregroundColor(c->textColor())};
    if (legend)
        header.push_back(Text::verbatim(*legend).font(Font::callout()).foregroundColor(c->legendTextColor()));
    header.push_back(rateChangeRow(rateValue));
    // The closures below keep their own copy of the view, so they don't depend on this object
    // still being alive when they run.
    auto self = *this;
    // Taken once for the whole chart rather than for each line. With series of 1 to 5 and 100 to
    // 200, both lines are given 1 and 200 instead of their own extremes.
    double lo = overallMinimum(), hi = overallMaximum();
    auto chart = GeometryReader([self, lo, hi](const GeometryProxy& g) {
        std::vector<AnyView> lines;
        for (std::size_t i = 0; i < self.data.size(); ++i)
            lines.push_back(AnyView(Line{.data = self.data[i],
                                         .frame = Binding<Rect>::constant(g.localFrame()),
                                         .touchLocation = self.touchLocation.binding(),
                                         .showIndicator = self.showIndicatorDot.binding(),
                                         .minDataValue = Binding<std::optional<double>>::constant(lo),
                                         .maxDataValue = Binding<std::optional<double>>::constant(hi),
                                         .showBackground = false,
                                         .gradient = self.data[i]->gradient(),
                                         .index = static_cast<int>(i)}));
        return ZStack(lines);
    });
    // The chart may grow to half the form's height plus 30, which is 120 + 30 = 150 for a form 240
    // tall. The spacer takes what is left between header and chart.
    return ZStack({Shape::roundedRectangle(20, RoundedCornerStyle::continuous)
                       .fill(c->backgroundColor())
                       .frame(frame.width, 240)
                       .shadow(StandardColor::linearGray(0, 0.33), dropShadow ? 8 : 0),
                   VStack(HorizontalAlignment::leading, std::nullopt,
                          {VStack(HorizontalAlignment::leading, 8, header).padding(Edge::leading | Edge::top),
                           Spacer(0),
                           // Up to its height, in what the header leaves of the card: the title
                           // keeps its margin and the lines stay on the card.
                           chart
                               .frame(FlexibleFrame{.minWidth = frame.width,
                                                    .maxWidth = frame.width,
                                                    .minHeight = 0,
                                                    .maxHeight = frame.height + 30})
                               .clipShape(Shape::roundedRectangle(20, RoundedCornerStyle::continuous))
                               .offset(0, 0)})
                       .frame(formSize.width, formSize.height)})
        .simultaneousGesture(
            DragGesture(10)
                .onChanged([](const DragGestureValue&) {})
                .onEnded([self](const DragGestureValue&) { self.showIndicatorDot.set(false); }));
}
