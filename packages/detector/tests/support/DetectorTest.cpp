/*
 * Builds the number formatters that detector tests compare against; targetFormatter starts from
 * currencyFormatter and changes only the symbol.
 */
#include "packages/detector/tests/support/DetectorTest.hpp"

foundation::NumberFormatter DetectorTest::currencyFormatter(const std::string& code,
                                                            const std::string& locale) {
    foundation::NumberFormatter formatter;
    formatter.setLocale(foundation::Locale(locale));
    formatter.setCurrencyCode(code);
    formatter.setNumberStyle(foundation::NumberFormatter::Style::currency);
    return formatter;
}

foundation::NumberFormatter DetectorTest::targetFormatter(const std::string& code, const std::string& locale,
                                                          const std::string& symbol) {
    foundation::NumberFormatter formatter = currencyFormatter(code, locale);
    // Set last, on top of the locale, code and style that currencyFormatter has already applied.
    formatter.setCurrencySymbol(symbol);
    return formatter;
}
