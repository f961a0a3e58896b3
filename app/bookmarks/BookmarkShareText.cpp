#include "app/bookmarks/BookmarkShareText.hpp"

#include <cstdio>

namespace {

// printf's "%g" in the C locale's form: at most six significant digits, a full stop.
std::string general(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%g", value);
    std::string text = buffer;
    // A locale with another decimal point must not leak into the shared text.
    for (char& c : text)
        if (c == ',') c = '.';
    return text;
}

} // namespace

std::string BookmarkShareText::make(const std::vector<QuondelTapeItem>& items, const RateLookup& rate,
                                    const AmountFormatter& format) {
    std::string text;
    for (const auto& item : items) {
        if (!item.title.empty()) text += item.title + "\n";
        std::string output;
        if (auto r = rate ? rate(item.inputCurrency, item.outputCurrency) : std::nullopt) {
            auto formatted = format ? format(item.inputValue * *r, item.outputCurrency) : std::nullopt;
            output = formatted ? *formatted : "N/A";
        }
        text +=
            general(item.inputValue) + " " + item.inputCurrency + " = " + output + " " + item.outputCurrency;
        text += "\n\n";
    }
    return text;
}
