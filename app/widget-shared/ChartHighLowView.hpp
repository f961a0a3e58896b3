#pragma once
// The chart's low and high side by side, pushed to the two edges in the medium and large families.
#include "app/preferences/KTCurrencyDecimal.hpp"
#include "packages/rates/KTCurrency.hpp"
#include "platform/declarative/AnyView.hpp"

struct ChartHighLowView {
    declarative::WidgetFamily widgetFamily = declarative::WidgetFamily::systemSmall;
    double minValue = 0;
    double maxValue = 0;
    KTCurrency currency;
    KTCurrencyDecimal decimalMode = KTCurrencyDecimal::auto_;

    declarative::AnyView body(const declarative::Environment& environment) const;
};
