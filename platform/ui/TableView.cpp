/*
 * Lays out sections of rows from a data source and keeps cells for the rows in view.
 * computeGeometry asks the data source and delegate for counts, headers and heights and stores
 * them per section; rectForRow and indexPathForRow answer from those stored numbers, and
 * placeCells uses them to recycle and fetch cells on layout and on scrolling. Row updates go
 * through remapRows, which renumbers cells and selection before measuring again, so the data
 * source must already hold the new rows. Taps and drags end up as selection, swipe actions,
 * reorders or plain scrolling.
 */
#include "platform/ui/TableView.hpp"

#include <algorithm>
#include <cmath>

#include "platform/foundation/Fatal.hpp"
#include "platform/ui/SystemColors.hpp"

namespace ui {

TableView::TableView(Style style) : style_(style) {
    setBackgroundColor(style == Style::plain ? Color{1, 1, 1, 1} : Color{0.95, 0.95, 0.97, 1});
    setAlwaysBounceVertical(true);
}

TableView::TableView(Rect frame, Style style) : TableView(style) {
    setFrame(frame);
}

// Stored twice: here with its table type, and in the scroll view as a scroll delegate, so scroll
// callbacks reach the same object. An expired pointer leaves the scroll view without a delegate.
void TableView::setDelegate(std::weak_ptr<TableViewDelegate> d) {
    delegate_ = d;
    ScrollView::setDelegate(std::weak_ptr<ScrollViewDelegate>(d.lock()));
}

void TableView::registerCell(std::string reuseIdentifier,
                             std::function<std::shared_ptr<TableViewCell>()> factory) {
    cells_.registerFactory(std::move(reuseIdentifier), std::move(factory));
}

std::shared_ptr<TableViewCell> TableView::dequeueReusableCell(const std::string& id) {
    return cells_.dequeue(id);
}

// The path takes no part in the lookup; it selects this overload, which never returns null to its
// caller.
std::shared_ptr<TableViewCell> TableView::dequeueReusableCell(const std::string& id, IndexPath) {
    auto cell = dequeueReusableCell(id);
    if (!cell)
        foundation::fatalError("unable to dequeue a cell with identifier " + id +
                               " - must register a nib or a class for the identifier or connect a prototype "
                               "cell in a storyboard");
    return cell;
}

// Answers from the last computeGeometry, not from the data source; a section out of range counts
// as empty.
int TableView::numberOfRows(int section) const {
    if (section < 0 || section >= numberOfSections()) return 0;
    return static_cast<int>(rows_[section].size());
}

// Walks the sections from top to bottom with y as the running edge. With 28 for a titled header,
// three rows of 44 and no footer, section 0 starts at 0, its rows at 28, 72 and 116, and section 1
// at 160. The per-section vectors are filled in step, so one section index fits them all.
void TableView::computeGeometry() {
    auto ds = dataSource();
    auto d = delegate();
    rows_.clear();
    headerHeights_.clear();
    footerHeights_.clear();
    sectionTops_.clear();
    // Header views are built anew below, so the old ones must leave the view tree first or they
    // would pile up with each measuring.
    for (auto& h : headers_)
        h->removeFromSuperview();
    headers_.clear();
    if (!ds) {
        setContentSize(Size{bounds().width(), 0});
        return;
    }
    int sections =
        ds->respondsTo(TableViewDataSource::Op::numberOfSections) ? ds->numberOfSections(*this) : 1;
    // The table's header view scrolls with the rows, so the first section starts below it.
    double y = headerView_ ? headerView_->frame().height() : 0;
    for (int s = 0; s < sections; ++s) {
        sectionTops_.push_back(y);
        std::shared_ptr<View> header;
        if (d && d->respondsTo(TableViewDelegate::TableOp::viewForHeader))
            header = d->viewForHeader(*this, s);
        std::optional<std::string> title;
        // A header view from the delegate wins; the title is asked for just when there is none.
        if (!header && ds->respondsTo(TableViewDataSource::Op::titleForHeader))
            title = ds->titleForHeader(*this, s);
        // A section with a view or title takes the delegate's height, else the table's default.
        // Without either, a plain table leaves no gap and the grouped styles leave 18.
        double hh = 0;
        if (header || title)
            hh = d && d->respondsTo(TableViewDelegate::TableOp::heightForHeader)
                     ? d->heightForHeader(*this, s)
                     : headerHeight_;
        else if (style_ != Style::plain)
            hh = 18;
        if (title) {
            auto label = make<Label>();
            label->setText(*title);
            label->setFont(Font::systemFont(13));
            label->setTextColor(systemColors::gray());
            auto box = make<View>();
            box->addSubview(label);
            box->setAccessibilityIdentifier("SectionHeader");
            label->setFrame(Rect{16, 0, bounds().width() - 32, hh});
            header = box;
        }
        if (header) {
            header->setFrame(Rect{0, y, bounds().width(), hh});
            addSubview(header);
            headers_.push_back(header);
        }
        headerHeights_.push_back(hh);
        y += hh;
        // A negative count is treated as no rows, which also keeps the cast to size_t below from
        // turning it into a huge size.
        int n = std::max(0, ds->numberOfRows(*this, s));
        std::vector<double> heights(static_cast<std::size_t>(n), rowHeight_);
        if (d && d->respondsTo(TableViewDelegate::TableOp::heightForRow))
            for (int r = 0; r < n; ++r)
                heights[r] = d->heightForRow(*this, IndexPath{s, r});
        for (double h : heights)
            y += h;
        rows_.push_back(std::move(heights));
        double fh = d && d->respondsTo(TableViewDelegate::TableOp::heightForFooter)
                        ? d->heightForFooter(*this, s)
                        : 0;
        footerHeights_.push_back(fh);
        y += fh;
    }
    if (footerView_) {
        Rect f = footerView_->frame();
        footerView_->setFrame(Rect{0, y, bounds().width(), f.height()});
        y += f.height();
    }
    // The width recorded here is what layoutSubviews compares with the bounds to notice a resize.
    setContentSize(Size{bounds().width(), y});
}

// Adds up the heights of the rows before this one, so the cost grows with the row number. A path
// out of range gives an empty rect, which scrollToRow relies on.
Rect TableView::rectForRow(IndexPath p) const {
    if (p.section < 0 || p.section >= numberOfSections() || p.row < 0 || p.row >= numberOfRows(p.section))
        return {};
    double y = sectionTops_[p.section] + headerHeights_[p.section];
    for (int r = 0; r < p.row; ++r)
        y += rows_[p.section][r];
    return Rect{0, y, bounds().width(), rows_[p.section][p.row]};
}

Rect TableView::rectForHeader(int s) const {
    if (s < 0 || s >= numberOfSections()) return {};
    return Rect{0, sectionTops_[s], bounds().width(), headerHeights_[s]};
}

// Each row owns its top edge but not its bottom one, so touching rows never both match: with rows
// at 28 to 72 and 72 to 116, a y of 72 is row 1. Headers, footers and points beyond the sides give
// none.
std::optional<IndexPath> TableView::indexPathForRow(Point p) const {
    for (int s = 0; s < numberOfSections(); ++s) {
        double y = sectionTops_[s] + headerHeights_[s];
        for (int r = 0; r < numberOfRows(s); ++r) {
            double h = rows_[s][r];
            if (p.y >= y && p.y < y + h && p.x >= 0 && p.x < bounds().width()) return IndexPath{s, r};
            y += h;
        }
    }
    return std::nullopt;
}

// In a section of three rows, rows 0 and 1 get a line and row 2 does not. Without a colour of its
// own the table uses the one for the current interface style.
std::optional<Color> TableView::separatorFor(IndexPath p) const {
    if (separatorStyle_ != SeparatorStyle::singleLine || p.row + 1 >= numberOfRows(p.section))
        return std::nullopt;
    return separatorColor_.value_or(systemColors::separator(traitCollection().userInterfaceStyle));
}

// Brings the cells in line with the visible rect. Recycling comes before fetching, so a cell that
// has just scrolled off can serve a row that scrolls in during the same pass.
void TableView::placeCells() {
    auto ds = dataSource();
    auto d = delegate();
    Rect visible = bounds();
    // Cells that scrolled away go back to the queue.
    cells_.recycleOutside(
        visible, [&](IndexPath p) { return rectForRow(p); },
        [&](TableViewCell& cell, IndexPath p) {
            if (d && d->respondsTo(TableViewDelegate::TableOp::didEndDisplayingCell))
                d->didEndDisplayingCell(*this, cell, p);
        });
    if (!ds) return;
    for (int s = 0; s < numberOfSections(); ++s) {
        for (int r = 0; r < numberOfRows(s); ++r) {
            IndexPath p{s, r};
            Rect rect = rectForRow(p);
            // A row that only touches the visible rect is left out: with 100 to 500 visible, a row
            // at 56 to 100 is skipped and one at 88 to 132 is shown.
            if (rect.maxY() <= visible.minY()) continue;
            // Leaves this section only; the outer loop goes on, and later sections stop at their
            // first row with any height.
            if (rect.minY() >= visible.maxY()) break;
            // A row that already has a cell keeps it and just gets its frame again, as heights
            // above it may have changed.
            if (auto shown = cells_.at(p)) {
                shown->setFrame(rect);
                continue;
            }
            auto cell = ds->cellForRow(*this, p);
            if (!cell) foundation::fatalError("table view data source returned no cell");
            cell->setFrame(rect);
            // A recycled cell carries state from its former row, so selection, separator and grip
            // are set afresh for this path.
            cell->setSelected(isRowSelected(p));
            cell->separator_ = separatorFor(p);
            cell->reorderControl_ = editing_ && canMove(p);
            // Index 0 puts cells behind the header views and the table's other subviews.
            insertSubview(cell, 0);
            cells_.show(p, cell);
            // The delegate is told before the layout below, so changes it makes to the cell are
            // part of that layout.
            if (d && d->respondsTo(TableViewDelegate::TableOp::willDisplayCell))
                d->willDisplayCell(*this, *cell, p);
            cell->layoutIfNeeded();
        }
    }
    // Must come last, since the loop has put the revealed row's cell back at its unshifted frame.
    placeRevealedCell();
}

// Returns every cell to the queue before measuring, so that placeCells asks the data source again
// for each visible row.
void TableView::reloadData() {
    cells_.recycleAll();
    hideSwipeActions();
    needsReload_ = false;
    computeGeometry();
    placeCells();
    markDisplayChanged();
}

// Dropping just these cells makes placeCells fetch them again, while the other visible cells stay.
// All heights are measured again, as a reloaded row may have changed size.
void TableView::reloadRows(const std::vector<IndexPath>& paths) {
    for (auto& p : paths)
        cells_.recycle(p);
    computeGeometry();
    placeCells();
}

// The section list is not consulted; the whole table reloads.
void TableView::reloadSections(const std::vector<int>&) {
    reloadData();
}

// Shared path of inserts, deletes and moves. The order matters: paths are renumbered first, then
// the geometry is measured from the data source, then placeCells fills rows that have no cell yet.
void TableView::remapRows(const std::function<std::optional<IndexPath>(IndexPath)>& map) {
    // Tells endUpdates and performBatchUpdates that a row update ran, so they do not reload on top
    // of it.
    ++rowUpdates_;
    auto d = delegate();
    auto& visible = cells_.visible();
    // New paths are gathered in a separate map because old and new ones overlap: after an insert
    // at row 0, row 0 becomes row 1 while the old row 1 is still waiting to be renumbered.
    ReusableViews<TableViewCell>::Visible moved, gone;
    for (auto& [p, cell] : visible) {
        if (auto to = map(p))
            moved[*to] = cell;
        else
            gone[p] = cell;
    }
    visible = std::move(moved);
    // The delegate hears of a removed row under its old path, before the cell is queued for reuse.
    for (auto& [p, cell] : gone) {
        if (d && d->respondsTo(TableViewDelegate::TableOp::didEndDisplayingCell))
            d->didEndDisplayingCell(*this, *cell, p);
        cells_.enqueue(cell);
    }
    if (selected_) selected_ = map(*selected_);
    std::vector<IndexPath> others;
    for (auto p : otherSelected_)
        if (auto to = map(p)) others.push_back(*to);
    otherSelected_ = std::move(others);
    hideSwipeActions();
    computeGeometry();
    // The last row of a section may have changed: separators follow the new order.
    for (auto& [p, cell] : cells_.visible()) {
        cell->separator_ = separatorFor(p);
        cell->setNeedsDisplay();
    }
    placeCells();
    updateReorderControls();
    markDisplayChanged();
}

void TableView::insertRows(const std::vector<IndexPath>& paths) {
    // Paths are the new rows' places after the update.
    std::vector<IndexPath> sorted = paths;
    // Ascending order is needed because each step moves p on. With rows 1 and 2 inserted, old row
    // 1 goes to 2 and then to 3; taken as 2 then 1 it would stop at 2, a new row's place.
    std::sort(sorted.begin(), sorted.end());
    remapRows([&](IndexPath p) -> std::optional<IndexPath> {
        for (auto& q : sorted)
            if (q.section == p.section && q.row <= p.row) ++p.row;
        return p;
    });
}

void TableView::deleteRows(const std::vector<IndexPath>& paths) {
    // Paths are the rows' places before the update.
    remapRows([&](IndexPath p) -> std::optional<IndexPath> {
        // The shift is counted against the old row number: deleting rows 1 and 3 moves row 2 to 1
        // and row 4 to 2.
        int shift = 0;
        for (auto& q : paths) {
            if (q == p) return std::nullopt;
            if (q.section == p.section && q.row < p.row) ++shift;
        }
        return IndexPath{p.section, p.row - shift};
    });
}

// The target is the row's place after it has been taken out. Moving row 1 to 3 in one section
// sends 2 to 1 and 3 to 2, while 4 goes down to 3 and back up to 4.
void TableView::moveRow(IndexPath from, IndexPath to) {
    remapRows([&](IndexPath p) -> std::optional<IndexPath> {
        if (p == from) return to;
        if (p.section == from.section && p.row > from.row) --p.row; // out of the old place
        if (p.section == to.section && p.row >= to.row) ++p.row;    // into the new one
        return p;
    });
}

bool TableView::reorderRow(IndexPath from, IndexPath to) {
    auto ds = dataSource();
    if (!editing_ || !ds || from == to) return false;
    if (from.section < 0 || from.section >= numberOfSections() || from.row < 0 ||
        from.row >= numberOfRows(from.section))
        return false;
    if (to.section < 0 || to.section >= numberOfSections() || to.row < 0) return false;
    // Within its own section a row can go to the last place; into another, one past it.
    if (to.row > numberOfRows(to.section) - (to.section == from.section ? 1 : 0)) return false;
    if (!canMove(from)) return false;
    // The data source moves its row first, because moveRow measures the table from it straight
    // away.
    ds->moveRow(*this, from, to);
    moveRow(from, to);
    return true;
}

// Rows move when the data source takes moves and does not refuse the row.
bool TableView::canMove(IndexPath p) const {
    auto ds = dataSource();
    if (!ds || !ds->respondsTo(TableViewDataSource::Op::moveRow)) return false;
    // The data source takes a non-const table, though this query changes nothing here.
    auto self = const_cast<TableView*>(this);
    return !ds->respondsTo(TableViewDataSource::Op::canMoveRow) || ds->canMoveRow(*self, p);
}

void TableView::updateReorderControls() {
    for (auto& [p, cell] : cells_.visible()) {
        bool grip = editing_ && canMove(p);
        if (cell->reorderControl_ != grip) {
            cell->reorderControl_ = grip;
            cell->setNeedsDisplay();
        }
    }
}

// The counter is cleared, then raised by each row update within the block. Completion is posted to
// the main run loop instead of being called here, and is passed true.
void TableView::performBatchUpdates(const std::function<void()>& updates,
                                    std::function<void(bool)> completion) {
    rowUpdates_ = 0;
    if (updates) updates();
    if (rowUpdates_ == 0) reloadData();
    if (completion) foundation::RunLoop::main().post([completion] { completion(true); });
}

// The view keeps its own height and is stretched to the table's width. A reload is due because the
// first section's top depends on that height.
void TableView::setTableHeaderView(std::shared_ptr<View> v) {
    if (headerView_) headerView_->removeFromSuperview();
    headerView_ = std::move(v);
    if (headerView_) {
        Rect f = headerView_->frame();
        headerView_->setFrame(Rect{0, 0, bounds().width(), f.height()});
        addSubview(headerView_);
    }
    needsReload_ = true;
    setNeedsLayout();
}

// No frame is set here; computeGeometry places the footer below the last section once it knows
// where that ends.
void TableView::setTableFooterView(std::shared_ptr<View> v) {
    if (footerView_) footerView_->removeFromSuperview();
    footerView_ = std::move(v);
    if (footerView_) addSubview(footerView_);
    needsReload_ = true;
    setNeedsLayout();
}

void TableView::setEditing(bool e, bool) {
    editing_ = e;
    // Leaving editing mode drops a row that a drag still holds, so letting go moves nothing.
    if (!e) reordering_.reset();
    updateReorderControls();
    setNeedsDisplay();
}

void TableView::layoutSubviews() {
    ScrollView::layoutSubviews();
    // A width change needs a full reload, since header frames and the content size were built for
    // the old width. computeGeometry then records the new width, so the next layout only places
    // cells.
    if (needsReload_ || (contentSize().width != bounds().width() && dataSource())) {
        reloadData();
        return;
    }
    placeCells();
}

// Scrolling leaves the measured geometry alone, so counts and heights are not asked for again.
void TableView::contentOffsetDidChange() {
    placeCells();
}

// For the middle, a row at 440 to 484 in a 400 high table gives 462 - 200 = 262, then held within
// the scroll range so rows near the ends do not scroll past the content.
void TableView::scrollToRow(IndexPath p, ScrollPosition position, bool animated) {
    Rect r = rectForRow(p);
    if (r.isEmpty()) return;
    Rect b = bounds();
    Point min = minimumContentOffset(), max = maximumContentOffset();
    double y = b.minY();
    switch (position) {
    case ScrollPosition::top:
        y = r.minY() - adjustedContentInset().top;
        break;
    case ScrollPosition::middle:
        y = r.midY() - b.height() / 2;
        break;
    case ScrollPosition::bottom:
        y = r.maxY() - b.height() + adjustedContentInset().bottom;
        break;
    case ScrollPosition::none:
        scrollRectToVisible(r, animated);
        return;
    }
    setContentOffset(Point{b.minX(), std::clamp(y, min.y, max.y)}, animated);
}

// Turning it off keeps the row in selected_ and deselects the others, so that at most one row
// remains.
void TableView::setAllowsMultipleSelection(bool a) {
    allowsMultipleSelection_ = a;
    if (a) return;
    for (auto p : otherSelected_)
        if (auto c = cellForRow(p)) c->setSelected(false);
    otherSelected_.clear();
}

// Sorted by path, so the order in which rows were selected is not kept.
std::vector<IndexPath> TableView::indexPathsForSelectedRows() const {
    std::vector<IndexPath> all = otherSelected_;
    if (selected_) all.push_back(*selected_);
    std::sort(all.begin(), all.end());
    return all;
}

bool TableView::isRowSelected(IndexPath p) const {
    return (selected_ && *selected_ == p) ||
           std::find(otherSelected_.begin(), otherSelected_.end(), p) != otherSelected_.end();
}

void TableView::selectRow(std::optional<IndexPath> p, bool animated, ScrollPosition position) {
    if (allowsMultipleSelection_ && p) {
        if (selected_ && *selected_ != *p && !isRowSelected(*p)) otherSelected_.push_back(*selected_);
        std::erase(otherSelected_, *p);
    } else {
        if (selected_)
            if (auto c = cellForRow(*selected_)) c->setSelected(false);
        for (auto other : otherSelected_)
            if (auto c = cellForRow(other)) c->setSelected(false);
        otherSelected_.clear();
    }
    selected_ = p;
    if (!p) return;
    if (auto c = cellForRow(*p)) c->setSelected(true, animated);
    if (position != ScrollPosition::none) scrollToRow(*p, position, animated);
}

// When the main selected row goes, the last of the others takes its place, so selected_ is empty
// only if nothing else was selected.
void TableView::deselectRow(IndexPath p, bool animated) {
    if (auto c = cellForRow(p)) c->setSelected(false, animated);
    std::erase(otherSelected_, p);
    if (selected_ && *selected_ == p) {
        selected_.reset();
        if (!otherSelected_.empty()) {
            selected_ = otherSelected_.back();
            otherSelected_.pop_back();
        }
    }
}

// Runs the delegate's sequence: shouldHighlightRow may refuse, willSelectRow may refuse or name
// another row, didDeselectRow reports the old row, and didSelectRow comes last, when the selection
// has already changed.
void TableView::tapRow(IndexPath p) {
    auto d = delegate();
    // While swipe actions show, a tap on a row just closes them and selects nothing.
    if (revealed_) {
        hideSwipeActions();
        return;
    }
    if (!allowsSelection_) return;
    if (allowsMultipleSelection_ && isRowSelected(p)) {
        deselectRow(p, false);
        if (d && d->respondsTo(TableViewDelegate::TableOp::didDeselectRow)) d->didDeselectRow(*this, p);
        return;
    }
    if (d && d->respondsTo(TableViewDelegate::TableOp::shouldHighlightRow) &&
        !d->shouldHighlightRow(*this, p))
        return;
    std::optional<IndexPath> target = p;
    if (d && d->respondsTo(TableViewDelegate::TableOp::willSelectRow)) target = d->willSelectRow(*this, p);
    if (!target) return;
    // Deselected here and not left to selectRow, so the delegate can be told about the old row
    // before the new one.
    if (!allowsMultipleSelection_ && selected_ && *selected_ != *target) {
        IndexPath old = *selected_;
        deselectRow(old, false);
        if (d && d->respondsTo(TableViewDelegate::TableOp::didDeselectRow)) d->didDeselectRow(*this, old);
    }
    selectRow(*target, false, ScrollPosition::none);
    if (d && d->respondsTo(TableViewDelegate::TableOp::didSelectRow)) d->didSelectRow(*this, *target);
}

// The revealed actions are tested before the rows, because they lie within a row's area and the
// tap would otherwise close them.
void TableView::touchesEnded(const std::vector<Touch>& touches) {
    if (touches.empty() || isDragging()) return;
    if (revealed_) {
        Point at = touches.front().location(this);
        auto rects = swipeActionRects();
        for (std::size_t i = 0; i < rects.size(); ++i)
            if (rects[i].contains(at)) {
                performSwipeAction(i);
                return;
            }
    }
    if (auto p = indexPathForRow(touches.front().location(this))) tapRow(*p);
}

void TableView::handlePan(PanGestureRecognizer& pan) {
    Point t = pan.translation(nullptr);
    // While editing, a drag that starts on a row's grip moves the row to where it is let go.
    if (editing_) {
        Point here = convertPointFrom(pan.location(nullptr), nullptr);
        if (pan.state() == GestureState::began) {
            // Taking the translation off the current point gives where the finger went down. That
            // point must lie on a movable row, within 44 of the right edge.
            Point start{here.x - t.x, here.y - t.y};
            auto p = indexPathForRow(start);
            if (p && canMove(*p) && start.x >= bounds().width() - 44) reordering_ = p;
        }
        if (reordering_) {
            if (pan.state() == GestureState::ended) {
                IndexPath from = *reordering_;
                reordering_.reset();
                auto to = indexPathForRow(here);
                if (!to) {
                    // Past the ends: the first or the last place.
                    int last = numberOfSections() - 1;
                    to = here.y < rectForRow({0, 0}).minY()
                             ? IndexPath{0, 0}
                             : IndexPath{last,
                                         std::max(0, numberOfRows(last) - (last == from.section ? 1 : 0))};
                }
                reorderRow(from, *to);
            } else if (pan.state() == GestureState::cancelled || pan.state() == GestureState::failed) {
                reordering_.reset();
            }
            // While a row is held the scroll view gets none of the drag, so the table stays still.
            return;
        }
    }
    bool horizontal = std::abs(t.x) > std::abs(t.y);
    // A swipe counts on release, when it went more than 40 sideways and further across than down.
    // A translation of (-60, 10) shows the trailing actions of the row it started on; (60, 10)
    // shows the leading ones.
    if (pan.state() == GestureState::ended && horizontal && std::abs(t.x) > 40) {
        Point start =
            convertPointFrom(Point{pan.location(nullptr).x - t.x, pan.location(nullptr).y - t.y}, nullptr);
        if (auto p = indexPathForRow(start)) {
            swipeRow(*p, t.x < 0);
            return;
        }
    }
    if (horizontal && maximumContentOffset().x <= minimumContentOffset().x) return;
    ScrollView::handlePan(pan);
}

} // namespace ui
