/*
 * Builds the card from four pieces of state that the drag handlers write and the body reads. A
 * drag stores the touch as a fraction of the card's width, looks up the point under it and raises
 * the flags that swap the title for the value and, on a medium card with labelled data, the legend
 * for the callout. Ending the drag lowers the flags and moves the touch off the bars.
 */
#include "app/charts/BarChartView.hpp"

#include <algorithm>

#include "app/charts/BarChartRow.hpp"
#include "app/charts/ChartForm.hpp"
#include "app/charts/ChartIndex.hpp"
#include "app/charts/LabelView.hpp"
#include "app/charts/Styles.hpp"
#include "platform/declarative/ImageView.hpp"
#include "platform/declarative/Shape.hpp"
#include "platform/declarative/Stack.hpp"
#include "platform/declarative/Text.hpp"

using namespace declarative;

BarChartView::BarChartView(std::shared_ptr<ChartData> data_, std::string title_,
                           std::optional<std::string> legend_, std::shared_ptr<ChartStyle> style_, Size form,
                           bool dropShadow_, Image cornerImage_, std::string valueSpecifier_)
    : data(std::move(data_)), title(std::move(title_)), legend(std::move(legend_)), style(std::move(style_)),
      formSize(form), dropShadow(dropShadow_), cornerImage(std::move(cornerImage_)),
      valueSpecifier(std::move(valueSpecifier_)) {
    // The style is dereferenced, so it must not be null. ChartStyle holds its dark counterpart
    // weakly; this member keeps a strong reference as long as the card lives, and takes the orange
    // dark preset when none is set or it has expired.
    darkModeStyle = style->darkModeStyle() ? style->darkModeStyle() : Styles::barChartStyleOrangeDark();
}

std::optional<ChartPoint> BarChartView::currentPoint() const {
    const auto& points = data->points();
    double w = formSize.width, n = static_cast<double>(points.size());
    if (points.empty()) return std::nullopt;
    // The quotient equals touch × count: at width 180 with 4 points, a touch of 0.6 gives 108 / 45
    // = 2.4, hence point 2. A zero width gives 0 / 0, which chartIndex answers with none.
    auto i = chartIndex((touchLocation.get() * w) / (w / n), IndexRounding::down);
    if (!i) return std::nullopt;
    // A drag may leave the card, and the resting touch is -1, so the index can fall outside the
    // series; here it becomes the nearest valid one.
    return points[static_cast<std::size_t>(std::clamp<long>(*i, 0, static_cast<long>(points.size()) - 1))];
}

double BarChartView::calloutOffset() const {
    double w = formSize.width;
    // At width 180 the start is held between 10 and 70: a touch of 0.5 gives 90 - 50 = 40, and 0.9
    // gives 112, held to 70.
    return std::min(std::max(touchLocation.get() * w - 50, 10.0), w - 110);
}

double BarChartView::calloutArrowOffset() const {
    double w = formSize.width, x = touchLocation.get() * w - 50;
    // Returns what calloutOffset cut off, so both must use the same bounds. At width 180 a touch
    // of 0.1 gives -32, and the arrow moves by -42; a touch of 0.9 gives 112 - 70 = 42.
    if (x < 10) return x - 10;
    if (x > w - 110) return x - (w - 110);
    return 0;
}

void BarChartView::dragChanged(Point location) const {
    // Stored before the lookup below, because currentPoint works from the stored touch and not
    // from the location passed in.
    touchLocation.set(location.x / formSize.width);
    showValue.set(true);
    auto point = currentPoint();
    currentValue.set(point ? point->value : 0);
    // In the medium form the legend occupies the place under the bars; this flag makes the body
    // put the callout there instead.
    if (data->valuesGiven() && formSize == ChartForm::medium) showLabelValue.set(true);
}

void BarChartView::dragEnded() const {
    showValue.set(false);
    showLabelValue.set(false);
    // -1 lies left of every slot, so no bar stays enlarged. The last value stays in currentValue,
    // hidden because the title is back.
    touchLocation.set(-1);
}

AnyView BarChartView::body(const Environment& environment) const {
    const auto& c = environment.colorScheme == ColorScheme::dark ? darkModeStyle : style;
    bool large = formSize == ChartForm::large, medium = formSize == ChartForm::medium;
    std::vector<AnyView> header{
        (showValue.get() ? Text::number(currentValue.get(), valueSpecifier) : Text::verbatim(title))
            .font(Font::headline())
            .foregroundColor(c->textColor())};
    // The large card has its legend beside the title, and drops it while the value is shown.
    if (large && legend && !showValue.get())
        header.push_back(
            Text::verbatim(*legend).font(Font::callout()).foregroundColor(c->accentColor()).id("legend"));
    header.push_back(Spacer().id("space"));
    header.push_back(ImageView(cornerImage)
                         .imageScale(ImageScale::large)
                         .foregroundColor(c->legendTextColor())
                         .id("image"));
    std::vector<AnyView> column{
        HStack(header).padding(),
        BarChartRow{data->onlyPoints(), c->accentColor(), c->gradientColor(), touchLocation.binding()}};
    auto point = currentPoint();
    // The medium card's legend takes precedence over the callout until a drag over labelled data
    // raises showLabelValue.
    if (legend && medium && !showLabelValue.get()) {
        column.push_back(Text::verbatim(*legend)
                             .font(Font::headline())
                             .foregroundColor(c->legendTextColor())
                             .padding()
                             .id("legend"));
    } else if (data->valuesGiven() && point) {
        column.push_back(AnyView(LabelView{Binding<double>::constant(calloutArrowOffset()),
                                           Binding<std::string>::constant(point->label)})
                             .offset(calloutOffset(), -6)
                             .foregroundColor(c->legendTextColor())
                             .id("callout"));
    }
    // The gesture handlers run after this call has returned, so they capture a copy of the view
    // and not this.
    auto self = *this;
    return ZStack({ColorView(c->backgroundColor())
                       .clipShape(Shape::roundedRectangle(20, RoundedCornerStyle::continuous))
                       .shadow(style->dropShadowColor(), dropShadow ? 8 : 0),
                   VStack(HorizontalAlignment::leading, std::nullopt, column)})
        .frame(FlexibleFrame{.minWidth = formSize.width,
                             .maxWidth = large ? infinity : formSize.width,
                             .minHeight = formSize.height,
                             .maxHeight = formSize.height})
        .gesture(DragGesture(10)
                     .onChanged([self](const DragGestureValue& v) { self.dragChanged(v.location); })
                     .onEnded([self](const DragGestureValue&) { self.dragEnded(); }))
        .gesture(TapGesture());
}
