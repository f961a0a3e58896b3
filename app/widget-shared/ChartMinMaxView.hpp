#pragma once
// One of the chart's extremes: the value in green (high) or red (low) above its label.
#include <string>

#include "app/preferences/KTCurrencyDecimal.hpp"
#include "platform/declarative/AnyView.hpp"

struct ChartMinMaxView {
    double value = 0;
    std::string currencyCode;
    bool isMax = false;
    declarative::HorizontalAlignment leading = declarative::HorizontalAlignment::leading;
    KTCurrencyDecimal decimalMode = KTCurrencyDecimal::auto_;

    declarative::AnyView body(const declarative::Environment& environment) const;
};
