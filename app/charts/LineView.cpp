/*
 * Shows a titled line chart that can be read by dragging across it. A drag goes through
 * dragChanged, which stores the positions and has closestDataPoint look up the value; body then
 * draws the grid, the line with its indicator and a magnifier from those states. The flag
 * hideHorizontalLines does two jobs: it reduces the grid to its lowest line and also switches on
 * the line's indicator.
 */
#include "app/charts/LineView.hpp"

#include "app/charts/ChartIndex.hpp"
#include "app/charts/Legend.hpp"
#include "app/charts/Line.hpp"
#include "app/charts/MagnifierRect.hpp"
#include "app/charts/Styles.hpp"
#include "platform/declarative/GeometryReader.hpp"
#include "platform/declarative/Shape.hpp"
#include "platform/declarative/Stack.hpp"
#include "platform/declarative/Text.hpp"

using namespace declarative;

LineView::LineView(const std::vector<double>& values, std::optional<std::string> title_,
                   std::optional<std::string> legend_, std::shared_ptr<ChartStyle> style_,
                   std::string valueSpecifier_)
    : data(std::make_shared<ChartData>(values)), title(std::move(title_)), legend(std::move(legend_)),
      style(std::move(style_)), valueSpecifier(std::move(valueSpecifier_)) {
    // The style must not be null. When it brings no dark variant, the shared dark line style is
    // used.
    darkModeStyle = style->darkModeStyle() ? style->darkModeStyle() : Styles::lineViewDarkMode();
}

void LineView::dragChanged(Point p, double width) const {
    dragLocation.set(p);
    // The line is drawn lineInset to the right, so the touch is moved back by the same amount to
    // match the line's own coordinates, and held at 0 for touches left of it.
    indicatorLocation.set(Point{p.x - lineInset > 0 ? p.x - lineInset : 0, 32});
    opacity.set(1);
    // The width less the inset is the width the Line is framed with, which keeps the steps here
    // equal to the drawn ones. The call also sets currentDataNumber, the number the magnifier
    // shows.
    closestPoint.set(closestDataPoint(p, width - lineInset, chartHeight));
    hideHorizontalLines.set(true);
}

// The positions and the last number stay stored; the magnifier merely becomes transparent.
void LineView::dragEnded() const {
    opacity.set(0);
    hideHorizontalLines.set(false);
}

Point LineView::closestDataPoint(Point p, double width, double /*height*/) const {
    auto v = data->onlyPoints();
    double step = width / (static_cast<double>(v.size()) - 1);
    // Rounding down selects the point at or before the shifted x: with a width of 300 and four
    // values the step is 100, so 199 gives index 1 and 200 gives index 2.
    auto i = chartIndex((p.x - dragShift) / step, IndexRounding::down);
    // Outside the series, or without an index, currentDataNumber keeps its previous value and the
    // point falls back to the origin.
    if (!i || *i < 0 || *i >= static_cast<long>(v.size())) return {0, 0};
    currentDataNumber.set(v[static_cast<std::size_t>(*i)]);
    // Nothing reads the vertical coordinate; the point stays on the base line.
    return {static_cast<double>(*i) * step, 0};
}

AnyView LineView::body(const Environment& environment) const {
    const auto& c = environment.colorScheme == ColorScheme::dark ? darkModeStyle : style;
    // The closures below hold copies of the view and of the chosen style pointer, so they do not
    // depend on `this` or on the local reference c.
    auto self = *this;
    return GeometryReader([self, c](const GeometryProxy& outer) {
        double W = outer.size.width;
        std::vector<AnyView> rows;
        if (self.title)
            rows.push_back(Text::verbatim(*self.title)
                               .font(Font::title())
                               .bold()
                               .foregroundColor(c->textColor())
                               .offset(0, 20));
        if (self.legend)
            rows.push_back(Text::verbatim(*self.legend)
                               .font(Font::callout())
                               .foregroundColor(c->legendTextColor())
                               .offset(0, 20));
        auto inner = GeometryReader([self, c](const GeometryProxy& area) {
            double w = area.size.width, h = area.size.height;
            std::vector<AnyView> layers{ColorView(c->backgroundColor())};
            // The grid waits for showLegend, which is set once the line below has appeared.
            if (self.showLegend.get())
                layers.push_back(AnyView(Legend{self.data, Binding<Rect>::constant(area.localFrame()),
                                                self.hideHorizontalLines.binding()})
                                     .id("legend"));
            // The frame is narrower by lineInset because the layer is shifted right by that much;
            // otherwise the line would run past the right edge. With showBackground off no fill is
            // drawn under it.
            Line line{.data = self.data,
                      .frame = Binding<Rect>::constant(Rect{0, 0, w - lineInset, h}),
                      .touchLocation = self.indicatorLocation.binding(),
                      .showIndicator = self.hideHorizontalLines.binding(),
                      .minDataValue = Binding<std::optional<double>>::constant(std::nullopt),
                      .maxDataValue = Binding<std::optional<double>>::constant(std::nullopt),
                      .showBackground = false,
                      .gradient = self.style->gradientColor()};
            auto shown = self.showLegend;
            layers.push_back(AnyView(line)
                                 .offset(lineInset, -20)
                                 .onAppear([shown] { shown.set(true); })
                                 .onDisappear([shown] { shown.set(false); })
                                 .id("line"));
            return ZStack(layers);
        });
        // The magnifier is centred in its stack, so half the width is subtracted to bring its
        // centre under the finger: a touch at W / 2 gives an offset of 0. It stays in the layout
        // all the time, and only its opacity shows or hides it.
        auto magnifier = AnyView(MagnifierRect{self.currentDataNumber.binding(), self.valueSpecifier})
                             .opacity(self.opacity.get())
                             .offset(self.dragLocation.get().x - W / 2, 36);
        // The gesture is attached to the framed stack rather than to the whole column, so the
        // title and legend rows are not part of the drag area.
        rows.push_back(ZStack({inner.frame(W, chartHeight).offset(0, 40), magnifier})
                           .frame(W, chartHeight)
                           .gesture(DragGesture(10)
                                        .onChanged([self, W](const DragGestureValue& v) {
                                            self.dragChanged(v.location, W);
                                        })
                                        .onEnded([self](const DragGestureValue&) { self.dragEnded(); })));
        return VStack(HorizontalAlignment::leading, 8, rows);
    });
}
