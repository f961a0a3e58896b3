/*
 * Lists up to four currencies against a base currency, one row each with a thin line between rows.
 * body lays out the rows and asks rateText for each figure. Both look a code up in the shared
 * manager and accept it only if the returned currency carries that same code, so a missing manager
 * or an unknown code still yields a row, just without flag and rate.
 */
#include "app/widget-shared/ExchangeRowView.hpp"

#include <algorithm>

#include "app/widget-shared/WidgetStyle.hpp"
#include "packages/rates/KTCurrencyManager.hpp"
#include "packages/rates/KTForex.hpp"
#include "packages/rates/KTLatestExchangeData.hpp"
#include "platform/declarative/Shape.hpp"
#include "platform/declarative/Stack.hpp"
#include "platform/declarative/Text.hpp"
#include "platform/foundation/StringTable.hpp"

using namespace declarative;

// The rate stays empty unless the manager, its forex object and the latest exchange data are all
// there, checked in that order before each is used. The direction is from the row's code to the
// view's currency, and the latter also governs the formatting.
std::string ExchangeRowView::rateText(const std::string& code) const {
    std::optional<double> rate;
    // getCurrencyObject hands back a currency object whatever the code, so comparing its code with
    // the one asked for tells whether the catalog knows it.
    bool known = sharedKTCurrencyManager && sharedKTCurrencyManager->getCurrencyObject(code).code == code;
    if (known && sharedKTCurrencyManager->forex())
        if (auto latest = sharedKTCurrencyManager->forex()->latestExchangeData())
            rate = latest->getExchangeRate(code, currency.code);
    auto text = WidgetStyle::formatted(rate, currency.code, decimalMode);
    return text ? WidgetStyle::trimmed(*text) : foundation::T("N/A");
}

AnyView ExchangeRowView::body(const Environment& environment) const {
    double dim = WidgetStyle::dim(environment.colorScheme);
    // Caps the board at four rows; a shorter list gives fewer, and an empty one gives an empty
    // stack.
    std::size_t n = std::min<std::size_t>(4, exchangeBoardCurrencies.size());
    std::vector<AnyView> rows;
    for (std::size_t i = 0; i < n; ++i) {
        const std::string& code = exchangeBoardCurrencies[i];
        std::vector<AnyView> row;
        // A code from outside the catalog gets no flag, and no rate (its text is "N/A").
        bool known = sharedKTCurrencyManager && sharedKTCurrencyManager->getCurrencyObject(code).code == code;
        // known is false when there is no manager, so this test also protects the dereference in
        // the next line.
        if (showFlag && known)
            row.push_back(WidgetStyle::flag(sharedKTCurrencyManager->getCurrencyObject(code), 10));
        row.push_back(
            HStack(VerticalAlignment::center, 5,
                   {Text::verbatim(code), Text::verbatim("/").opacity(dim), Text::verbatim(currency.code)})
                .font(Font::system(10)));
        row.push_back(Spacer());
        row.push_back(Text::verbatim(rateText(code)).font(Font::system(12).bold()));
        // Row identifiers count from 0, so a full board has ExchangeRow-0 to ExchangeRow-3.
        rows.push_back(
            HStack(std::move(row)).lineLimit(1).accessibilityIdentifier("ExchangeRow-" + std::to_string(i)));
        // A line follows each row but the last: four rows get three lines. Writing the test as i +
        // 1 < n avoids subtracting from an unsigned n.
        if (i + 1 < n)
            rows.push_back(
                Shape::rectangle().fill(graphics::Color::white(0.5, dim)).frame(std::nullopt, 0.5));
    }
    return VStack(std::move(rows)).accessibilityIdentifier("ExchangeRowView");
}
