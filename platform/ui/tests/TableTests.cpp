/*
 * Drives a table and a collection view in a 320 by 480 window and checks their geometry, cell
 * reuse, taps and swipes. Each view gets one object as both data source and delegate, which
 * supplies the content and logs the calls it receives; the test scrolls or touches and then reads
 * the log. The steps of the table test share one table, so each starts from the scroll position
 * and selection the last one left.
 */
#include <gtest/gtest.h>

#include "platform/testing/Testing.hpp"
#include "platform/ui/ScrollView.hpp"
#include "platform/ui/Window.hpp"

using namespace ui;

namespace {

// Two sections of 3 and 40 rows, with different heights and cell kinds so that a mix-up between
// them shows. The respondsTo lists are kept by hand: an optional method overridden here must also
// be named there, or the class reports it as unanswered.
class Source : public TableViewDataSource, public TableViewDelegate {
  public:
    bool respondsTo(TableViewDataSource::Op op) const override {
        return op == TableViewDataSource::Op::numberOfSections ||
               op == TableViewDataSource::Op::titleForHeader;
    }
    bool respondsTo(TableOp op) const override {
        return op == TableOp::didSelectRow || op == TableOp::heightForRow ||
               op == TableOp::trailingSwipeActions || op == TableOp::willDisplayCell;
    }
    bool respondsTo(ScrollViewDelegate::Op op) const override {
        return op == ScrollViewDelegate::Op::didScroll;
    }
    int numberOfSections(TableView&) override { return 2; }
    int numberOfRows(TableView&, int section) override { return section == 0 ? 3 : 40; }
    // The text is set on every request because a dequeued cell may still carry that of the row it
    // showed before.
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
    // The action runs later than this call, so it keeps its own copy of the row's path. It holds a
    // plain pointer to the source, which must outlive it.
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
    // Without insets the content starts at y 0, which the positions below count on.
    window->setWindowSafeAreaInsets({});
    auto table = make<TableView>(Rect{0, 0, 320, 480}, TableView::Style::plain);
    // Counts calls to both cell factories, so it tells new cells from reused ones.
    int made = 0;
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
    // The second section's rows start at 28 + 180 + 28 = 236. The 244 points left hold five and a
    // half rows of 44, so six are at least partly in view.
    int visibleAtTop = static_cast<int>(table->visibleCells().size());
    EXPECT_EQ(visibleAtTop, 3 + 6); // rows that reach into the first 480 points
    EXPECT_EQ(made, visibleAtTop);
    EXPECT_EQ(source->displayed, visibleAtTop);

    // Scrolling far reuses the cells that left instead of making new ones.
    for (double y = 0; y <= 1400; y += 20)
        table->setContentOffset(Point{0, y}, false);
    EXPECT_GT(source->scrolls, 0);
    // At most 12 rows of 44 can touch a 480-point window, so 13 leaves room for one more.
    EXPECT_LE(made, 3 + 13); // the three top cells and a screenful of rows; 43 without reuse
    int reused = 0;
    for (auto& c : table->visibleCells())
        reused += c->reuseCount() > 0;
    EXPECT_GT(reused, 0);
    auto paths = table->indexPathsForVisibleRows();
    ASSERT_FALSE(paths.empty());
    // At offset 1400 the first section, which ends at 208, is far above the window. Row (1400 -
    // 236) / 44 = 26 of the second lies across the top edge.
    EXPECT_EQ(paths.front().section, 1);
    EXPECT_EQ(table->cellForRow(paths.front())->textLabel()->text(),
              "1:" + std::to_string(paths.front().row));

    // A tap selects the row under it.
    table->setContentOffset(Point{0, 0}, false);
    // y is 118: row 1 starts at 28 + 60 = 88, and the tap lands 30 points into it. The scroll back
    // to the top makes content and window positions agree.
    window->tap(Point{100, 28 + 60 + 30});
    ASSERT_EQ(source->selected.size(), 1u);
    EXPECT_EQ(source->selected[0], (IndexPath{0, 1}));
    EXPECT_EQ(table->indexPathForSelectedRow(), std::optional<IndexPath>(IndexPath{0, 1}));
    EXPECT_TRUE(table->cellForRow({0, 1})->isSelected());

    // A leftward swipe on a row shows its actions; tapping one runs it.
    window->sendTouch(TouchPhase::began, Point{300, 28 + 30});
    // The finger goes 20 points left but only 1 down, so the movement is clearly sideways. Both
    // heights lie inside row 0, from 28 to 88.
    window->sendTouch(TouchPhase::moved, Point{280, 28 + 31});
    window->sendTouch(TouchPhase::moved, Point{200, 28 + 31});
    window->sendTouch(TouchPhase::ended, Point{200, 28 + 31});
    ASSERT_TRUE(table->revealedSwipeActions());
    EXPECT_EQ(table->revealedSwipeActions()->actions[0]->title, "Delete");
    EXPECT_TRUE(table->performSwipeAction(0));
    EXPECT_EQ(source->deleted, (std::vector<IndexPath>{{0, 0}}));

    // An unknown reuse identifier is a fatal stop, as on the platform.
    varnel_testing::FatalCatcher fatal;
    EXPECT_THROW(table->dequeueReusableCell("nope", IndexPath{0, 0}), varnel_testing::FatalStop);
}

namespace {
// Thirty items whatever the section, with a log of the item numbers selected.
class Grid : public CollectionViewDataSource, public CollectionViewDelegate {
  public:
    bool respondsTo(CollectionOp op) const override { return op == CollectionOp::didSelectItem; }
    int numberOfItems(CollectionView&, int) override { return 30; }
    std::shared_ptr<CollectionViewCell> cellForItem(CollectionView& c, IndexPath p) override {
        return c.dequeueReusableCell("cell", p);
    }
    void didSelectItem(CollectionView&, IndexPath p) override { selected.push_back(p.item()); }
    std::vector<int> selected;
};
} // namespace

TEST(CollectionView, FlowLayoutAndSelection) {
    varnel_testing::VirtualTime time;
    auto window = std::make_shared<Window>(Rect{0, 0, 320, 480});
    // Three items and two gaps fill the width exactly: 3 × 100 + 2 × 10 = 320. Thirty items
    // therefore make ten lines, and item 4 is the middle one of the second line.
    FlowLayout layout;
    layout.itemSize = {100, 100};
    layout.minimumInteritemSpacing = 10;
    layout.minimumLineSpacing = 10;
    layout.sectionInset = {0, 0, 0, 0};
    auto grid = make<CollectionView>(Rect{0, 0, 320, 480}, layout);
    grid->setContentInsetAdjustmentBehavior(ScrollView::ContentInsetAdjustmentBehavior::never);
    grid->registerCell("cell", [] { return std::make_shared<CollectionViewCell>(); });
    auto source = std::make_shared<Grid>();
    grid->setDataSource(source);
    grid->setDelegate(source);
    window->addSubview(grid);
    window->layoutIfNeeded();
    EXPECT_EQ(grid->frameForItem({0, 4}), (Rect{110, 110, 100, 100}));
    EXPECT_EQ(grid->contentSize().height, 10 * 100 + 9 * 10);
    EXPECT_EQ(grid->visibleCells().size(), 15u); // five rows reach into 480 points
    // Item 4 covers 110 to 210 both ways, so this point is inside it.
    window->tap(Point{150, 150});
    EXPECT_EQ(source->selected, (std::vector<int>{4}));
}
