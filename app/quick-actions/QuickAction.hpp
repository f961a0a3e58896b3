#pragma once
// One quick action as read from its code: a fixed word, or a kind with fields. The fields keep
// the text as stored; the values passed on to the converter are these texts unchanged.
#include <optional>
#include <string>
#include <variant>

struct QuickActionShare {
    bool operator==(const QuickActionShare&) const = default;
};
struct QuickActionCamera {
    bool operator==(const QuickActionCamera&) const = default;
};
struct QuickActionRoundingToggle {
    bool operator==(const QuickActionRoundingToggle&) const = default;
};
struct QuickActionGroupConversion {
    bool operator==(const QuickActionGroupConversion&) const = default;
};
// "cc_" FROM "_" TO.
struct QuickActionCurrencyPair {
    std::string from;
    std::string to;
    bool operator==(const QuickActionCurrencyPair&) const = default;
};
// "cr_" FROM "_" TO "_" RATE: 1 FROM = RATE TO, the rate as the user typed it.
struct QuickActionCustomRate {
    std::string from;
    std::string to;
    std::string rate;
    bool operator==(const QuickActionCustomRate&) const = default;
};
// "tf_" FEE "_" TITLE: a fee in percent, as typed, and a free title.
struct QuickActionTransactionFee {
    std::string fee;
    std::string title;
    bool operator==(const QuickActionTransactionFee&) const = default;
};

using QuickAction =
    std::variant<QuickActionShare, QuickActionCamera, QuickActionRoundingToggle, QuickActionGroupConversion,
                 QuickActionCurrencyPair, QuickActionCustomRate, QuickActionTransactionFee>;
