#pragma once
// The detector's digit rule for prices, prepared once for a formatter: two significant digits for
// amounts of one unit or less, otherwise no forced fraction digits, and whole units when asked.
// Each amount is formatted with its own digits; the formatter it was made from stays as it was.
#include <optional>
#include <string>

#include "platform/foundation/NumberFormatter.hpp"

class PriceFormatter {
  public:
    explicit PriceFormatter(const foundation::NumberFormatter& base);

    // `size` picks the form (strictly above 1: fraction digits); `wholeUnits` then rounds
    // half-even to whole units.
    const foundation::NumberFormatter& formatter(double size, bool wholeUnits) const;
    std::optional<std::string> string(double value, double size, bool wholeUnits) const {
        return formatter(size, wholeUnits).string(value);
    }

    // The rule applied to `formatter` itself.
    static void applyDigits(foundation::NumberFormatter& formatter, double size, bool wholeUnits);

  private:
    foundation::NumberFormatter small_;
    foundation::NumberFormatter fraction_;
    foundation::NumberFormatter whole_;
};
