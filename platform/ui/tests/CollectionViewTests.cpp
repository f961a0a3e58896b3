/*
 * Checks the collection view with a flow layout: item and section frames, selection by tap, reuse
 * of views, prefetching, context menus and moving items. Small data sources hand out dequeued
 * cells and record what they are told, and the tests compare these records with positions worked
 * out from the layout. Cells and supplementary views must be registered before the first layout
 * pass, since that is when the data source dequeues them. The expected numbers follow from
 * 100-point items in a grid 320 points wide and 480 high.
 */
#include <gtest/gtest.h>

#include "platform/testing/Testing.hpp"
#include "platform/ui/CollectionView.hpp"
#include "platform/ui/Window.hpp"
#include "platform/ui/tests/support/Touches.hpp"

using namespace ui;

namespace {

class Grid : public CollectionViewDataSource, public CollectionViewDelegate {
  public:
    // Both base classes have a set of answered operations, so the base must be named to get the
    // delegate's.
    bool respondsTo(CollectionOp op) const override {
        return CollectionViewDelegate::answeredBy<Grid>().contains(op);
    }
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
    FlowLayout layout;
    layout.itemSize = {100, 100};
    // Three items and two gaps make 3 · 100 + 2 · 10 = 320, exactly the grid's width, so each row
    // holds three and thirty items make ten rows. Item 4 is then the second in the second row, at
    // (110, 110).
    layout.minimumInteritemSpacing = 10;
    layout.minimumLineSpacing = 10;
    layout.sectionInset = {0, 0, 0, 0};
    auto grid = make<CollectionView>(Rect{0, 0, 320, 480}, layout);
    // Keeps the content at the top of the grid, so that a point in the window is the same point in
    // the content.
    grid->setContentInsetAdjustmentBehavior(ScrollView::ContentInsetAdjustmentBehavior::never);
    grid->registerCell("cell", [] { return std::make_shared<CollectionViewCell>(); });
    auto source = std::make_shared<Grid>();
    grid->setDataSource(source);
    grid->setDelegate(source);
    window->addSubview(grid);
    window->layoutIfNeeded();
    EXPECT_EQ(grid->frameForItem({0, 4}), (Rect{110, 110, 100, 100}));
    EXPECT_EQ(grid->contentSize().height, 10 * 100 + 9 * 10);
    // Rows begin every 110 points, the fifth at 440, which is still above 480. Five rows of three
    // are 15 cells.
    EXPECT_EQ(grid->visibleCells().size(), 15u); // five rows reach into 480 points
    window->tap(Point{150, 150});
    EXPECT_EQ(source->selected, (std::vector<int>{4}));
}

namespace {

class Sections : public CollectionViewDataSource, public CollectionViewDelegate {
  public:
    // The data source and the delegate each ask with an operation type of their own, so each needs
    // its own overload.
    bool respondsTo(CollectionViewDataSource::Op op) const override {
        return CollectionViewDataSource::answeredBy<Sections>().contains(op);
    }
    bool respondsTo(CollectionOp op) const override {
        return CollectionViewDelegate::answeredBy<Sections>().contains(op);
    }
    int numberOfSections(CollectionView&) override { return 3; }
    int numberOfItems(CollectionView&, int) override { return 6; }
    std::shared_ptr<CollectionViewCell> cellForItem(CollectionView& c, IndexPath p) override {
        return c.dequeueReusableCell("cell", p);
    }
    std::shared_ptr<CollectionReusableView>
    viewForSupplementaryElement(CollectionView& c, const std::string& kind, IndexPath p) override {
        // Records the request before answering, so the test can see which sections were asked for
        // and in what order. The reuse identifiers must match those registered with the grid for
        // the same kind.
        asked.emplace_back(kind == collectionElementKindSectionHeader ? "header" : "footer", p.section);
        return c.dequeueReusableSupplementaryView(
            kind, kind == collectionElementKindSectionHeader ? "title" : "note", p);
    }
    void didSelectItem(CollectionView&, IndexPath p) override { selected.push_back(p); }
    std::vector<std::pair<std::string, int>> asked;
    std::vector<IndexPath> selected;
};

} // namespace

TEST(CollectionView, SectionHeadersAndFootersAreLaidOutReusedAndHitTested) {
    varnel_testing::VirtualTime time;
    auto window = uitest::makeWindow();
    FlowLayout layout;
    layout.itemSize = {100, 100};
    layout.sectionInset = {};
    // Only the height counts here: the width is given as 0, yet the header is laid out across the
    // full 320 points.
    layout.headerReferenceSize = {0, 40};
    layout.footerReferenceSize = {0, 20};
    auto grid = make<CollectionView>(Rect{0, 0, 320, 480}, layout);
    grid->setContentInsetAdjustmentBehavior(ScrollView::ContentInsetAdjustmentBehavior::never);
    grid->registerCell("cell", [] { return std::make_shared<CollectionViewCell>(); });
    // Counts the views really built; a reused view does not pass through these factories.
    int made = 0;
    grid->registerSupplementaryView(collectionElementKindSectionHeader, "title", [&] {
        ++made;
        return std::make_shared<CollectionReusableView>();
    });
    grid->registerSupplementaryView(collectionElementKindSectionFooter, "note", [&] {
        ++made;
        return std::make_shared<CollectionReusableView>();
    });
    auto source = std::make_shared<Sections>();
    grid->setDataSource(source);
    grid->setDelegate(source);
    window->addSubview(grid);
    window->layoutIfNeeded();

    // Each section: header 40, two rows of three items (210), footer 20.
    EXPECT_EQ(grid->contentSize().height, 3 * 270);
    // A section is 40 + 210 + 20 = 270 high, so the second begins at 270 and its first item at
    // 310. The first footer follows the header and the rows at 40 + 210 = 250.
    EXPECT_EQ(grid->frameForSupplementaryElement(collectionElementKindSectionHeader, 1),
              (Rect{0, 270, 320, 40}));
    EXPECT_EQ(grid->frameForSupplementaryElement(collectionElementKindSectionFooter, 0),
              (Rect{0, 250, 320, 20}));
    EXPECT_EQ(grid->frameForItem({1, 0}), (Rect{0, 310, 100, 100}));
    // Only the ones reaching into the first 480 points are asked for.
    EXPECT_EQ(source->asked,
              (std::vector<std::pair<std::string, int>>{{"header", 0}, {"footer", 0}, {"header", 1}}));
    auto header1 = grid->supplementaryView(collectionElementKindSectionHeader, {1, 0});
    ASSERT_TRUE(header1);
    EXPECT_EQ(header1->frame(), (Rect{0, 270, 320, 40}));

    // A touch on a header lands on the header view and selects no item; below it, the item.
    EXPECT_EQ(window->hitTest(Point{20, 290}), header1);
    // The second header covers 270 to 310, so y = 290 hits it, while y = 320 is already inside the
    // item below.
    window->tap(Point{20, 290});
    EXPECT_TRUE(source->selected.empty());
    window->tap(Point{20, 320});
    EXPECT_EQ(source->selected, (std::vector<IndexPath>{{1, 0}}));

    // Scrolled to the end: the views that left are reused for the sections that came.
    grid->setContentOffset(Point{0, 810 - 480}, false);
    EXPECT_EQ(grid->visibleSupplementaryViews(collectionElementKindSectionHeader).size(), 1u);
    EXPECT_EQ(grid->visibleSupplementaryViews(collectionElementKindSectionFooter).size(),
              2u); // sections 1 and 2
    auto header2 = grid->supplementaryView(collectionElementKindSectionHeader, {2, 0});
    ASSERT_TRUE(header2);
    EXPECT_GT(header2->reuseCount(), 0);
    // The first layout built three views. After scrolling, the header and one footer are reused,
    // and one more footer has to be built.
    EXPECT_EQ(made, 4); // two headers and two footers at most on screen at once
    EXPECT_FALSE(grid->supplementaryView(collectionElementKindSectionHeader, {0, 0}));

    // Must exist before the call, so that the fatal stop for the unregistered identifier reaches
    // the test as an exception.
    varnel_testing::FatalCatcher fatal;
    EXPECT_THROW(grid->dequeueReusableSupplementaryView(collectionElementKindSectionHeader, "nope", {0, 0}),
                 varnel_testing::FatalStop);
}

namespace {

class PrefetchingGrid : public Grid, public CollectionViewDataSourcePrefetching {
  public:
    bool respondsTo(CollectionViewDataSource::Op op) const override {
        return CollectionViewDataSource::answeredBy<PrefetchingGrid>().contains(op);
    }
    // Overridden again because the inherited version asks about Grid, which has no context menu
    // method.
    bool respondsTo(CollectionOp op) const override {
        return CollectionViewDelegate::answeredBy<PrefetchingGrid>().contains(op);
    }
    void prefetchItems(CollectionView&, const std::vector<IndexPath>& paths) override {
        for (auto p : paths)
            ahead.push_back(p.item());
    }
    void cancelPrefetching(CollectionView&, const std::vector<IndexPath>& paths) override {
        for (auto p : paths)
            cancelled.push_back(p.item());
    }
    std::optional<Menu> contextMenuForItem(CollectionView&, IndexPath p) override {
        // The item number serves as the menu's identifier, so a test can tell which item the point
        // was matched to.
        Menu m;
        m.identifier = std::to_string(p.item());
        return m;
    }
    bool canMoveItem(CollectionView&, IndexPath p) override { return p.item() < 3; }
    void moveItem(CollectionView&, IndexPath from, IndexPath to) override {
        moves.emplace_back(from.item(), to.item());
    }
    std::vector<int> ahead, cancelled;
    std::vector<std::pair<int, int>> moves;
};

struct GridFixture {
    // Members are built in the order they are declared and destroyed in reverse, so the virtual
    // clock is there before the window and grid and outlives them.
    varnel_testing::VirtualTime time;
    std::shared_ptr<Window> window = std::make_shared<Window>(Rect{0, 0, 320, 480});
    std::shared_ptr<CollectionView> grid;
    std::shared_ptr<PrefetchingGrid> source = std::make_shared<PrefetchingGrid>();
    GridFixture() {
        FlowLayout layout;
        layout.itemSize = {100, 100};
        layout.minimumInteritemSpacing = 10;
        layout.minimumLineSpacing = 10;
        grid = make<CollectionView>(Rect{0, 0, 320, 480}, layout);
        grid->setContentInsetAdjustmentBehavior(ScrollView::ContentInsetAdjustmentBehavior::never);
        grid->registerCell("cell", [] { return std::make_shared<CollectionViewCell>(); });
        grid->setDataSource(source);
        grid->setDelegate(source);
        grid->setPrefetchDataSource(source);
        window->addSubview(grid);
        // The first layout also sends the first prefetch request, so a test finds it recorded as
        // soon as the fixture exists.
        window->layoutIfNeeded();
    }
};

// Both ends are included: range(27, 29) gives 27, 28 and 29.
std::vector<int> range(int from, int to) {
    std::vector<int> v;
    for (int i = from; i <= to; ++i)
        v.push_back(i);
    return v;
}

} // namespace

TEST(CollectionView, PrefetchesAScreenAheadAndCancelsWhatLeaves) {
    GridFixture f;
    // Rows of three every 110 points: five rows show, the next four are a screen ahead.
    EXPECT_EQ(f.source->ahead, range(15, 26));
    f.source->ahead.clear();
    // Now 500 to 980 is visible, rows four to eight counted from zero. The band reaches a screen
    // both ways: rows zero to three lie behind it and the last row, at 990, ahead.
    f.grid->setContentOffset({0, 500}, false);
    auto expected = range(0, 11); // scrolled off, now behind
    for (int i : range(27, 29))
        expected.push_back(i); // the last row, just below
    EXPECT_EQ(f.source->ahead, expected);
    EXPECT_TRUE(f.source->cancelled.empty()); // everything told of was shown
    // Back at the top the band ends at 960 again, so the row at 990 drops out of it before it was
    // ever on screen.
    f.grid->setContentOffset({0, 0}, false);
    EXPECT_EQ(f.source->cancelled, range(27, 29)); // left the band without showing

    // A reload tells again of what lies ahead.
    f.source->ahead.clear();
    f.grid->reloadData();
    EXPECT_EQ(f.source->ahead, range(15, 26));
}

TEST(CollectionView, ContextMenusAndMovesGoThroughTheDataSourceAndDelegate) {
    GridFixture f;
    EXPECT_EQ(f.grid->interactions().size(), 1u); // the delegate answers context menus
    ASSERT_TRUE(f.grid->contextMenu({150, 150}));
    EXPECT_EQ(f.grid->contextMenu({150, 150})->identifier, "4");
    // The first column ends at x = 100 and the second begins at 110, so 105 falls into the gap.
    EXPECT_FALSE(f.grid->contextMenu({105, 50})); // between items

    EXPECT_FALSE(f.grid->beginInteractiveMovementForItem({0, 5})); // the data source refuses
    ASSERT_TRUE(f.grid->beginInteractiveMovementForItem({0, 1}));
    // Column three covers x from 220 to 320 and row two y from 110 to 210, so the point lies on
    // item 5. That item may not be picked up itself but can still be a target.
    f.grid->updateInteractiveMovementTargetPosition({250, 150});
    f.grid->endInteractiveMovement();
    EXPECT_EQ(f.source->moves, (std::vector<std::pair<int, int>>{{1, 5}}));
    ASSERT_TRUE(f.grid->beginInteractiveMovementForItem({0, 2}));
    // Puts the target on item 0, so the cancelled movement had a real destination and would have
    // been reported had it ended normally.
    f.grid->updateInteractiveMovementTargetPosition({50, 50});
    f.grid->cancelInteractiveMovement();
    EXPECT_FALSE(f.grid->interactiveMovementItem());
    EXPECT_EQ(f.source->moves.size(), 1u);
}

namespace {

// Items that can be moved, except the locked one; the moves are recorded.
class Movable : public CollectionViewDataSource {
  public:
    bool respondsTo(Op op) const override { return answeredBy<Movable>().contains(op); }
    int numberOfItems(CollectionView&, int) override { return 6; }
    std::shared_ptr<CollectionViewCell> cellForItem(CollectionView& c, IndexPath p) override {
        return c.dequeueReusableCell("cell", p);
    }
    bool canMoveItem(CollectionView&, IndexPath p) override { return p.item() != locked; }
    void moveItem(CollectionView&, IndexPath from, IndexPath to) override {
        moves.emplace_back(from.item(), to.item());
    }
    // The last of the six items, so refusal and a missing index can be tested separately.
    int locked = 5;
    std::vector<std::pair<int, int>> moves;
};

} // namespace

TEST(CollectionView, InteractiveMovementMovesTheItemToTheOneUnderTheFinger) {
    varnel_testing::VirtualTime time;
    FlowLayout layout;
    layout.itemSize = {100, 100};
    auto grid = make<CollectionView>(Rect{0, 0, 320, 480}, layout);
    grid->registerCell("cell", [] { return std::make_shared<CollectionViewCell>(); });
    auto source = std::make_shared<Movable>();
    grid->setDataSource(source);
    // There is no window here, so the grid has to be laid out directly before items have cells to
    // move.
    grid->layoutIfNeeded();

    EXPECT_FALSE(grid->beginInteractiveMovementForItem({0, 5})) << "refused by the data source";
    // The data source would allow 9, as it only refuses the locked item; the refusal has to come
    // from the grid's own range check.
    EXPECT_FALSE(grid->beginInteractiveMovementForItem({0, 9})) << "no such item";
    ASSERT_TRUE(grid->beginInteractiveMovementForItem({0, 0}));
    const Rect target = grid->frameForItem({0, 4});
    grid->updateInteractiveMovementTargetPosition({target.midX(), target.midY()});
    EXPECT_EQ(grid->cellForItem({0, 0})->frame().midX(), target.midX()) << "the cell follows the finger";
    grid->updateInteractiveMovementTargetPosition({-50, -50}); // between items: the target stays
    grid->endInteractiveMovement();
    // The data source records the move without reordering anything, so item 0 is still the first
    // and its cell goes back to the first frame.
    EXPECT_EQ(source->moves, (std::vector<std::pair<int, int>>{{0, 4}}));
    EXPECT_FALSE(grid->interactiveMovementItem());
    EXPECT_EQ(grid->cellForItem({0, 0})->frame(), grid->frameForItem({0, 0})) << "laid out again";

    ASSERT_TRUE(grid->beginInteractiveMovementForItem({0, 1}));
    grid->updateInteractiveMovementTargetPosition({target.midX(), target.midY()});
    grid->cancelInteractiveMovement();
    // Still the one move from before: cancelling over a valid target tells the data source
    // nothing.
    EXPECT_EQ(source->moves.size(), 1u);
}
