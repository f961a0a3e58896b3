/*
 * Lays out a pie card: the constructor settles the size, and body stacks title row, pie and
 * optional legend in a column over a rounded background. One style supplies the colours whatever
 * the colour scheme is.
 */
#include "app/charts/PieChartView.hpp"

#include "app/charts/ChartForm.hpp"
#include "app/charts/PieChartRow.hpp"
#include "platform/declarative/Image.hpp"
#include "platform/declarative/ImageView.hpp"
#include "platform/declarative/Shape.hpp"
#include "platform/declarative/Stack.hpp"
#include "platform/declarative/Text.hpp"

using namespace declarative;

// The form is compared by its whole size, so only an exact match with the large form is replaced;
// other sizes are kept as given. body dereferences the style, so it must not be null.
PieChartView::PieChartView(std::vector<double> data_, std::string title_, std::optional<std::string> legend_,
                           std::shared_ptr<ChartStyle> style_, Size form, bool dropShadow_)
    : data(std::move(data_)), title(std::move(title_)), legend(std::move(legend_)), style(std::move(style_)),
      formSize(form == ChartForm::large ? ChartForm::extraLarge : form), dropShadow(dropShadow_) {}

AnyView PieChartView::body(const Environment&) const {
    // The slices all share the accent colour, so the outline in the background colour is what
    // separates neighbours.
    AnyView pie = AnyView(PieChartRow{data, style->backgroundColor(), style->accentColor()})
                      .foregroundColor(style->accentColor());
    // Must happen before the column is built, since the column takes the pie as it is at that
    // point.
    if (!legend) pie = pie.padding(12).offset(0, -10);
    std::vector<AnyView> column{
        HStack({Text::verbatim(title).font(Font::headline()).foregroundColor(style->textColor()), Spacer(),
                ImageView(Image::systemName("chart.pie.fill"))
                    .imageScale(ImageScale::large)
                    .foregroundColor(style->legendTextColor())})
            .padding(),
        pie};
    if (legend)
        column.push_back(Text::verbatim(*legend)
                             .font(Font::headline())
                             .foregroundColor(style->legendTextColor())
                             .padding());
    // The background is clipped before the shadow is added, so the shadow follows the rounded
    // corners and is not cut off itself. Without a drop shadow its radius is 0.
    return ZStack({ColorView(style->backgroundColor())
                       .clipShape(Shape::roundedRectangle(20, RoundedCornerStyle::continuous))
                       .shadow(style->dropShadowColor(), dropShadow ? 12 : 0),
                   VStack(HorizontalAlignment::leading, std::nullopt, column)})
        .frame(formSize.width, formSize.height);
}
