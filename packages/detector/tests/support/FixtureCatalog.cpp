/*
 * An in-memory catalog of currencies and exchange rates for tests. The constructor fills the
 * currencies through addCurrency, tests add rates through setRate, and the lookups read those two
 * maps. Unknown codes give an empty optional, an empty symbol or the en_US locale rather than an
 * error.
 */
#include "packages/detector/tests/support/FixtureCatalog.hpp"

FixtureCatalog::FixtureCatalog() {
    // "$" is listed for both USD and AUD, and "¥" for both JPY and CNY, so those symbols alone
    // don't settle the currency.
    addCurrency("USD", "US$", "$", {"US$", "$", "USD"}, "$", "en_US");
    addCurrency("AUD", "A$", "$", {"A$", "$", "AUD"}, "$", "en_AU");
    addCurrency("EUR", "€", "€", {"€", "EUR"}, "€", "de_DE");
    addCurrency("GBP", "£", "£", {"£", "GBP"}, "£", "en_GB");
    addCurrency("JPY", "JP¥", "¥", {"JP¥", "¥", "JPY"}, "¥", "ja_JP");
    addCurrency("CNY", "CN¥", "¥", {"CN¥", "¥", "CNY"}, "¥", "zh_CN");
    addCurrency("CHF", "CHF", "CHF", {"CHF"}, "CHF", "de_CH");
}

void FixtureCatalog::addCurrency(const std::string& code, std::string pref, std::string official,
                                 std::vector<std::string> variation, std::string symbol, std::string locale) {
    Currency currency;
    currency.detail.name = code;
    currency.detail.symbols = KTCurrencySymbols{std::move(pref), std::move(official), std::move(variation)};
    currency.symbol = std::move(symbol);
    currency.locale = std::move(locale);
    currencies_[code] = std::move(currency);
}

void FixtureCatalog::setRate(const std::string& from, const std::string& to, double rate) {
    // clearRates leaves no map at all, so the first rate set afterwards has to create one.
    if (!rates_) rates_.emplace();
    (*rates_)[{from, to}] = rate;
}

std::optional<KTCurrencyDetail> FixtureCatalog::currencyDetail(std::string_view code) const {
    auto found = currencies_.find(code);
    if (found == currencies_.end()) return std::nullopt;
    return found->second.detail;
}

std::string FixtureCatalog::currencySymbol(std::string_view code) const {
    auto found = currencies_.find(code);
    return found == currencies_.end() ? "" : found->second.symbol;
}

foundation::Locale FixtureCatalog::autoLocale(std::string_view code) const {
    auto found = currencies_.find(code);
    return foundation::Locale(found == currencies_.end() ? "en_US" : found->second.locale);
}

std::optional<double> FixtureCatalog::exchangeRate(std::string_view from, std::string_view to) const {
    // Tested before the equal-code case: with no rates, even EUR to EUR has no rate.
    if (!rates_) return std::nullopt;
    if (from == to) return 1.0;
    // Only the exact direction is looked up; the inverse of a stored rate is not derived.
    auto found = rates_->find({std::string(from), std::string(to)});
    if (found == rates_->end()) return std::nullopt;
    return found->second;
}

bool FixtureCatalog::isSupportedCurrencyCode(std::string_view code) const {
    return currencies_.find(code) != currencies_.end();
}
