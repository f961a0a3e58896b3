/*
 * Turns the stored records into the sections and rows of the bookmark list. reload takes a
 * snapshot: it groups the records by day, newest day first, counts them and, if totals are shown,
 * sums the converted values. Rows, items and headers are then answered from that snapshot and the
 * settings passed with it, so an index path is good only until the next reload. Totals, when
 * shown, take section 0 and push the days down by one; dayIndex undoes that shift.
 */
#include "app/bookmarks/BookmarkListModel.hpp"

#include <algorithm>
#include <memory>

#include <unicode/datefmt.h>
#include <unicode/unistr.h>

#include "app/bookmarks/BookmarkDayFormatter.hpp"
#include "app/bookmarks/QuondelDBManager.hpp"
#include "app/preferences/FormatterManager.hpp"
#include "app/preferences/UserDefaultsManager.hpp"
#include "packages/rates/KTCurrencyManager.hpp"
#include "packages/rates/KTForex.hpp"
#include "platform/foundation/Locale.hpp"
#include "platform/foundation/StringFormat.hpp"
#include "platform/foundation/StringTable.hpp"

using foundation::Date;

namespace {

std::string listText(std::string_view key) {
    return foundation::localizedCapitalized(foundation::T(key));
}

// Follows the current locale, as in "March 5, 2026" for US English; empty if ICU cannot make the
// format.
std::string longDate(Date date) {
    std::unique_ptr<icu::DateFormat> format(
        icu::DateFormat::createDateInstance(icu::DateFormat::kLong, foundation::Locale::current().icu()));
    if (!format) return {};
    icu::UnicodeString text;
    format->format(date.timeIntervalSince1970() * 1000.0, text);
    std::string out;
    text.toUTF8String(out);
    return out;
}

} // namespace

BookmarkListModel::Settings BookmarkListModel::Settings::current() {
    return Settings{UserDefaultsManager::isBookmarkTotalViewShown(), UserDefaultsManager::isTotalsByInput(),
                    UserDefaultsManager::isHidePrivateEnabled()};
}

// The rates are fetched at each call, not captured, so a lookup made before they arrive works once
// they do. Until then it gives nullopt, and computeTotals leaves the record out.
BookmarkListModel::RateLookup BookmarkListModel::latestRates() {
    return [](const std::string& from, const std::string& to) -> std::optional<double> {
        const auto& forex = KTCurrencyManager::shared().forex();
        if (!forex) return std::nullopt;
        auto latest = forex->latestExchangeData();
        if (!latest) return std::nullopt;
        return latest->getExchangeRate(from, to);
    };
}

void BookmarkListModel::reload(const QuondelDBManager& store, const Settings& settings,
                               const RateLookup& rate) {
    reload(store, settings, rate, BookmarkDayFormatter::shared());
}

void BookmarkListModel::reload(const QuondelDBManager& store, const Settings& settings,
                               const RateLookup& rate, const BookmarkDayFormatter& days) {
    settings_ = settings;
    // Holds `days` by reference, so the formatter must live as long as headers are asked for, or
    // until another reload replaces it.
    dayKey_ = [&days](Date date) { return days.string(date); };
    days_.clear();
    for (auto& [key, items] : store.itemsByDay()) {
        auto date = days.date(key);
        if (!date) continue; // every key parses back: it came from the same formatter
        days_.emplace_back(*date, std::move(items));
    }
    // Sorted by the parsed date because the keys start with the day of the month: as text, "28 Feb
    // 2026" would count as later than "05 Mar 2026".
    std::stable_sort(days_.begin(), days_.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    const auto live = store.fetchAllItems();
    // Hidden private records are not filtered out of this count, unlike in the totals.
    recordCount_ = static_cast<int>(live.size());
    if (settings_.totalViewShown) computeTotals(live, rate);
}

// Sums the input value times its rate under a currency key. 100 EUR at 1.1 and 50 GBP at 1.3, both
// to USD, give "USD" 110 + 65 = 175; with totalsByInput they stay apart as "EUR,USD" 110 and
// "GBP,USD" 65.
void BookmarkListModel::computeTotals(const std::vector<QuondelTapeItem>& live, const RateLookup& rate) {
    totals_.clear();
    std::vector<const QuondelTapeItem*> counted;
    for (const auto& item : live)
        if (!isHiddenPrivate(item)) counted.push_back(&item);
    if (counted.empty()) return;
    isOutputCurrencyDiffers_ = false;
    const std::string& first = counted.front()->outputCurrency;
    for (const auto* item : counted) {
        // Noted before the rate is known, so a record without a rate still counts as a differing
        // currency.
        if (item->outputCurrency != first) isOutputCurrencyDiffers_ = true;
        auto r = rate ? rate(item->inputCurrency, item->outputCurrency) : std::nullopt;
        // Without a rate the record is left out of the sum; its unconverted amount would falsify
        // the total.
        if (!r) continue;
        // totalLine splits this key at the comma again, so the two must change together.
        const std::string key =
            settings_.totalsByInput ? item->inputCurrency + "," + item->outputCurrency : item->outputCurrency;
        totals_[key] += item->inputValue * *r;
    }
}

int BookmarkListModel::sectionCount() const {
    return dayCount() + (settings_.totalViewShown ? 1 : 0);
}

int BookmarkListModel::rowCount(int section) const {
    // One row remains even when there is no total; totalLine then gives nullopt for row 0.
    if (settings_.totalViewShown && section == 0) return std::max<int>(1, static_cast<int>(totals_.size()));
    auto day = dayIndex(section);
    return day ? static_cast<int>(recordsOfDay(*day).size()) : 0;
}

// With totals shown, section 1 is day 0, and section 0 becomes -1 and so nullopt.
std::optional<int> BookmarkListModel::dayIndex(int section) const {
    const int day = section - (settings_.totalViewShown ? 1 : 0);
    if (day < 0 || day >= dayCount()) return std::nullopt;
    return day;
}

std::optional<QuondelTapeItem> BookmarkListModel::item(BookmarkIndexPath path) const {
    auto day = dayIndex(path.section);
    if (!day || path.row < 0) return std::nullopt;
    const auto& records = recordsOfDay(*day);
    // Checked against the present records, so a path from before a reload cannot read past the
    // end, though it may find a different record.
    if (path.row >= static_cast<int>(records.size())) return std::nullopt;
    return records[static_cast<std::size_t>(path.row)];
}

std::optional<BookmarkListModel::RowKind> BookmarkListModel::rowKind(BookmarkIndexPath path) const {
    // Tested before item, which knows day sections only and would report the totals rows as
    // missing.
    if (settings_.totalViewShown && path.section == 0)
        return path.row >= 0 && path.row < rowCount(0) ? std::optional(RowKind::totals) : std::nullopt;
    auto record = item(path);
    if (!record) return std::nullopt;
    return isHiddenPrivate(*record) ? RowKind::locked : RowKind::saved;
}

double BookmarkListModel::rowHeight(RowKind kind) {
    switch (kind) {
    case RowKind::totals:
        return 44;
    case RowKind::locked:
        return 80;
    case RowKind::saved:
        return 160;
    }
    return 160;
}

double BookmarkListModel::estimatedRowHeight(RowKind kind) {
    return kind == RowKind::locked ? 80 : 160;
}

std::vector<std::pair<std::string, double>> BookmarkListModel::sortedTotals() const {
    std::vector<std::pair<std::string, double>> sorted(totals_.begin(), totals_.end());
    // Largest amount first; equal amounts keep their order in totals_, so their rows do not swap
    // between calls.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    return sorted;
}

std::optional<BookmarkListModel::TotalLine> BookmarkListModel::totalLine(int row) const {
    const auto sorted = sortedTotals();
    if (row < 0 || row >= static_cast<int>(sorted.size())) return std::nullopt;
    const auto& [key, amount] = sorted[static_cast<std::size_t>(row)];
    TotalLine line;
    line.amount = amount;
    line.showsOutputCurrency = isOutputCurrencyDiffers_;
    const auto comma = key.find(',');
    // Exactly one comma marks a key made by input: "EUR,USD" splits into EUR and USD. Another key,
    // such as "USD", is taken whole as the output currency, and its code is not shown on the line.
    if (comma != std::string::npos && key.find(',', comma + 1) == std::string::npos) {
        line.inputCurrency = key.substr(0, comma);
        line.outputCurrency = key.substr(comma + 1);
    } else {
        line.outputCurrency = key;
        line.showsOutputCurrency = false;
    }
    return line;
}

std::string BookmarkListModel::headerTitle(int section, Date now) const {
    if (settings_.totalViewShown && section == 0) return listText("Totals");
    auto day = dayIndex(section);
    if (!day) return {};
    const Date date = dateOfDay(*day);
    const std::string key = dayKey_(date);
    // Days are compared by key and not by hours passed: at 00:10, a record from 23:50 the evening
    // before already belongs to yesterday.
    if (key == dayKey_(now)) return FormatterManager::todayTitle();
    if (key == dayKey_(Date{now.timeIntervalSinceReferenceDate - 86400}))
        return FormatterManager::yesterdayTitle();
    return longDate(date);
}

bool BookmarkListModel::canEditRow(BookmarkIndexPath path, bool selectionMode, bool isRowUnderTopBar) const {
    // rowKind is empty for a path outside the list, and an empty optional does not equal `saved`,
    // so such a path is refused along with totals and locked rows.
    return rowKind(path) == RowKind::saved && !selectionMode && !isRowUnderTopBar;
}

std::string BookmarkListModel::leadingSwipeTitle(BookmarkIndexPath path) const {
    auto record = item(path);
    // A path without a record is treated like a record without a title.
    return listText(record && !record->title.empty() ? "Edit Label" : "Add Label");
}

// Gathers the records across the days, without the hidden private ones, and sorts them again by
// created_date, since reload orders the days but not the records inside a day. Records with equal
// dates keep their list order.
std::vector<QuondelTapeItem> BookmarkListModel::shareableItems() const {
    std::vector<QuondelTapeItem> items;
    for (const auto& [date, records] : days_)
        for (const auto& record : records)
            if (!isHiddenPrivate(record)) items.push_back(record);
    std::stable_sort(items.begin(), items.end(),
                     [](const auto& a, const auto& b) { return a.created_date > b.created_date; });
    return items;
}
