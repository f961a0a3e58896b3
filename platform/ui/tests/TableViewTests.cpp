/*
 * Checks table views through scrolling, touches, row updates, reordering, selection and swipe
 * actions. Two data sources feed them: one with fixed sections that logs delegate calls, and one
 * over a list of strings that the tests edit. The update tests change the list first and then tell
 * the table, and compare cell pointers and the log of requested rows to show that untouched rows
 * kept their cells. Reordering runs the other way: the table asks the source whether a row may
 * move and has it change the list.
 */
#include <gtest/gtest.h>

#include "platform/testing/Testing.hpp"
#include "platform/ui/TableView.hpp"
#include "platform/ui/Window.hpp"
#include "platform/ui/tests/support/Touches.hpp"

using namespace ui;

namespace {

// Fixed content of two sections, logging what the table asks and reports. Each respondsTo passes
// the class itself to answeredBy, so no list of answered calls has to be kept in step with the
// overrides below.
class Source : public TableViewDataSource, public TableViewDelegate {
  public:
    bool respondsTo(TableViewDataSource::Op op) const override {
        return TableViewDataSource::answeredBy<Source>().contains(op);
    }
    bool respondsTo(TableOp op) const override {
        return TableViewDelegate::answeredBy<Source>().contains(op);
    }
    bool respondsTo(ScrollViewDelegate::Op op) const override {
        return ScrollViewDelegate::answeredBy<Source>().contains(op);
    }
    int numberOfSections(TableView&) override { return 2; }
    int numberOfRows(TableView&, int section) override { return section == 0 ? 3 : 40; }
    // The section picks the cell kind, and the text names section and row, so a test can tell from
    // a cell alone which row it was filled for.
    std::shared_ptr<TableViewCell> cellForRow(TableView& t, IndexPath p) override {
        asked.push_back(p);
        auto cell = t.dequeueReusableCell(p.section == 0 ? "top" : "row", p);
        cell->textLabel()->setText(std::to_string(p.section) + ":" + std::to_string(p.row));
        return cell;
    }
    std::optional<std::string> titleForHeader(TableView&, int s) override {
        return "Section " + std::to_string(s);
    }
    double heightForRow(TableView&, IndexPath p) override { return p.section == 0 ? 60 : 44; }
    void didSelectRow(TableView&, IndexPath p) override { selected.push_back(p); }
    void willDisplayCell(TableView&, TableViewCell&, IndexPath) override { ++displayed; }
    void scrollViewDidScroll(ScrollView&) override { ++scrolls; }
    // The handler only logs the row and reports success. It removes nothing, so the row is still
    // in the table after its action has run.
    std::optional<SwipeActionsConfiguration> trailingSwipeActions(TableView&, IndexPath p) override {
        auto del = std::make_shared<ContextualAction>(
            ContextualAction::Style::destructive, "Delete",
            [this, p](ContextualAction&, View&, std::function<void(bool)> done) {
                deleted.push_back(p);
                done(true);
            });
        return SwipeActionsConfiguration{{del}, true};
    }
    std::vector<IndexPath> asked, selected, deleted;
    int displayed = 0, scrolls = 0;
};

} // namespace

TEST(TableView, SectionsRowsReuseAndCallbacks) {
    varnel_testing::VirtualTime time;
    auto window = std::make_shared<Window>(Rect{0, 0, 320, 480});
    window->setWindowSafeAreaInsets({});
    auto table = make<TableView>(Rect{0, 0, 320, 480}, TableView::Style::plain);
    int made = 0;
    // The factories capture the counter by reference, so they may run only while this test's
    // locals are alive.
    table->registerCell("top", [&] {
        ++made;
        return std::make_shared<TableViewCell>();
    });
    table->registerCell("row", [&] {
        ++made;
        return std::make_shared<TableViewCell>(TableViewCell::Style::subtitle);
    });
    auto source = std::make_shared<Source>();
    table->setDataSource(source);
    table->setDelegate(source);
    window->addSubview(table);
    window->layoutIfNeeded();

    EXPECT_EQ(table->numberOfSections(), 2);
    EXPECT_EQ(table->numberOfRows(1), 40);
    // Header 28 + 3 × 60 + header 28 + 40 × 44.
    EXPECT_EQ(table->contentSize().height, 28 + 180 + 28 + 40 * 44);
    EXPECT_EQ(table->rectForRow({1, 0}), (Rect{0, 28 + 180 + 28, 320, 44}));
    // Three rows of 60 and two headers of 28 take 236 points; the other 244 reach into six rows of
    // 44.
    int visibleAtTop = static_cast<int>(table->visibleCells().size());
    EXPECT_EQ(visibleAtTop, 3 + 6); // rows that reach into the first 480 points
    // One cell made and one display call for each row in view: rows further down cost nothing
    // until they are scrolled to.
    EXPECT_EQ(made, visibleAtTop);
    EXPECT_EQ(source->displayed, visibleAtTop);

    // Scrolling far reuses the cells that left instead of making new ones.
    for (double y = 0; y <= 1400; y += 20)
        table->setContentOffset(Point{0, y}, false);
    EXPECT_GT(source->scrolls, 0);
    EXPECT_LE(made, 3 + 13); // the three top cells and a screenful of rows; 43 without reuse
    int reused = 0;
    for (auto& c : table->visibleCells())
        reused += c->reuseCount() > 0;
    // The bound on new cells could hold for other reasons; this shows that cells now on screen
    // have really been used before.
    EXPECT_GT(reused, 0);
    auto paths = table->indexPathsForVisibleRows();
    ASSERT_FALSE(paths.empty());
    EXPECT_EQ(paths.front().section, 1);
    EXPECT_EQ(table->cellForRow(paths.front())->textLabel()->text(),
              "1:" + std::to_string(paths.front().row));

    // A tap selects the row under it.
    table->setContentOffset(Point{0, 0}, false);
    // The point is 118 down, inside row 1, which covers 88 to 148 below the header and row 0.
    window->tap(Point{100, 28 + 60 + 30});
    ASSERT_EQ(source->selected.size(), 1u);
    EXPECT_EQ(source->selected[0], (IndexPath{0, 1}));
    EXPECT_EQ(table->indexPathForSelectedRow(), std::optional<IndexPath>(IndexPath{0, 1}));
    EXPECT_TRUE(table->cellForRow({0, 1})->isSelected());

    // A leftward swipe on a row shows its actions; tapping one runs it.
    window->sendTouch(TouchPhase::began, Point{300, 28 + 30});
    window->sendTouch(TouchPhase::moved, Point{280, 28 + 31});
    window->sendTouch(TouchPhase::moved, Point{200, 28 + 31});
    window->sendTouch(TouchPhase::ended, Point{200, 28 + 31});
    // Stops the test if nothing was revealed, since the next line reads through the result.
    ASSERT_TRUE(table->revealedSwipeActions());
    EXPECT_EQ(table->revealedSwipeActions()->actions[0]->title, "Delete");
    EXPECT_TRUE(table->performSwipeAction(0));
    EXPECT_EQ(source->deleted, (std::vector<IndexPath>{{0, 0}}));

    // An unknown reuse identifier is a fatal stop, as on the platform.
    varnel_testing::FatalCatcher fatal;
    EXPECT_THROW(table->dequeueReusableCell("nope", IndexPath{0, 0}), varnel_testing::FatalStop);
}

namespace {

// One section over an editable list. It keeps the base class's answer for the delegate calls, so
// even as a delegate it adds no behaviour of its own. The row count is read from the list each
// time, so a test must change the list before it tells the table.
class Rows : public TableViewDataSource, public TableViewDelegate {
  public:
    bool respondsTo(TableViewDataSource::Op op) const override {
        return TableViewDataSource::answeredBy<Rows>().contains(op);
    }
    int numberOfRows(TableView&, int) override { return static_cast<int>(items.size()); }
    std::shared_ptr<TableViewCell> cellForRow(TableView& t, IndexPath p) override {
        asked.push_back(p);
        auto cell = t.dequeueReusableCell("row", p);
        cell->textLabel()->setText(items[p.row]);
        return cell;
    }
    bool canMoveRow(TableView&, IndexPath p) override { return p.row != 0; } // the first row stays
    // The target is a position in the list after the row has been taken out. Moving 1 to 3 in a b
    // c d e leaves a c d e and then gives a c d b e. The string is copied first because the erase
    // would destroy it, and a target at the end is a valid place to insert.
    void moveRow(TableView&, IndexPath from, IndexPath to) override {
        std::string item = items[from.row];
        items.erase(items.begin() + from.row);
        items.insert(items.begin() + to.row, item);
    }
    std::vector<std::string> items{"a", "b", "c", "d", "e"};
    std::vector<IndexPath> asked;
};

// A row without a cell gives "?", so a comparison fails with a readable text where a null cell
// would crash.
std::string textAt(TableView& t, int row) {
    auto cell = t.cellForRow({0, row});
    return cell ? cell->textLabel()->text() : "?";
}

// A laid-out plain table of Rows in a window; `asDelegate` also makes the rows its delegate.
struct RowsTable {
    std::shared_ptr<Window> window;
    std::shared_ptr<TableView> table;
    std::shared_ptr<Rows> source;
};

// The cell kind and the data source are in place before the layout, because the layout already
// asks for cells. The caller gets shared pointers to all three objects and so keeps them alive for
// the test.
RowsTable makeRowsTable(bool asDelegate) {
    RowsTable t{uitest::makeWindow(), make<TableView>(Rect{0, 0, 320, 480}, TableView::Style::plain),
                std::make_shared<Rows>()};
    // Keeps the rows starting at y 0, so row n begins at n × 44 in the drag test.
    t.table->setContentInsetAdjustmentBehavior(ScrollView::ContentInsetAdjustmentBehavior::never);
    t.table->registerCell("row", [] { return std::make_shared<TableViewCell>(); });
    t.table->setDataSource(t.source);
    if (asDelegate) t.table->setDelegate(t.source);
    t.window->addSubview(t.table);
    t.window->layoutIfNeeded();
    return t;
}

} // namespace

TEST(TableView, RowUpdatesTouchOnlyTheRowsTheyName) {
    varnel_testing::VirtualTime time;
    auto [window, table, source] = makeRowsTable(true);
    // The cell showing "c" is followed by pointer through all three updates: row 2, then 3 after
    // the insert, 2 after the delete and 4 after the move.
    auto c = table->cellForRow({0, 2});
    table->selectRow(IndexPath{0, 3}, false, TableView::ScrollPosition::none);
    // Drops the requests made by the first layout, so the log holds only what the update causes.
    source->asked.clear();

    // Insert: only the new row is asked for; the others keep their cells and move down.
    source->items.insert(source->items.begin() + 1, "new");
    // The list already has its sixth item here, so the source's count agrees with the five old
    // rows plus the one named. The selection stays with "d", which goes from row 3 to row 4.
    table->insertRows({{0, 1}});
    EXPECT_EQ(source->asked, (std::vector<IndexPath>{{0, 1}}));
    EXPECT_EQ(table->cellForRow({0, 3}), c);
    EXPECT_EQ(c->frame(), table->rectForRow({0, 3}));
    EXPECT_EQ(table->indexPathForSelectedRow(), std::optional<IndexPath>(IndexPath{0, 4}));
    EXPECT_EQ(table->numberOfRows(0), 6);

    // Delete inside a batch: nothing is asked for and nothing reloads.
    source->asked.clear();
    // The list and the table change inside the same block, so they agree again when it ends. Row
    // 0, "a", goes away and the rows below move up by one, the selected one from 4 to 3.
    table->performBatchUpdates([&] {
        source->items.erase(source->items.begin());
        table->deleteRows({{0, 0}});
    });
    EXPECT_TRUE(source->asked.empty());
    EXPECT_EQ(table->cellForRow({0, 2}), c);
    EXPECT_EQ(textAt(*table, 0), "new");
    EXPECT_EQ(table->indexPathForSelectedRow(), std::optional<IndexPath>(IndexPath{0, 3}));

    // Move: the cell goes along with its row.
    source->items = {"new", "b", "d", "e", "c"};
    // The list was put in its final order by hand. Row 2 goes to the last place, and "d" and "e"
    // close the gap at rows 2 and 3.
    table->moveRow({0, 2}, {0, 4});
    EXPECT_EQ(table->cellForRow({0, 4}), c);
    EXPECT_EQ(textAt(*table, 2), "d");
    EXPECT_EQ(textAt(*table, 3), "e");
    EXPECT_TRUE(source->asked.empty());
}

TEST(TableView, ReorderingInEditingModeAsksTheDataSource) {
    varnel_testing::VirtualTime time;
    // Made without a delegate, so what follows depends on the data source alone.
    auto [window, table, source] = makeRowsTable(false);

    EXPECT_FALSE(table->reorderRow({0, 1}, {0, 3})); // not editing
    EXPECT_FALSE(table->cellForRow({0, 1})->showsReorderControl());
    table->setEditing(true);
    EXPECT_TRUE(table->cellForRow({0, 1})->showsReorderControl());
    EXPECT_FALSE(table->cellForRow({0, 0})->showsReorderControl());
    EXPECT_FALSE(table->reorderRow({0, 0}, {0, 2})); // refused by canMoveRow
    // Five rows end at index 4, so 5 is refused although it equals the row count.
    EXPECT_FALSE(table->reorderRow({0, 1}, {0, 5})); // past the last place
    auto b = table->cellForRow({0, 1});
    EXPECT_TRUE(table->reorderRow({0, 1}, {0, 3}));
    // Exactly one move has reached the list. A refused call that still changed it would show up
    // here as another order.
    EXPECT_EQ(source->items, (std::vector<std::string>{"a", "c", "d", "b", "e"}));
    EXPECT_EQ(table->cellForRow({0, 3}), b);

    // Dragging a row's grip (the trailing 44 points) drops it on the row under the finger.
    uitest::drag(*window, time,
                 {{300, 44 * 4 + 22}, {300, 44 * 3 + 22}, {300, 44 * 1 + 30}, {300, 44 * 1 + 22}});
    // The grip at x 300 lies within the last 44 points, 276 to 320. The drag starts on row 4, "e",
    // and ends at y 66, inside row 1, which covers 44 to 88. Taking "e" out of a c d b e and
    // putting it in at 1 gives this order.
    EXPECT_EQ(source->items, (std::vector<std::string>{"a", "e", "c", "d", "b"}));
    EXPECT_EQ(table->contentOffset().y, 0); // the drag moved the row, not the content
    EXPECT_EQ(textAt(*table, 1), "e");
}

// Uses the two-section source, because swipe actions and the 60-point rows come from it.
TEST(TableView, MultipleSelectionAndDrawnSwipeActions) {
    varnel_testing::VirtualTime time;
    auto window = std::make_shared<Window>(Rect{0, 0, 320, 480});
    window->setWindowSafeAreaInsets({});
    auto table = make<TableView>(Rect{0, 0, 320, 480}, TableView::Style::plain);
    table->registerCell("top", [] { return std::make_shared<TableViewCell>(); });
    table->registerCell("row", [] { return std::make_shared<TableViewCell>(); });
    auto source = std::make_shared<Source>();
    table->setDataSource(source);
    table->setDelegate(source);
    window->addSubview(table);
    window->layoutIfNeeded();

    // Several rows at once; a tap on a selected row deselects it alone.
    table->setAllowsMultipleSelection(true);
    // With several selections allowed, the second call adds to the first.
    table->selectRow(IndexPath{0, 0}, false, TableView::ScrollPosition::none);
    table->selectRow(IndexPath{0, 2}, false, TableView::ScrollPosition::none);
    EXPECT_EQ(table->indexPathsForSelectedRows(), (std::vector<IndexPath>{{0, 0}, {0, 2}}));
    EXPECT_TRUE(table->cellForRow({0, 0})->isSelected());
    table->deselectRow({0, 2}, false);
    EXPECT_EQ(table->indexPathsForSelectedRows(), (std::vector<IndexPath>{{0, 0}}));
    table->setAllowsMultipleSelection(false);
    // With single selection back on, choosing row 1 leaves it as the only one; row 0 loses its
    // selection in the list and in its cell.
    table->selectRow(IndexPath{0, 1}, false, TableView::ScrollPosition::none);
    EXPECT_EQ(table->indexPathsForSelectedRows(), (std::vector<IndexPath>{{0, 1}}));
    EXPECT_FALSE(table->cellForRow({0, 0})->isSelected());

    // A revealed action is drawn beside the slid row and runs when tapped.
    ASSERT_TRUE(table->swipeRow({0, 1}, true));
    auto rects = table->swipeActionRects();
    ASSERT_EQ(rects.size(), 1u);
    // The action sits flush with the right edge and is as high as its row, which starts under the
    // header and row 0 at 28 + 60 = 88.
    EXPECT_EQ(rects[0], (Rect{320 - TableView::swipeActionWidth, 28 + 60, TableView::swipeActionWidth, 60}));
    // The row has slid left by exactly the width of the action, so its right edge meets the
    // action's left edge and neither covers the other.
    EXPECT_EQ(table->cellForRow({0, 1})->frame().minX(), -TableView::swipeActionWidth);
    table->performSwipeAction(0);
    EXPECT_EQ(source->deleted, (std::vector<IndexPath>{{0, 1}}));
    // Running the action also closes it: the drawn area goes, and the row, still in the table, is
    // back at x 0.
    EXPECT_TRUE(table->swipeActionRects().empty());
    EXPECT_EQ(table->cellForRow({0, 1})->frame().minX(), 0) << "the row slides back";
}
