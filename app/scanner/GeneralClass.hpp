#pragma once
// The scanner's amount patterns (ICU syntax, compiled case-insensitively): a fixed table for
// eight currencies and a builder for every other code from its catalog symbol, its code and the
// separators of the scan region. Every pattern also reads a number followed by the code.
#include <map>
#include <string>
#include <string_view>

class GeneralClass {
  public:
    GeneralClass() = delete;

    // Created once per process on first use, read-only afterwards.
    static const std::map<std::string, std::string, std::less<>>& currencyPatterns();

    // The pattern for a currency code with the region's decimal and grouping separators.
    static std::string amountPattern(std::string_view currencyCode, std::string_view decimalSeparator,
                                     std::string_view groupingSeparator);

    // A symbol or code as it goes into a pattern: one character that is no letter or digit gets a
    // backslash (a letter would turn into an escape such as \d); in a longer text only "$", "£"
    // and "€" do.
    static std::string escaped(std::string_view text);
};
