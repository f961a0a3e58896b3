#pragma once
// What the bookmark cells share when they are filled: a currency's flag, and an amount shown in a
// shrinking result label with the rounding settings' formatter.
#include <memory>
#include <optional>
#include <string>

#include "app/interface-kit/HKLabelWithShrinkingText.hpp"
#include "platform/graphics/Image.hpp"
#include "platform/ui/ImageView.hpp"

struct BookmarkCellFill {
    // A flag's image view: filled, rounded corners of 2.
    static std::shared_ptr<ui::ImageView> flagView();
    // The catalog's flag of `code` (the placeholder currency's for a code outside the catalog).
    static std::optional<graphics::Image> flag(const std::string& code);
    static void showAmount(HKLabelWithShrinkingText& label, double amount, const std::string& currencyCode);
};
