/*
 * Lays out a chart card whose top part switches between a header and a large value. The drag
 * handlers write three states: the touch location, which the Line reads for its indicator, the
 * flag that switches the top part and shows that indicator, and the current value, which
 * nearestPoint looks up. Ending a drag only clears the flag, so the last location and value remain
 * stored until the next drag overwrites them.
 */
#include "app/charts/LineChartView.hpp"

#include "app/charts/ChartIndex.hpp"
#include "app/charts/Line.hpp"
#include "app/charts/RateChange.hpp"
#include "app/charts/Styles.hpp"
#include "platform/declarative/GeometryReader.hpp"
#include "platform/declarative/Shape.hpp"
#include "platform/declarative/Stack.hpp"
#include "platform/declarative/Text.hpp"

using namespace declarative;

// The chart area takes the full width of the form and half of its height; formSize keeps the whole
// form for the column.
LineChartView::LineChartView(const std::vector<double>& values, std::string title_,
                             std::optional<std::string> legend_, std::shared_ptr<ChartStyle> style_,
                             Size form, std::optional<int> rateValue_, bool dropShadow_,
                             std::string valueSpecifier_)
    : data(std::make_shared<ChartData>(values)), title(std::move(title_)), legend(std::move(legend_)),
      style(std::move(style_)), formSize(form), dropShadow(dropShadow_),
      valueSpecifier(std::move(valueSpecifier_)), frame{form.width, form.height / 2}, rateValue(rateValue_) {
    // This reads the member because style_ has already been moved from. The style must not be
    // null, as it is dereferenced here.
    darkModeStyle = style->darkModeStyle() ? style->darkModeStyle() : Styles::lineViewDarkMode();
}

// With a width of 300 and four values the step is 100, so x = 149 picks index 1 and x = 150 picks
// index 2. An x of -40 still rounds to index 0, while -50 rounds to -1 and leaves currentValue
// alone. An empty series fails the size check whatever the index.
void LineChartView::nearestPoint(double x, double width) const {
    auto v = data->onlyPoints();
    double step = width / (static_cast<double>(v.size()) - 1);
    auto i = chartIndex(x / step, IndexRounding::halfAwayFromZero);
    if (i && *i >= 0 && *i < static_cast<long>(v.size())) currentValue.set(v[static_cast<std::size_t>(*i)]);
}

AnyView LineChartView::body(const Environment& environment) const {
    // A reference to the chosen pointer is enough here, since it is used only while body runs and
    // no closure captures it.
    const auto& c = environment.colorScheme == ColorScheme::dark ? darkModeStyle : style;
    std::vector<AnyView> column;
    if (!showIndicatorDot.get()) {
        std::vector<AnyView> header{
            Text::verbatim(title).font(Font::title()).bold().foregroundColor(c->textColor())};
        if (legend)
            header.push_back(
                Text::verbatim(*legend).font(Font::callout()).foregroundColor(c->legendTextColor()));
        // Without a rate an empty row takes its place, so the header still ends in a row.
        header.push_back(rateValue ? rateChangeRow(rateValue) : HStack({}));
        column.push_back(
            VStack(HorizontalAlignment::leading, 8, header).padding(Edge::leading | Edge::top).id("header"));
    } else {
        column.push_back(HStack({Spacer(),
                                 Text::number(currentValue.get(), valueSpecifier)
                                     .font(Font::system(41, graphics::FontWeight::bold))
                                     .offset(0, 30),
                                 Spacer()})
                             .id("value"));
    }
    column.push_back(Spacer().id("space"));
    auto self = *this;
    // The extra 30 in height matches the padding that Line keeps free above its curve. For a form
    // 240 high, frame.height is 120, the chart is 150 high, and the curve itself spans 120.
    column.push_back(GeometryReader([self](const GeometryProxy& g) {
                         return AnyView(
                             Line{.data = self.data,
                                  .frame = Binding<Rect>::constant(g.localFrame()),
                                  .touchLocation = self.touchLocation.binding(),
                                  .showIndicator = self.showIndicatorDot.binding(),
                                  .minDataValue = Binding<std::optional<double>>::constant(std::nullopt),
                                  .maxDataValue = Binding<std::optional<double>>::constant(std::nullopt)});
                     })
                         .frame(frame.width, frame.height + 30)
                         .clipShape(Shape::roundedRectangle(20, RoundedCornerStyle::continuous))
                         .offset(0, 0)
                         .id("chart"));
    return ZStack({Shape::roundedRectangle(20, RoundedCornerStyle::continuous)
                       .fill(c->backgroundColor())
                       .frame(frame.width, 240)
                       .shadow(style->dropShadowColor(), dropShadow ? 8 : 0),
                   VStack(HorizontalAlignment::leading, std::nullopt, column)
                       .frame(formSize.width, formSize.height)})
        .gesture(DragGesture(10)
                     .onChanged([self](const DragGestureValue& v) {
                         self.touchLocation.set(v.location);
                         self.showIndicatorDot.set(true);
                         // The width passed is the one the chart is framed with, so the steps used
                         // for the lookup match those of the drawn line.
                         self.nearestPoint(v.location.x, self.frame.width);
                     })
                     .onEnded([self](const DragGestureValue&) { self.showIndicatorDot.set(false); }));
}
