#pragma once
// Finds the plain numbers of a text (no currency): a number at the start of the text or behind
// white space, not followed by "%", optionally with a thousands "K"/"k" and a "+".
#include <string>
#include <string_view>
#include <vector>

#include <unicode/unistr.h>

#include "packages/detector/DetectedCurrencyObject.hpp"
#include "packages/detector/RegexBudget.hpp"
#include "platform/foundation/NumberFormatter.hpp"

class PlainNumberReader {
  public:
    static constexpr std::string_view kPattern =
        R"((^|(\s+))(([0-9][\,\.\d]+(?!%))|[1-9](?!%))(K)?(k)?(\+)?(\s|$))";

    // Reads numbers with the formatter's separators and shows them with its currency.
    PlainNumberReader(const foundation::NumberFormatter& formatter, bool debugMode);

    std::vector<DetectedCurrencyObject> read(const icu::UnicodeString& text, const RegexBudget& budget) const;

  private:
    icu::UnicodeString decimal_;
    icu::UnicodeString grouping_;
    foundation::NumberFormatter display_;
    bool debugMode_;
};
