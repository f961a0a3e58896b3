#pragma once
// The text that shares saved conversions: per record, its title on a line when it has one, then
// "<input as %g> <input code> = <output amount> <output code>", then a blank line. The output
// amount is the input at today's rate, formatted by the caller's formatter ("N/A" when it gives
// nothing; empty when there is no rate).
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/bookmarks/QuondelTapeItem.hpp"

struct BookmarkShareText {
    using RateLookup = std::function<std::optional<double>(const std::string& from, const std::string& to)>;
    // Writes an amount in a currency; none when it cannot.
    using AmountFormatter =
        std::function<std::optional<std::string>(double amount, const std::string& currency)>;

    static std::string make(const std::vector<QuondelTapeItem>& items, const RateLookup& rate,
                            const AmountFormatter& format);
};
