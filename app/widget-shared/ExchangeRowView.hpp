#pragma once
// The large widget's board: up to four rows, each the value of one unit of a board currency in the
// widget's to currency, from the catalog's latest rates, with dividers between.
#include <memory>
#include <string>
#include <vector>

#include "app/preferences/KTCurrencyDecimal.hpp"
#include "packages/rates/KTCurrency.hpp"
#include "platform/declarative/AnyView.hpp"

class KTCurrencyManager;

struct ExchangeRowView {
    std::vector<std::string> exchangeBoardCurrencies;
    KTCurrency currency;
    bool showFlag = true;
    KTCurrencyDecimal decimalMode = KTCurrencyDecimal::auto_;
    std::shared_ptr<const KTCurrencyManager> sharedKTCurrencyManager;

    // The row's rate text: the formatted rate of one `code` in `currency`, else "N/A".
    std::string rateText(const std::string& code) const;
    declarative::AnyView body(const declarative::Environment& environment) const;
};
