/*
 * Builds a list of amounts and turns each into a pair of texts. reload() reads the two codes and
 * takes the input currency's bank notes, cut down to plain decimal texts, or the user's own list
 * if there are none. row() parses one entry, formats it and converts it with the latest rate,
 * which it looks up on every call. reload() has to run first: until then the list is empty and
 * every index gives an empty row.
 */
#include "app/pickers/Denominations.hpp"

#include <cctype>
#include <charconv>

#include <unicode/regex.h>

#include "app/interface-kit/TimeAgo.hpp"
#include "app/preferences/UserDefaultsManager.hpp"
#include "packages/rates/KTCurrencyManager.hpp"
#include "packages/rates/KTForex.hpp"
#include "platform/foundation/NumberFormatter.hpp"
#include "platform/foundation/StringTable.hpp"

namespace {
// The space added to the symbol sets it apart from the digits. An amount the formatter cannot
// write becomes an empty text.
std::string formatted(double amount, const KTCurrency& currency) {
    foundation::NumberFormatter formatter;
    formatter.setNumberStyle(foundation::NumberFormatter::Style::currency);
    formatter.setCurrencyCode(currency.code);
    formatter.setCurrencySymbol(currency.symbol + " ");
    return formatter.string(amount).value_or(std::string());
}

// Grouping commas out, a decimal comma to a point.
std::string normalised(const std::string& number) {
    std::string out;
    for (std::size_t i = 0; i < number.size(); ++i) {
        if (number[i] != ',') {
            out += number[i];
            continue;
        }
        // The run of digits after the comma decides: "2,500,000" loses both commas, while "12,50"
        // has a run of two and becomes "12.50".
        std::size_t digits = 0;
        while (i + 1 + digits < number.size() &&
               std::isdigit(static_cast<unsigned char>(number[i + 1 + digits])))
            ++digits;
        if (digits != 3) out += '.';
    }
    return out;
}
} // namespace

Denominations::Denominations(const KTCurrencyManager& catalog, std::shared_ptr<KTForex> forex)
    : catalog_(catalog), forex_(std::move(forex)) {}

// Returns the first match only, so "50 or 100" gives "50". No match and any ICU failure both give
// nullopt.
std::optional<std::string> Denominations::firstNumber(const std::string& text) {
    UErrorCode status = U_ZERO_ERROR;
    // A "." or "," counts only between digits: the one ending a symbol ("лв.5") is no decimal point.
    static const icu::UnicodeString pattern(u"\\d+(?:[\\.\\,]\\d+)*");
    icu::RegexMatcher matcher(pattern, 0, status);
    if (U_FAILURE(status)) return std::nullopt;
    // The matcher refers to this string and does not copy it, so it has to stay alive until the
    // group is read.
    const auto input = icu::UnicodeString::fromUTF8(text);
    matcher.reset(input);
    if (!matcher.find(status) || U_FAILURE(status)) return std::nullopt;
    std::string out;
    matcher.group(status).toUTF8String(out);
    if (U_FAILURE(status)) return std::nullopt;
    return out;
}

std::vector<std::string> Denominations::bankNoteValues(const std::vector<std::string>& entries) {
    std::vector<std::string> values;
    for (const auto& entry : entries)
        if (auto number = firstNumber(entry)) values.push_back(normalised(*number));
    return values;
}

// from_chars ignores the locale, and the test against end rejects leftovers: "12.5" gives 12.5,
// but "1.5.5", "12 kr" and "1e3" give nothing.
std::optional<double> Denominations::amount(const std::string& text) {
    double value = 0;
    const auto* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value, std::chars_format::fixed);
    if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

void Denominations::reload() {
    inputCurrencyCode_ = UserDefaultsManager::inputCurrencyCode();
    outputCurrencyCode_ = UserDefaultsManager::outputCurrencyCode();
    inputCurrencyObject_ = catalog_.getCurrencyObject(inputCurrencyCode_);
    outputCurrencyObject_ = catalog_.getCurrencyObject(outputCurrencyCode_);
    notesDataArray_.clear();
    // Only catalog codes name a detail resource.
    if (KTCurrencyManager::isSupportedCurrencyCode(inputCurrencyCode_))
        if (auto detail = KTCurrencyManager::getCurrencyDetail(inputCurrencyCode_))
            notesDataArray_ = bankNoteValues(detail->banknotes.frequent);
    // An unsupported code, a missing detail and notes without any number all leave the list empty
    // and lead to the user's amounts.
    if (!notesDataArray_.empty()) {
        caption_ = foundation::T("Frequently Used Bank Notes");
    } else {
        notesDataArray_ = UserDefaultsManager::denominationArray();
        caption_.clear();
    }
}

// The right text starts as "N/A" and is replaced only when there are rates and one for this pair:
// a note of 20 at a rate of 1.5 shows 20 and 30, each in its own currency's format.
Denominations::Row Denominations::row(std::size_t index) const {
    if (index >= notesDataArray_.size()) return {};
    const auto& note = notesDataArray_[index];
    const auto value = amount(note);
    if (!value) return {note, "N/A"};
    Row row{formatted(*value, inputCurrencyObject_), "N/A"};
    const auto latest = forex_ ? forex_->latestExchangeData() : nullptr;
    if (latest)
        if (auto rate = latest->getExchangeRate(inputCurrencyCode_, outputCurrencyCode_))
            row.right = formatted(*value * *rate, outputCurrencyObject_);
    return row;
}

std::string Denominations::ageText() const {
    const auto latest = forex_ ? forex_->latestExchangeData() : nullptr;
    if (!latest || !latest->downloadedOn) return {};
    return timeAgoSinceNow(*latest->downloadedOn);
}
