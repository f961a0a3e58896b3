#pragma once
// The grammar of the quick-action codes stored in storedQuickActionOrder: parts separated by "_";
// four fixed words ("share", "cam", "currency_rounding", "convert_together") compared whole and
// case-sensitively; "cc" (3 parts), "cr" (4 parts) and "tf" (3 parts) told by the first two
// characters of the whole code together with the exact count of parts.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/quick-actions/QuickAction.hpp"

class QuickActionCode {
  public:
    QuickActionCode() = delete;

    static constexpr std::string_view separator = "_";
    static constexpr std::string_view share = "share";
    static constexpr std::string_view camera = "cam";
    static constexpr std::string_view roundingToggle = "currency_rounding";
    static constexpr std::string_view groupConversion = "convert_together";

    // Split on every "_", empty parts kept ("tf__x" -> "tf", "", "x").
    static std::vector<std::string> split(std::string_view code);
    // The action a code stands for; none for an unrecognised code. Number fields are not parsed.
    static std::optional<QuickAction> recognise(std::string_view code);
    // The code of an action, as the editors write it.
    static std::string compose(const QuickAction& action);

    // A number field read in plain notation with "." as the decimal point: an optional sign and
    // exponent, no grouping, no decimal comma, nothing around it; none otherwise.
    static std::optional<double> parseNumber(std::string_view text);

    // Whether a fee of `fee` percent is the one the converter applies: the fee caption is on and
    // the fee equals the stored percentage as the converter applies it (TransactionFee::applied).
    static bool isFeeApplied(double fee, bool showTaxValue, double taxValue);
    // The fee of a "tf" code when it is one the converter may apply (TransactionFee::isValid); none
    // for a FEE that does not read or is no fee ("0", "-5", "150").
    static std::optional<double> applicableFee(std::string_view feeText);

    // A currency code upper-cased (ASCII letters; codes are ASCII).
    static std::string upperCased(std::string_view code);
};
