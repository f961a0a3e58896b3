#pragma once
// What the list's more menu offers in a state: its title or message and its actions, in order.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "app/bookmarks/BookmarkListModel.hpp"

struct BookmarkMoreMenu {
    enum class Action { share, remove, toggleSelection, toggleTotalRow, toggleTotalsBy, cancel };
    struct Entry {
        Action action;
        std::string title;
        bool destructive = false;
        bool cancelStyle = false;
        bool dividerBefore = false;
        bool operator==(const Entry&) const = default;
    };

    std::optional<std::string> title;
    std::optional<std::string> message;
    std::vector<Entry> entries;

    static BookmarkMoreMenu make(const BookmarkListModel& model, bool selectionMode,
                                 std::size_t selectedCount);
    // "Select", "1 Item Selected" or "<n> Items Selected" (the screen title in multi-select mode).
    static std::string selectionTitle(std::size_t selectedCount);
    std::vector<std::string> titles() const;
};
