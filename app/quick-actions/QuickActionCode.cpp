/*
 * Translates between stored code texts and typed actions, and reads the numbers inside them.
 * recognise compares the fixed words, then splits the rest and picks a kind; compose goes the
 * other way. Number texts stay unread in both directions until parseNumber or applicableFee is
 * called on them, so a recognised code may still hold an unusable number.
 */
#include "app/quick-actions/QuickActionCode.hpp"

#include <charconv>
#include <cmath>
#include <type_traits>

#include "app/preferences/TransactionFee.hpp"

std::vector<std::string> QuickActionCode::split(std::string_view code) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = code.find(separator, start);
        if (end == std::string_view::npos) {
            // The remainder is added even when empty, so a trailing "_" counts as one more part
            // and an empty code gives one empty part.
            parts.emplace_back(code.substr(start));
            return parts;
        }
        parts.emplace_back(code.substr(start, end - start));
        start = end + separator.size();
    }
}

std::optional<QuickAction> QuickActionCode::recognise(std::string_view code) {
    // The fixed words are compared before splitting because two of them contain the separator
    // themselves.
    if (code == share) return QuickActionShare{};
    if (code == camera) return QuickActionCamera{};
    if (code == roundingToggle) return QuickActionRoundingToggle{};
    if (code == groupConversion) return QuickActionGroupConversion{};

    // The prefix is the code's first two characters, not its first part ("ccEUR_USD_x" is a pair).
    const std::string_view prefix = code.substr(0, 2);
    // Empty parts count too: "cc__" is a pair with two empty currency codes. The first part is
    // dropped, so "ccEUR_USD_x" gives from "USD" and to "x".
    std::vector<std::string> parts = split(code);
    if (prefix == "cc" && parts.size() == 3) return QuickActionCurrencyPair{parts[1], parts[2]};
    if (prefix == "cr" && parts.size() == 4) return QuickActionCustomRate{parts[1], parts[2], parts[3]};
    if (prefix == "tf" && parts.size() == 3) return QuickActionTransactionFee{parts[1], parts[2]};
    return std::nullopt;
}

std::string QuickActionCode::compose(const QuickAction& action) {
    // Fields are joined without checks or escaping. A "_" inside one adds a part: the title "a_b"
    // gives "tf_5_a_b", whose four parts recognise rejects. The last branch takes whatever type is
    // left, so a new kind of action needs its own branch before it.
    return std::visit(
        [](const auto& a) -> std::string {
            using A = std::decay_t<decltype(a)>;
            if constexpr (std::is_same_v<A, QuickActionShare>)
                return std::string(share);
            else if constexpr (std::is_same_v<A, QuickActionCamera>)
                return std::string(camera);
            else if constexpr (std::is_same_v<A, QuickActionRoundingToggle>)
                return std::string(roundingToggle);
            else if constexpr (std::is_same_v<A, QuickActionGroupConversion>)
                return std::string(groupConversion);
            else if constexpr (std::is_same_v<A, QuickActionCurrencyPair>)
                return "cc_" + a.from + "_" + a.to;
            else if constexpr (std::is_same_v<A, QuickActionCustomRate>)
                return "cr_" + a.from + "_" + a.to + "_" + a.rate;
            else
                return "tf_" + a.fee + "_" + a.title;
        },
        action);
}

std::optional<double> QuickActionCode::parseNumber(std::string_view text) {
    std::string_view digits = text;
    // from_chars takes a minus but not a plus.
    if (!digits.empty() && digits.front() == '+') {
        digits.remove_prefix(1);
        // Without this check "+-5" would read as -5, as the plus is already gone.
        if (!digits.empty() && digits.front() == '-') return std::nullopt;
    }
    if (digits.empty()) return std::nullopt;
    // Only digits, one point, signs and exponents: no "inf", "nan" or hexadecimal forms.
    for (char c : digits)
        if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E'))
            return std::nullopt;
    double value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // Reading must end exactly at the end of the text: "1.2.3" stops after "1.2" and gives none.
    // "1e999" gives none as out of range.
    if (error != std::errc() || end != digits.data() + digits.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<double> QuickActionCode::applicableFee(std::string_view feeText) {
    const std::optional<double> fee = parseNumber(feeText);
    // Two ways to fail share one result; a caller that must tell an unreadable fee from an invalid
    // one calls parseNumber first.
    if (!fee || !TransactionFee::isValid(*fee)) return std::nullopt;
    return fee;
}

bool QuickActionCode::isFeeApplied(double fee, bool showTaxValue, double taxValue) {
    if (!showTaxValue) return false;
    // The comparison is exact, with no tolerance, and is made against the converted percentage,
    // not the raw stored value.
    return fee == TransactionFee::applied(taxValue);
}

std::string QuickActionCode::upperCased(std::string_view code) {
    std::string upper(code);
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return upper;
}
