#pragma once
// Where an open menu's rows lie over its window: next to the view that opened it (below it, else
// above it, else on the roomier side), kept inside the window's safe area. One row per visible
// action; a submenu's actions form a group of their own (under its title when it has one), set
// apart from their neighbours by a gap. Rows that do not fit are left out.
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Action.hpp"
#include "platform/ui/Geometry.hpp"
#include "platform/ui/Menu.hpp"

namespace ui {

struct MenuLayout {
    static constexpr double width = 250, rowHeight = 44, titleHeight = 30, gapHeight = 8, spacing = 8,
                            margin = 8;
    enum class Side { below, above };

    struct Row {
        // An action's row; a title row (the menu's or a group's) has none.
        std::optional<Action> action;
        std::string text;
        Rect frame;
        // Whether a thin line parts it from the next row (rows of one group).
        bool separatorBelow = false;
        bool isEnabled() const { return action && !(action->attributes & Action::disabled); }
        bool isDestructive() const { return action && (action->attributes & Action::destructive); }
    };

    Rect frame;
    Side side = Side::below;
    std::vector<Row> rows;
    // The bands between groups.
    std::vector<Rect> gaps;

    // Lays `menu` out next to `source` inside `area` (both in the window's coordinates; the area
    // is the window's bounds less its safe area).
    static MenuLayout make(const Menu& menu, Rect source, Rect area);
    // The row under `point`, if any.
    const Row* rowAt(Point point) const;
    // Whether any row shows a check mark (the titles then leave room for one).
    bool hasCheckMarks() const;
};

} // namespace ui
