/*
 * Ties each action to its stored raw value and its display texts through one constant table. Going
 * from an action to its row is a plain index, while going from a raw value to its action is a scan
 * with an exact comparison. Titles and descriptions are keys that pass through the string table on
 * each call.
 */
#include "extensions/widgets/WidgetAction.hpp"

#include <array>

#include "platform/foundation/StringFormat.hpp"
#include "platform/foundation/StringTable.hpp"

namespace {

struct ActionRow {
    WidgetAction action;
    const char* raw;
    const char* title;
    // The description key, or the noun of "Open %@" for the pages.
    const char* description;
    // Decides how descriptionText reads the description: as a complete key, or as a noun to put
    // into the format.
    bool page;
};

// Rows must stand in the order of the enumeration, because rowOf uses the action's number as the
// index: chart is 4 and so needs the fifth row. A new action needs a row in the matching place and
// a larger array size.
constexpr std::array<ActionRow, 7> kActionRows{{
    {WidgetAction::app, "app", "Open Varnel", "Open varnel", false},
    {WidgetAction::allClear, "allClear", "Open with zero", "Open varnel with zero", false},
    {WidgetAction::bookmark, "bookmark", "Bookmark", "Bookmarks", true},
    {WidgetAction::forex, "forex", "Forex", "Exchange", true},
    {WidgetAction::chart, "chart", "Chart", "History Chart", true},
    {WidgetAction::denomination, "denomination", "Denomination", "Cash denominations", true},
    {WidgetAction::currencyPair, "currencyPair", "Custor Currency Pair", "Custor Currency Pair", false},
}};

const ActionRow& rowOf(WidgetAction action) {
    return kActionRows[static_cast<std::size_t>(action)];
}

} // namespace

const std::vector<WidgetAction>& allWidgetActions() {
    static const std::vector<WidgetAction> all = [] {
        std::vector<WidgetAction> out;
        for (const auto& row : kActionRows)
            out.push_back(row.action);
        return out;
    }();
    return all;
}

std::optional<WidgetAction> widgetActionFromRawValue(std::string_view raw) {
    for (const auto& row : kActionRows)
        if (raw == row.raw) return row.action;
    return std::nullopt;
}

std::string rawValue(WidgetAction action) {
    return rowOf(action).raw;
}

std::string title(WidgetAction action) {
    return foundation::T(rowOf(action).title);
}

std::string descriptionText(WidgetAction action) {
    const ActionRow& row = rowOf(action);
    if (!row.page) return foundation::T(row.description);
    // The format and the noun are looked up separately, so a translation can place the noun where
    // its grammar wants it. With untranslated keys, bookmark gives "Open Bookmarks".
    const std::string format = foundation::T("Open %@");
    const std::string noun = foundation::T(row.description);
    return foundation::localizedCapitalized(foundation::formatString(format, {noun}));
}
