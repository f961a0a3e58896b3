/*
 * Prepares three copies of a formatter, one for each digit form, so that picking the digits for
 * one amount never alters those of the next.
 */
#include "packages/detector/PriceFormatter.hpp"

PriceFormatter::PriceFormatter(const foundation::NumberFormatter& base)
    : small_(base), fraction_(base), whole_(base) {
    applyDigits(small_, 0, false);
    applyDigits(fraction_, 2, false);
    applyDigits(whole_, 2, true);
}

const foundation::NumberFormatter& PriceFormatter::formatter(double size, bool wholeUnits) const {
    // The negated test also sends NaN here, along with zero and negative amounts.
    if (!(size > 1)) return small_;
    return wholeUnits ? whole_ : fraction_;
}

void PriceFormatter::applyDigits(foundation::NumberFormatter& formatter, double size, bool wholeUnits) {
    if (size > 1) {
        // Without `wholeUnits` the maximum stays the base's: with a maximum of two, 45.00 shows as
        // 45 and 9.45 stays.
        formatter.setMinimumFractionDigits(0);
        if (wholeUnits) {
            formatter.setRoundingMode(foundation::NumberFormatter::RoundingMode::halfEven);
            formatter.setMaximumFractionDigits(0);
        }
        return;
    }
    formatter.setUsesSignificantDigits(true);
    formatter.setMaximumSignificantDigits(2);
}
