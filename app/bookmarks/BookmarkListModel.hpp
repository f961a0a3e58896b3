#pragma once
// The bookmark list's data: the live records by day (newest day first, each day newest first),
// the table's sections and rows, the totals, and the questions the table asks of a row (kind,
// header, swipe permission). Rebuilt from the store on every reload; holds no other state.
//
// One section rule: while the totals row is shown, section 0 is the totals section and always
// exists (one row, empty, when no total can be computed); day d is then section d + 1.
// While private records are hidden they are listed as locked rows and left out of the totals and
// every other aggregate.
#include <compare>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/bookmarks/QuondelTapeItem.hpp"
#include "platform/foundation/Date.hpp"

class QuondelDBManager;
class BookmarkDayFormatter;

struct BookmarkIndexPath {
    int section = 0;
    int row = 0;
    auto operator<=>(const BookmarkIndexPath&) const = default;
};

class BookmarkListModel {
  public:
    enum class RowKind { totals, locked, saved };
    // Units of `to` per one unit of `from` at today's rates; none without rates for the pair.
    using RateLookup = std::function<std::optional<double>(const std::string& from, const std::string& to)>;

    struct Settings {
        bool totalViewShown = false; // isBookmarkTotalViewShown
        bool totalsByInput = false;  // isTotalsByInput
        bool hidePrivate = false;    // isHidePrivateEnabled
        static Settings current();
    };
    struct TotalLine {
        std::optional<std::string> inputCurrency; // by input only
        std::string outputCurrency;
        double amount = 0;
        // The output currency (chevron, code, flag) shows beside the input one only while the
        // listed records do not all share one output currency.
        bool showsOutputCurrency = false;
    };

    // Today's rates of the shared rate service.
    static RateLookup latestRates();

    void reload(const QuondelDBManager& store, const Settings& settings, const RateLookup& rate);
    void reload(const QuondelDBManager& store, const Settings& settings, const RateLookup& rate,
                const BookmarkDayFormatter& days);

    const Settings& settings() const { return settings_; }
    int dayCount() const { return static_cast<int>(days_.size()); }
    // Live records, private ones included (they still count for the more button).
    int recordCount() const { return recordCount_; }
    int sectionCount() const;
    int rowCount(int section) const;
    // The day of a section; none for the totals section or outside the data.
    std::optional<int> dayIndex(int section) const;
    const std::vector<QuondelTapeItem>& recordsOfDay(int day) const {
        return days_.at(static_cast<std::size_t>(day)).second;
    }
    foundation::Date dateOfDay(int day) const { return days_.at(static_cast<std::size_t>(day)).first; }
    // The record of a row; none for totals rows and outside the data.
    std::optional<QuondelTapeItem> item(BookmarkIndexPath path) const;
    std::optional<RowKind> rowKind(BookmarkIndexPath path) const;
    bool isHiddenPrivate(const QuondelTapeItem& item) const {
        return settings_.hidePrivate && item.isPrivate;
    }
    static double rowHeight(RowKind kind);
    static double estimatedRowHeight(RowKind kind);
    static constexpr double headerHeight = 40;

    const std::map<std::string, double>& totals() const { return totals_; }
    bool isOutputCurrencyDiffers() const { return isOutputCurrencyDiffers_; }
    // Largest first.
    std::vector<std::pair<std::string, double>> sortedTotals() const;
    std::optional<TotalLine> totalLine(int row) const;

    // "Totals", the named day of today or yesterday (on `now`), else the long date.
    std::string headerTitle(int section, foundation::Date now) const;
    bool canEditRow(BookmarkIndexPath path, bool selectionMode, bool isRowUnderTopBar) const;
    // "Add Label" or "Edit Label" (capitalised), for a row that can be swiped.
    std::string leadingSwipeTitle(BookmarkIndexPath path) const;
    // What "share all" sends: the live records, private ones left out while hidden, newest first.
    std::vector<QuondelTapeItem> shareableItems() const;

  private:
    void computeTotals(const std::vector<QuondelTapeItem>& live, const RateLookup& rate);

    Settings settings_;
    std::vector<std::pair<foundation::Date, std::vector<QuondelTapeItem>>> days_;
    int recordCount_ = 0;
    std::map<std::string, double> totals_;
    bool isOutputCurrencyDiffers_ = false;
    std::function<std::string(foundation::Date)> dayKey_;
};
