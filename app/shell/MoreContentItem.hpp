#pragma once
// The rows the more-content screen understands, by mode and id: title, icon and what a tap does.
#include <optional>
#include <string>
#include <string_view>

#include "app/shell/MoreContentMode.hpp"

struct MoreContentItem {
    enum class Action {
        pushBookmarks,
        pushGraph,
        pushExchangeBoard,
        pushDenominations,
        pushFavourites,
        bookmark,
        bookmarkWithTitle
    };

    std::string_view titleKey; // localisation key, also the English text
    bool capitalised = false;
    std::string_view iconBaseName;
    bool hidesArrow = false;
    Action action = Action::pushBookmarks;

    // None for an id the mode does not know.
    static std::optional<MoreContentItem> find(currentMode mode, std::string_view id);
    // The localised title, capitalised by the locale where the row says so.
    std::string title() const;
    // The icon's asset name for a font mode: "_light", "", "_medium", "_bold" for 0 to 3.
    std::string iconName(int fontMode) const;
};
