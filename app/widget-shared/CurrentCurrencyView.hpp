#pragma once
// The current rate with its currency's sign, the sign's capitals lined up with the rate's, and
// the date caption above it.
#include "app/preferences/KTCurrencyDecimal.hpp"
#include "packages/rates/KTCurrency.hpp"
#include "platform/declarative/AnyView.hpp"
#include "platform/foundation/Date.hpp"

struct CurrentCurrencyView {
    foundation::Date date;
    KTCurrency currency;
    double todayValue = 0;
    bool showDate = true;
    KTCurrencyDecimal decimalMode = KTCurrencyDecimal::auto_;
    double currencySymbolFontSize = 13;
    double currencyValueFontSize = 30;

    declarative::AnyView body(const declarative::Environment& environment) const;
};
