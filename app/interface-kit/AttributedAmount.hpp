#pragma once
// The attributed text of a currency amount: the number formatted, the currency sign of the catalog
// styled apart (its own font, raised by a baseline offset, padded with blanks). The result labels
// build their text with it; the converter's MathManager answers its attributedAmount with it too.
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/NumberFormatter.hpp"
#include "platform/graphics/Color.hpp"
#include "platform/graphics/Font.hpp"
#include "platform/graphics/Text.hpp"

struct AmountStyle {
    graphics::Font font;
    graphics::Font symbolFont;
    graphics::Color color;
    bool showsSymbol = true;
    // No grouping separators and no sign.
    bool plain = false;
    // The sign's raise; none takes the theme's per-device value.
    std::optional<double> symbolBaselineOffset;
    bool symbolUnstyled = false;
    bool symbolPadded = false;
};

// A new formatter (rounding half-even): for a currency, currency style in the output currency
// setting's code with no minimum fraction digits; otherwise decimal style.
std::shared_ptr<foundation::NumberFormatter> amountNumberFormatter(bool currency);

// The amount in `currencyCode` (its catalog sign replaces the formatter's). The given formatter is
// copied, never changed; none makes one with amountNumberFormatter(showsSymbol).
graphics::AttributedString
attributedAmount(const AmountStyle& style, double value, const std::string& currencyCode,
                 const std::shared_ptr<const foundation::NumberFormatter>& formatter);
