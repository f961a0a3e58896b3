/*
 * Maps a mode and a row id to the title, icon and action of a row through one constant table. The
 * more-content screen looks a row up with find, both to draw it and to act on a tap, then asks the
 * result for its title and icon name.
 */
#include "app/shell/MoreContentItem.hpp"

#include <array>

#include "platform/foundation/StringFormat.hpp"
#include "platform/foundation/StringTable.hpp"

namespace {

struct Row {
    currentMode mode;
    std::string_view id;
    MoreContentItem item;
};

using A = MoreContentItem::Action;
// The key is the pair of mode and id: "bookmarks_list" stands in both modes with a different
// title.
const std::array<Row, 8> kRows{{
    {currentMode::openWindow,
     "bookmarks_list",
     {"Bookmarks", false, "k_bookmark_list", false, A::pushBookmarks}},
    {currentMode::openWindow, "his_chart", {"History Chart", true, "k_graph", false, A::pushGraph}},
    {currentMode::openWindow,
     "exchange_board",
     {"Exchange", false, "k_cur_list", false, A::pushExchangeBoard}},
    {currentMode::openWindow,
     "denominations",
     {"Cash denominations", true, "k_denom", false, A::pushDenominations}},
    {currentMode::openWindow, "fav_currency", {"Currencies", false, "k_fav", false, A::pushFavourites}},
    {currentMode::bookmark,
     "bookmarks_list",
     {"View Saved Bookmarks", false, "k_bookmark_list", false, A::pushBookmarks}},
    {currentMode::bookmark,
     "add_bookmark",
     {"Bookmark Current Conversion", true, "k_bookmark_more", true, A::bookmark}},
    {currentMode::bookmark,
     "add_bookmark_title",
     {"Bookmark Current Conversion with title", true, "k_add_bookmark", true, A::bookmarkWithTitle}},
}};

} // namespace

std::optional<MoreContentItem> MoreContentItem::find(currentMode mode, std::string_view id) {
    for (const auto& row : kRows)
        if (row.mode == mode && row.id == id) return row.item;
    return std::nullopt;
}

// The key is looked up exactly as the table spells it; capitalising comes afterwards, on the
// translated text.
std::string MoreContentItem::title() const {
    const auto text = foundation::T(std::string(titleKey));
    return capitalised ? foundation::localizedCapitalized(text) : text;
}

// For "k_graph", mode 2 gives "k_graph_medium" and mode 1 gives "k_graph"; a mode outside 0 to 3
// also gets the bare name.
std::string MoreContentItem::iconName(int fontMode) const {
    static constexpr std::array<std::string_view, 4> suffixes{"_light", "", "_medium", "_bold"};
    const auto suffix = fontMode >= 0 && fontMode < 4 ? suffixes[static_cast<std::size_t>(fontMode)] : "";
    return std::string(iconBaseName) + std::string(suffix);
}
