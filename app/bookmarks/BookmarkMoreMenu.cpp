/*
 * Turns the list's current state into the ordered entries of its more menu, plus a title or
 * message. `make` only reads: the model gives the day count, settings and totals, the arguments
 * give the selection. Entries are pushed in display order, and each carries an Action for the
 * caller to act on.
 */
#include "app/bookmarks/BookmarkMoreMenu.hpp"

#include "platform/foundation/StringFormat.hpp"
#include "platform/foundation/StringTable.hpp"

namespace {

std::string menuText(std::string_view key) {
    return foundation::localizedCapitalized(foundation::T(key));
}

std::string countText(std::size_t count) {
    return foundation::localizedCapitalized(
        foundation::TPlural("%@ Items Selected", static_cast<long long>(count)));
}

} // namespace

std::string BookmarkMoreMenu::selectionTitle(std::size_t selectedCount) {
    return selectedCount == 0 ? foundation::T("Select") : countText(selectedCount);
}

BookmarkMoreMenu BookmarkMoreMenu::make(const BookmarkListModel& model, bool selectionMode,
                                        std::size_t selectedCount) {
    using A = Action;
    BookmarkMoreMenu menu;
    const bool hasDays = model.dayCount() > 0;
    if (!selectionMode) {
        if (!hasDays) menu.title = menuText("List is empty.");
        menu.entries.push_back({A::share, menuText("Share all of them")});
        menu.entries.push_back({A::remove, menuText("Remove All"), true});
        menu.entries.push_back({A::toggleSelection, menuText("Select Items")});
    } else {
        // The message gives the count even at zero, where only leaving the mode is offered. With 2
        // selected, days listed and totals shown there are six entries: share, remove, selection,
        // total row, totals by, cancel; with 0 selected the first two drop out.
        menu.message = countText(selectedCount);
        if (selectedCount > 0) {
            menu.entries.push_back({A::share, menuText("Share Selected")});
            menu.entries.push_back({A::remove, menuText("Remove Selected"), true});
        }
        menu.entries.push_back(
            {A::toggleSelection, menuText(selectedCount > 0 ? "Clear Selection" : "Cancel Selection")});
    }
    if (hasDays) {
        const auto& settings = model.settings();
        // The three flags are positional: not destructive, not cancel style, divider before.
        menu.entries.push_back({A::toggleTotalRow,
                                menuText(settings.totalViewShown ? "Hide Total Row" : "Show Total Row"),
                                false, false, true});
        // Switching the grouping changes nothing visible unless the totals row is shown and has an
        // amount.
        if (settings.totalViewShown && !model.totals().empty())
            menu.entries.push_back({A::toggleTotalsBy, menuText(settings.totalsByInput ? "Totals by Output"
                                                                                       : "Totals by Input")});
    }
    menu.entries.push_back({A::cancel, menuText("Cancel"), false, true});
    return menu;
}

std::vector<std::string> BookmarkMoreMenu::titles() const {
    std::vector<std::string> out;
    for (const auto& entry : entries)
        out.push_back(entry.title);
    return out;
}
