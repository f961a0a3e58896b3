#pragma once
// The caption of a currency pair: from code, a chevron, to code, each code after its flag when
// flags show; hidden while the widget is redacted.
#include "packages/rates/KTCurrency.hpp"
#include "platform/declarative/AnyView.hpp"
#include "platform/declarative/Font.hpp"

struct ChartCurrencyInfoView {
    KTCurrency fromCurrency;
    KTCurrency toCurrency;
    bool showFlag = true;
    declarative::Font font = declarative::Font::system(9);

    declarative::AnyView body(const declarative::Environment& environment) const;
};
