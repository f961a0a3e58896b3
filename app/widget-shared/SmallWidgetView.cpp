/*
 * Builds the small widget's view tree by layering a currency caption and the current rate over a
 * line chart. One flag, isStandbyMode, picks the fonts, paddings, chart fade and identifier, while
 * the optional configuration decides how the rate's decimals are shown.
 */
#include "app/widget-shared/SmallWidgetView.hpp"

#include "app/charts/KTLineView.hpp"
#include "app/widget-shared/ChartCurrencyInfoView.hpp"
#include "app/widget-shared/CurrentCurrencyView.hpp"
#include "app/widget-shared/GraphWidgetView.hpp"
#include "packages/widget-components/ViewOperations.hpp"
#include "platform/declarative/Shape.hpp"
#include "platform/declarative/Stack.hpp"

using namespace declarative;

AnyView SmallWidgetView::body(const Environment&) const {
    // Leaves early without points, since chartData.back() below needs at least one; the identifier
    // is still set.
    if (chartData.empty()) return AnyView().accessibilityIdentifier("SmallWidgetView");
    bool s = isStandbyMode;
    AnyView chart = onCondition(
        KTLineView(chartData, 0.25, 30, std::nullopt, showHighIndicator, showLowIndicator, s, chartDates), s,
        [](AnyView v) {
            // As a mask, the gradient hides the chart where alpha is 0, at the bottom edge, and
            // shows it fully from the centre upwards.
            LinearGradient fade{Gradient(std::vector<GradientStop>{{graphics::Color::white(1, 0), 0},
                                                                   {graphics::Color::white(1, 1), 1}}),
                                UnitPoint::bottom(), UnitPoint::center()};
            return v.mask(GradientView(fade));
        });
    // Without a configuration the decimals fall back to automatic.
    KTCurrencyDecimal mode =
        configuration ? GraphWidgetView::decimalMode(*configuration) : KTCurrencyDecimal::auto_;
    // The middle Spacer pushes the two rows apart; the ones inside the rows hold the caption to
    // the leading side and the rate to the trailing side.
    AnyView info =
        VStack(HorizontalAlignment::center, 0,
               {HStack({ChartCurrencyInfoView{fromCurrency, toCurrency, showFlag,
                                              s ? Font::subheadline() : Font::system(9)},
                        Spacer(0)}),
                Spacer(),
                HStack({Spacer(0), CurrentCurrencyView{date, toCurrency, chartData.back(), !s, mode,
                                                       s ? 18.2 : 13, s ? 42.0 : 30.0}})})
            .padding(graphics::EdgeInsets{s ? 5.0 : 16.0, s ? 5.0 : 16.0, s ? 5.0 : 11.0, s ? 5.0 : 11.0});
    // The chart comes first so that the text is drawn over it.
    return ZStack({chart, info}).accessibilityIdentifier(s ? "SmallWidgetView-StandBy" : "SmallWidgetView");
}
