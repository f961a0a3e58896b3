/*
 * Formats an amount as text and then gives its currency sign a look of its own. attributedAmount
 * takes the caller's formatter or a fresh one from amountNumberFormatter, puts in the catalog
 * sign, formats the value, and searches the result for that sign to restyle it. When there is no
 * sign to find, the text comes back in one style.
 */
#include "app/interface-kit/AttributedAmount.hpp"

#include "app/preferences/ThemeManager.hpp"
#include "app/preferences/UserDefaultsManager.hpp"
#include "packages/rates/KTCurrencyManager.hpp"

std::shared_ptr<foundation::NumberFormatter> amountNumberFormatter(bool currency) {
    auto formatter = std::make_shared<foundation::NumberFormatter>();
    formatter->setRoundingMode(foundation::NumberFormatter::RoundingMode::halfEven);
    if (currency) {
        formatter->setNumberStyle(foundation::NumberFormatter::Style::currency);
        formatter->setCurrencyCode(UserDefaultsManager::outputCurrencyCode());
        // Lets whole amounts drop their zeros: 5 comes out without a fraction.
        formatter->setMinimumFractionDigits(0);
    } else {
        formatter->setNumberStyle(foundation::NumberFormatter::Style::decimal);
    }
    return formatter;
}

graphics::AttributedString attributedAmount(const AmountStyle& style, double value,
                                            const std::string& currencyCode,
                                            const std::shared_ptr<const foundation::NumberFormatter>& given) {
    foundation::NumberFormatter formatter = given ? *given : *amountNumberFormatter(style.showsSymbol);
    const std::string symbol = KTCurrencyManager::shared().getCurrencyObject(currencyCode).symbol;
    formatter.setCurrencySymbol(symbol);
    if (style.plain) {
        formatter.setUsesGroupingSeparator(false);
        // Has to come after the catalog sign set above, which it overrides.
        formatter.setCurrencySymbol("");
    }
    graphics::TextAttributes whole;
    whole.font = style.font;
    whole.foregroundColor = style.color;
    graphics::AttributedString text(formatter.string(value).value_or(""), whole);
    // find would report an empty sign at position 0, so an empty one must leave before the search.
    if (!style.showsSymbol || style.symbolUnstyled || symbol.empty()) return text;
    const std::size_t at = text.string().find(symbol);
    if (at == std::string::npos) return text;

    graphics::TextAttributes sign;
    sign.font = style.symbolFont;
    sign.foregroundColor = style.color;
    sign.baselineOffset = style.symbolBaselineOffset.value_or(ThemeManager::amountSymbolAttributeValue());
    if (!style.symbolPadded) {
        text.addAttributes(sign, graphics::TextRange{at, symbol.size()});
        return text;
    }
    // The padded sign: the blanks carry the sign's attributes.
    const std::string& all = text.string();
    // at and symbol.size() count bytes, not characters. For "12 kr" with the sign "kr", at is 3
    // and the pieces are "12 ", " kr " and an empty rest.
    graphics::AttributedString padded(all.substr(0, at), whole);
    padded.append(" " + symbol + " ", sign);
    padded.append(all.substr(at + symbol.size()), whole);
    return padded;
}
