/*
 * Flattens the menu tree into one list of rows and gaps, trims that list from its end until it
 * fits the area, then picks a side of the source and stacks the frames from top to bottom. The
 * trimming comes first because the position depends on the final height. The rows hold their own
 * copies of the actions, and the two queries read nothing but those rows.
 */
#include "platform/ui/MenuLayout.hpp"

#include <algorithm>

namespace ui {
namespace {

// A row or, without a row, a gap between groups.
struct Item {
    std::optional<MenuLayout::Row> row;
    double height() const {
        if (!row) return MenuLayout::gapHeight;
        return row->action ? MenuLayout::rowHeight : MenuLayout::titleHeight;
    }
};

class Flattener {
  public:
    std::vector<Item> items;

    // Depth first. A group only asks for a gap before and after itself; push() inserts it once
    // another row really follows, so two neighbouring groups share one gap and an empty group adds
    // none of its own.
    void add(const Menu& menu, bool group) {
        if (group) gapPending_ = true;
        if (!menu.title.empty()) push(MenuLayout::Row{std::nullopt, menu.title, {}});
        for (const auto& child : menu.children) {
            if (child.action && !(child.action->attributes & Action::hidden))
                push(MenuLayout::Row{child.action, child.action->title, {}});
            else if (child.menu)
                add(*child.menu, true);
        }
        if (group) gapPending_ = true;
    }

  private:
    void push(MenuLayout::Row row) {
        if (gapPending_ && !items.empty()) items.push_back(Item{});
        gapPending_ = false;
        items.push_back(Item{std::move(row)});
    }
    bool gapPending_ = false;
};

} // namespace

MenuLayout MenuLayout::make(const Menu& menu, Rect source, Rect area) {
    Flattener flat;
    flat.add(menu, false);
    std::vector<Item>& items = flat.items;
    auto total = [&] {
        double h = 0;
        for (const auto& item : items)
            h += item.height();
        return h;
    };
    // What does not fit in the area is left out, and never a gap at the end.
    while (!items.empty() && (total() > area.height() || !items.back().row))
        items.pop_back();
    // With an area 100 high, rows of 44 and 44, a gap of 8 and a row of 44 make 140. Dropping the
    // last row leaves 96, but the gap now at the end goes too, so 88 remains.
    const double height = total(), w = std::min(width, area.width());

    MenuLayout out;
    // Along the source's leading edge, or its trailing edge when it sits in the area's right half.
    double x = source.midX() >= area.midX() ? source.maxX() - w : source.minX();
    x = std::clamp(x, area.minX(), std::max(area.minX(), area.maxX() - w));
    const double below = source.maxY() + spacing, above = source.minY() - spacing - height;
    double y = below;
    // In an area from 0 to 600 with a source from 400 to 440 and a height of 200, below would end
    // at 648 while above starts at 192, so above wins. When neither side fits, the clamp further
    // down may push the menu over its source.
    if (below + height > area.maxY()) {
        bool aboveFits = above >= area.minY();
        bool roomierAbove = source.minY() - area.minY() > area.maxY() - source.maxY();
        if (aboveFits || roomierAbove) {
            y = above;
            out.side = Side::above;
        }
    }
    y = std::clamp(y, area.minY(), std::max(area.minY(), area.maxY() - height));
    out.frame = Rect{x, y, w, height};

    double top = y;
    for (std::size_t i = 0; i < items.size(); ++i) {
        Rect frame{x, top, w, items[i].height()};
        top += frame.height();
        if (!items[i].row) {
            out.gaps.push_back(frame);
            continue;
        }
        Row row = std::move(*items[i].row);
        row.frame = frame;
        // Looks only ahead, because the rows up to this one have already been moved out of the
        // list.
        row.separatorBelow = i + 1 < items.size() && items[i + 1].row;
        out.rows.push_back(std::move(row));
    }
    return out;
}

const MenuLayout::Row* MenuLayout::rowAt(Point point) const {
    for (const auto& row : rows)
        if (row.frame.contains(point)) return &row;
    return nullptr;
}

bool MenuLayout::hasCheckMarks() const {
    return std::any_of(rows.begin(), rows.end(),
                       [](const Row& r) { return r.action && r.action->state == Action::State::on; });
}

} // namespace ui
