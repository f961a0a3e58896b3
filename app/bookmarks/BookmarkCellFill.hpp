#pragma once
// What the bookmark cells share when they are filled: a currency's flag, and an amount shown in a
// shrinking result label with the rounding settings' formatter.
#include <optional>
#include <string>

#include "app/interface-kit/HKLabelWithShrinkingText.hpp"
#include "platform/graphics/Image.hpp"

struct BookmarkCellFill {
    // The catalog's flag of `code` (the placeholder currency's for a code outside the catalog).
    static std::optional<graphics::Image> flag(const std::string& code);
    static void showAmount(HKLabelWithShrinkingText& label, double amount, const std::string& currencyCode);
};
