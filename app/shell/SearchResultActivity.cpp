/*
 * Turns a search index entry back into a conversion the converter can continue. The identifier is
 * split at its first "?", the part behind it fetches the saved conversion, and the part before it
 * is checked against that record. The amount then goes through keypadAmount, because the activity
 * carries it as text.
 */
#include "app/shell/SearchResultActivity.hpp"

#include <charconv>
#include <cmath>
#include <string>

#include "app/bookmarks/QuondelDBManager.hpp"
#include "app/converter/KTConverterView.hpp"
#include "app/converter/MathManager.hpp"

namespace {

// The amount as the keypad writes it: plain digits, "." and the keypad's minus, never an exponent.
std::optional<std::string> keypadAmount(double value) {
    // Infinity and NaN have no keypad form, so they yield no activity.
    if (!std::isfinite(value)) return std::nullopt;
    char buffer[512];
    // Gives the shortest digits that read back as the same value, so 0.1 stays "0.1". The buffer
    // is ample: the largest double has 309 digits before the point.
    auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, std::abs(value), std::chars_format::fixed);
    if (error != std::errc()) return std::nullopt;
    std::string text(buffer, end);
    // The sign is added by hand because the keypad has its own minus; the digits above come from
    // the absolute value.
    if (value < 0) text = std::string(MathManager::minusSign) + text;
    return text;
}

} // namespace

std::optional<ui::UserActivity> SearchResultActivity::make(std::string_view identifier,
                                                           const QuondelDBManager& store) {
    const auto mark = identifier.find('?');
    if (mark == std::string_view::npos) return std::nullopt;
    const auto found = store.fetchItems({std::string(identifier.substr(mark + 1))});
    if (found.size() != 1) return std::nullopt;
    const auto& item = found.front();
    // An entry whose currency no longer matches the record is treated as stale and dropped.
    if (item.isDeleted || item.isPrivate || item.inputCurrency != identifier.substr(0, mark))
        return std::nullopt;
    const auto amount = keypadAmount(item.inputValue);
    if (!amount) return std::nullopt;
    return ui::UserActivity{KTConverterView::activityType,
                            item.title,
                            {{"inputCurrency", item.inputCurrency},
                             {"outputCurrency", item.outputCurrency},
                             {"inputNumber", *amount}},
                            std::nullopt,
                            false};
}
