/*
 * Builds the widget line chart as a stack of layers sized from the space it is given. The
 * constructor only stores its inputs and wraps the values in a ChartData; the layout happens in
 * body, which picks the fill and line colours for the colour scheme and, once a GeometryReader
 * reports the size, stacks a clear gap, a band holding a KTLine and a solid block, with a gradient
 * wash on top. A second, nested GeometryReader measures the room left for the line, since the
 * frame to scale the series into is known only there.
 */
#include "app/charts/KTLineView.hpp"

#include "app/charts/Colors.hpp"
#include "app/charts/KTLine.hpp"
#include "app/preferences/ThemeManager.hpp"
#include "app/preferences/ThemeSettings.hpp"
#include "platform/declarative/GeometryReader.hpp"
#include "platform/declarative/Shape.hpp"
#include "platform/declarative/Stack.hpp"
#include "platform/declarative/StandardColor.hpp"

using namespace declarative;

// Copies of the view share the one ChartData made here through the shared pointer, so capturing
// the view in the closures of body does not duplicate that object.
KTLineView::KTLineView(const std::vector<double>& values, double topOffset_, double padding_,
                       std::optional<graphics::Color> chartFillColor_, bool showHigh, bool showLow,
                       bool standby, std::vector<double> xValues_)
    : data(std::make_shared<ChartData>(values)), topOffset(topOffset_), padding(padding_),
      chartFillColor(chartFillColor_), isStandbyMode(standby), xValues(std::move(xValues_)),
      showHighIndicator(showHigh), showLowIndicator(showLow) {}

// A fill passed to the constructor wins in both schemes; the theme is consulted only for the light
// one.
graphics::Color KTLineView::fillColor(ColorScheme scheme) const {
    if (chartFillColor) return *chartFillColor;
    if (scheme == ColorScheme::dark) return graphics::Color::hsb(0.58, 0.88, 0.25);
    return ThemeManager::palette(ThemeSettings::current()->themeColorSelected()).light.secondaryBackground;
}

graphics::Color KTLineView::lineColor(ColorScheme scheme) {
    auto palette = ThemeManager::palette(ThemeSettings::current()->themeColorSelected());
    return palette.roles(scheme == ColorScheme::dark ? ThemeMode::dark : ThemeMode::light).accent;
}

AnyView KTLineView::body(const Environment& environment) const {
    bool dark = environment.colorScheme == ColorScheme::dark;
    graphics::Color fill = fillColor(environment.colorScheme), line = lineColor(environment.colorScheme);
    // The closure captures a copy of the view rather than `this`, so it stays valid if it runs
    // after this object is gone.
    auto self = *this;
    return GeometryReader([self, dark, fill, line](const GeometryProxy& g) {
        double w = g.size.width, h = g.size.height;
        // The line band and the solid block each take half of what the clear gap leaves, so the
        // three add up to h. With h = 200 and topOffset = 0.25 the gap is 50 and both parts are
        // 75.
        double band = h * (1 - self.topOffset) * 0.5;
        // The designated initialisers must follow the order in which KTLine declares its fields.
        // showFull is left out and keeps its default of false. Both bounds are nullopt, the case
        // in which LineGeometry::stepHeight scales by the series' own smallest and largest value.
        KTLine chartLine{.data = self.data,
                         .frame = {},
                         .touchLocation = self.indicatorLocation.binding(),
                         .showIndicator = self.hideHorizontalLines.binding(),
                         .minDataValue = Binding<std::optional<double>>::constant(std::nullopt),
                         .maxDataValue = Binding<std::optional<double>>::constant(std::nullopt),
                         .showBackground = true,
                         .showHighIndicator = self.showHighIndicator,
                         .showLowIndicator = self.showLowIndicator,
                         .ChartFillColor = fill,
                         .ChartLineColor = line,
                         .gradient = {Colors::GradientPurple(), Colors::GradientNeonBlue()},
                         .index = 0,
                         .padding = self.padding,
                         .curvedLines = true,
                         .chartLineThicknessFactor = self.isStandbyMode ? 2.5 : 1.0,
                         .xValues = self.xValues};
        auto lineReader = GeometryReader([chartLine](const GeometryProxy& reader) {
            // The captured chartLine is const inside the closure, so the measured frame goes into
            // a copy.
            KTLine l = chartLine;
            l.frame = Binding<Rect>::constant(reader.localFrame());
            return AnyView(l);
        });
        LinearGradient wash = dark
                                  ? LinearGradient{Gradient({StandardColor::black(), StandardColor::clear()}),
                                                   UnitPoint::bottom(), UnitPoint::top()}
                                  : LinearGradient{Gradient({StandardColor::white(), StandardColor::clear()}),
                                                   UnitPoint::bottom(), UnitPoint::center()};
        // Order matters here, as later children lie over earlier ones. The line is lifted by 10
        // and a strip of the fill colour, 10 high, sits at the band's bottom edge, so no gap opens
        // between the line's area and the block below.
        return ZStack(
            {VStack(HorizontalAlignment::center, 0,
                    {ColorView(StandardColor::clear())
                         .frame(std::nullopt, h * self.topOffset)
                         .accessibilityIdentifier("KTLineView.topSpace"),
                     ZStack(Alignment::bottom(),
                            {ColorView(fill).frame(std::nullopt, 10), lineReader.offset(0, -10)})
                         .frame(w, band)
                         .accessibilityIdentifier("KTLineView.band"),
                     ColorView(fill).frame(std::nullopt, band).accessibilityIdentifier("KTLineView.block")}),
             GradientView(wash)
                 .blendMode(dark ? graphics::BlendMode::darken : graphics::BlendMode::lighten)
                 .opacity(dark ? 0.3 : 1.0)});
    });
}
