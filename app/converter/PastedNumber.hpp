#pragma once
// Reads a number out of pasted text: first as the locale writes numbers, then in the "." form, with
// currency signs, short currency codes and blanks around it allowed. The number comes back in the
// input's own form: ASCII digits, "." as the decimal point, no grouping, typed fraction digits kept.
#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/Locale.hpp"

struct PastedNumber {
    // The digits and ".", without a sign.
    std::string number;
    bool negative = false;

    // None when the text spells no number (or is longer than outside text may be).
    static std::optional<PastedNumber>
    parse(std::string_view text, const foundation::Locale& locale = foundation::Locale::current());
};
