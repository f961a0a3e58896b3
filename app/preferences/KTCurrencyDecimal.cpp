/*
 * Converts the decimal mode to and from its stored string and to a digit count. rawValue is the
 * single table of strings, and fromRawValue searches it through allCases, so a new case must be
 * added to both to be readable again.
 */
#include "app/preferences/KTCurrencyDecimal.hpp"

#include "platform/foundation/UUID.hpp"

namespace currency_decimal {

std::string rawValue(KTCurrencyDecimal mode) {
    switch (mode) {
    case KTCurrencyDecimal::auto_:
        return "Auto";
    case KTCurrencyDecimal::zero:
        return "0";
    case KTCurrencyDecimal::one:
        return "1";
    case KTCurrencyDecimal::two:
        return "2";
    case KTCurrencyDecimal::three:
        return "3";
    case KTCurrencyDecimal::four:
        return "4";
    }
    // Reached only by a value outside the enumeration, which then reads as auto.
    return "Auto";
}

std::optional<KTCurrencyDecimal> fromRawValue(std::string_view value) {
    for (KTCurrencyDecimal mode : allCases()) {
        if (rawValue(mode) == value) return mode;
    }
    return std::nullopt;
}

const std::vector<KTCurrencyDecimal>& allCases() {
    static const std::vector<KTCurrencyDecimal> cases = {KTCurrencyDecimal::auto_, KTCurrencyDecimal::zero,
                                                         KTCurrencyDecimal::one,   KTCurrencyDecimal::two,
                                                         KTCurrencyDecimal::three, KTCurrencyDecimal::four};
    return cases;
}

const std::vector<KTCurrencyDecimal>& decimalModeOptions() {
    static const std::vector<KTCurrencyDecimal> options = allCases();
    return options;
}

std::string id(KTCurrencyDecimal) {
    return foundation::makeUUID();
}

std::optional<int> digits(KTCurrencyDecimal mode) {
    if (mode == KTCurrencyDecimal::auto_) return std::nullopt;
    // Relies on the declaration order: auto_ is 0 and zero is 1, so two, at position 3, gives 2
    // digits.
    return static_cast<int>(mode) - 1;
}

} // namespace currency_decimal
