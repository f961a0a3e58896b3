#include <gtest/gtest.h>

#include <cmath>

#include "platform/testing/Testing.hpp"
#include "platform/ui/ScrollView.hpp"
#include "platform/ui/Window.hpp"

using namespace ui;

namespace {

std::shared_ptr<Window> makeWindow() {
    auto window = std::make_shared<Window>(Rect{0, 0, 320, 480});
    window->setWindowSafeAreaInsets({});
    return window;
}

// A finger drag through `points`, `step` seconds apart.
void drag(Window& window, varnel_testing::VirtualTime& time, const std::vector<Point>& points,
          double step = 0.01) {
    window.sendTouch(TouchPhase::began, points.front());
    for (std::size_t i = 1; i < points.size(); ++i) {
        time.advance(step);
        window.sendTouch(TouchPhase::moved, points[i]);
    }
    window.sendTouch(TouchPhase::ended, points.back());
}

class Sections : public CollectionViewDataSource, public CollectionViewDelegate {
  public:
    bool respondsTo(CollectionViewDataSource::Op op) const override {
        return op == CollectionViewDataSource::Op::numberOfSections ||
               op == CollectionViewDataSource::Op::viewForSupplementaryElement;
    }
    bool respondsTo(CollectionOp op) const override { return op == CollectionOp::didSelectItem; }
    int numberOfSections(CollectionView&) override { return 3; }
    int numberOfItems(CollectionView&, int) override { return 6; }
    std::shared_ptr<CollectionViewCell> cellForItem(CollectionView& c, IndexPath p) override {
        return c.dequeueReusableCell("cell", p);
    }
    std::shared_ptr<CollectionReusableView>
    viewForSupplementaryElement(CollectionView& c, const std::string& kind, IndexPath p) override {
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
    auto window = makeWindow();
    FlowLayout layout;
    layout.itemSize = {100, 100};
    layout.sectionInset = {};
    layout.headerReferenceSize = {0, 40};
    layout.footerReferenceSize = {0, 20};
    auto grid = make<CollectionView>(Rect{0, 0, 320, 480}, layout);
    grid->setContentInsetAdjustmentBehavior(ScrollView::ContentInsetAdjustmentBehavior::never);
    grid->registerCell("cell", [] { return std::make_shared<CollectionViewCell>(); });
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
    EXPECT_EQ(made, 4); // two headers and two footers at most on screen at once
    EXPECT_FALSE(grid->supplementaryView(collectionElementKindSectionHeader, {0, 0}));

    varnel_testing::FatalCatcher fatal;
    EXPECT_THROW(grid->dequeueReusableSupplementaryView(collectionElementKindSectionHeader, "nope", {0, 0}),
                 varnel_testing::FatalStop);
}

namespace {

class Rows : public TableViewDataSource, public TableViewDelegate {
  public:
    bool respondsTo(TableViewDataSource::Op op) const override {
        return op == TableViewDataSource::Op::canMoveRow || op == TableViewDataSource::Op::moveRow;
    }
    int numberOfRows(TableView&, int) override { return static_cast<int>(items.size()); }
    std::shared_ptr<TableViewCell> cellForRow(TableView& t, IndexPath p) override {
        asked.push_back(p);
        auto cell = t.dequeueReusableCell("row", p);
        cell->textLabel()->setText(items[p.row]);
        return cell;
    }
    bool canMoveRow(TableView&, IndexPath p) override { return p.row != 0; } // the first row stays
    void moveRow(TableView&, IndexPath from, IndexPath to) override {
        std::string item = items[from.row];
        items.erase(items.begin() + from.row);
        items.insert(items.begin() + to.row, item);
    }
    std::vector<std::string> items{"a", "b", "c", "d", "e"};
    std::vector<IndexPath> asked;
};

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

RowsTable makeRowsTable(bool asDelegate) {
    RowsTable t{makeWindow(), make<TableView>(Rect{0, 0, 320, 480}, TableView::Style::plain),
                std::make_shared<Rows>()};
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
    auto c = table->cellForRow({0, 2});
    table->selectRow(IndexPath{0, 3}, false, TableView::ScrollPosition::none);
    source->asked.clear();

    // Insert: only the new row is asked for; the others keep their cells and move down.
    source->items.insert(source->items.begin() + 1, "new");
    table->insertRows({{0, 1}});
    EXPECT_EQ(source->asked, (std::vector<IndexPath>{{0, 1}}));
    EXPECT_EQ(table->cellForRow({0, 3}), c);
    EXPECT_EQ(c->frame(), table->rectForRow({0, 3}));
    EXPECT_EQ(table->indexPathForSelectedRow(), std::optional<IndexPath>(IndexPath{0, 4}));
    EXPECT_EQ(table->numberOfRows(0), 6);

    // Delete inside a batch: nothing is asked for and nothing reloads.
    source->asked.clear();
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
    table->moveRow({0, 2}, {0, 4});
    EXPECT_EQ(table->cellForRow({0, 4}), c);
    EXPECT_EQ(textAt(*table, 2), "d");
    EXPECT_EQ(textAt(*table, 3), "e");
    EXPECT_TRUE(source->asked.empty());
}

TEST(TableView, ReorderingInEditingModeAsksTheDataSource) {
    varnel_testing::VirtualTime time;
    auto [window, table, source] = makeRowsTable(false);

    EXPECT_FALSE(table->reorderRow({0, 1}, {0, 3})); // not editing
    EXPECT_FALSE(table->cellForRow({0, 1})->showsReorderControl());
    table->setEditing(true);
    EXPECT_TRUE(table->cellForRow({0, 1})->showsReorderControl());
    EXPECT_FALSE(table->cellForRow({0, 0})->showsReorderControl());
    EXPECT_FALSE(table->reorderRow({0, 0}, {0, 2})); // refused by canMoveRow
    EXPECT_FALSE(table->reorderRow({0, 1}, {0, 5})); // past the last place
    auto b = table->cellForRow({0, 1});
    EXPECT_TRUE(table->reorderRow({0, 1}, {0, 3}));
    EXPECT_EQ(source->items, (std::vector<std::string>{"a", "c", "d", "b", "e"}));
    EXPECT_EQ(table->cellForRow({0, 3}), b);

    // Dragging a row's grip (the trailing 44 points) drops it on the row under the finger.
    drag(*window, time, {{300, 44 * 4 + 22}, {300, 44 * 3 + 22}, {300, 44 * 1 + 30}, {300, 44 * 1 + 22}});
    EXPECT_EQ(source->items, (std::vector<std::string>{"a", "e", "c", "d", "b"}));
    EXPECT_EQ(table->contentOffset().y, 0); // the drag moved the row, not the content
    EXPECT_EQ(textAt(*table, 1), "e");
}

namespace {
class Watcher : public ScrollViewDelegate {
  public:
    bool respondsTo(Op op) const override { return op == Op::didEndDecelerating || op == Op::didEndDragging; }
    void scrollViewDidEndDragging(ScrollView&, bool decelerate) override {
        willDecelerate.push_back(decelerate);
    }
    void scrollViewDidEndDecelerating(ScrollView&) override { ++ended; }
    std::vector<bool> willDecelerate;
    int ended = 0;
};
} // namespace

TEST(ScrollView, AFlingDeceleratesOnTheClockAndSettlesWithinTheContent) {
    varnel_testing::VirtualTime time;
    auto window = makeWindow();
    auto scroll = make<ScrollView>(Rect{0, 0, 320, 480});
    scroll->setContentInsetAdjustmentBehavior(ScrollView::ContentInsetAdjustmentBehavior::never);
    scroll->setContentSize({320, 5000});
    auto watcher = std::make_shared<Watcher>();
    scroll->setDelegate(watcher);
    window->addSubview(scroll);
    window->layoutIfNeeded();

    // 40 points in 10 ms: 4000 points a second, upwards, so the content moves down.
    drag(*window, time, {{160, 400}, {160, 380}, {160, 340}});
    EXPECT_EQ(scroll->contentOffset().y, 60);
    EXPECT_TRUE(scroll->isDecelerating());
    EXPECT_EQ(watcher->willDecelerate, (std::vector<bool>{true}));
    time.advance(0.25);
    double early = scroll->contentOffset().y;
    EXPECT_GT(early, 60);
    EXPECT_EQ(watcher->ended, 0);
    time.advance(10);
    // It runs out after 4000 · 0.998 / 0.002 / 1000 ≈ 1996 points.
    EXPECT_NEAR(scroll->contentOffset().y, 60 + 4000 * 0.998 / 0.002 / 1000,
                0.01); // the clock keeps microseconds
    EXPECT_FALSE(scroll->isDecelerating());
    EXPECT_EQ(watcher->ended, 1);
    time.advance(1);
    EXPECT_EQ(watcher->ended, 1);

    // A harder fling stops at the end of the content.
    drag(*window, time, {{160, 400}, {160, 300}, {160, 100}});
    time.advance(10);
    EXPECT_EQ(scroll->contentOffset().y, scroll->maximumContentOffset().y);
    EXPECT_EQ(watcher->ended, 2);

    // A release without speed stops where it is; code that places the content stops a fling.
    scroll->setContentOffset({0, 1000}, false);
    drag(*window, time, {{160, 300}, {160, 250}}, 2.0);
    EXPECT_FALSE(scroll->isDecelerating());
    EXPECT_EQ(watcher->willDecelerate.back(), false);
    EXPECT_EQ(scroll->contentOffset().y, 1050);
    drag(*window, time, {{160, 400}, {160, 380}, {160, 340}});
    ASSERT_TRUE(scroll->isDecelerating());
    time.advance(0.1);
    scroll->setContentOffset({0, 0}, false);
    EXPECT_FALSE(scroll->isDecelerating());
    time.advance(10);
    EXPECT_EQ(scroll->contentOffset().y, 0);
    EXPECT_EQ(watcher->ended, 2);
}

TEST(ScrollView, PagingSnapsToThePageInTheFlingsDirection) {
    struct Case {
        double to, step;     // the finger's end x and the time per move
        double expectedPage; // of three
    };
    // A slow short drag goes back, a slow long one goes on, a short flick goes on.
    for (Case c : std::vector<Case>{{260, 1.0, 0}, {100, 10.0, 1}, {260, 0.01, 1}}) {
        varnel_testing::VirtualTime time;
        auto window = makeWindow();
        auto scroll = make<ScrollView>(Rect{0, 0, 320, 480});
        scroll->setContentInsetAdjustmentBehavior(ScrollView::ContentInsetAdjustmentBehavior::never);
        scroll->setContentSize({960, 480});
        scroll->setPagingEnabled(true);
        auto watcher = std::make_shared<Watcher>();
        scroll->setDelegate(watcher);
        window->addSubview(scroll);
        window->layoutIfNeeded();
        drag(*window, time, {{300, 200}, {290, 200}, {c.to, 200}}, c.step);
        time.advance(2);
        EXPECT_EQ(scroll->contentOffset().x, c.expectedPage * 320) << c.to << " " << c.step;
        EXPECT_EQ(watcher->ended, 1) << c.to << " " << c.step;
    }
}

TEST(Animation, KeyframesAndGroupsRunOnTheClockAndStopOnce) {
    varnel_testing::VirtualTime time;
    auto layer = std::make_shared<ShapeLayer>();
    layer->setStrokeEnd(1);
    layer->setOpacity(1);

    KeyframeAnimation pulse("opacity", {0, 1, 0.5}, {0, 0.25, 1});
    pulse.duration = 2;
    int stops = 0;
    std::vector<bool> finished;
    pulse.onStop = [&](bool f) { ++stops, finished.push_back(f); };
    layer->addAnimation(pulse, "pulse");
    struct Sample {
        double at, opacity;
    };
    double clock = 0;
    for (Sample s : std::vector<Sample>{{0.25, 0.5}, {0.5, 1}, {1.25, 0.75}, {1.9, 1 - 0.5 * 0.7 / 0.75}}) {
        time.advance(s.at - clock);
        clock = s.at;
        EXPECT_NEAR(layer->presentationValue("opacity"), s.opacity, 1e-6) << s.at;
    }
    time.advance(0.2);
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(layer->presentationValue("opacity"), 1); // back to the model value

    // A group: the stroke draws in one second and holds, the fade runs on the group's clock, and
    // both stop at the group's 1.5 seconds with one stop message.
    BasicAnimation draw;
    draw.keyPath = "strokeEnd";
    draw.fromValue = 0;
    draw.toValue = 1;
    draw.duration = 1;
    int memberStops = 0;
    draw.onStop = [&](bool) { ++memberStops; };
    KeyframeAnimation fade("opacity", {1, 0});
    fade.duration = 2;
    AnimationGroup group({draw, fade}, 1.5);
    group.onStop = [&](bool f) { ++stops, finished.push_back(f); };
    layer->addAnimation(group, "group");
    time.advance(0.5);
    EXPECT_NEAR(layer->presentationValue("strokeEnd"), 0.5, 1e-6);
    EXPECT_NEAR(layer->presentationValue("opacity"), 0.75, 1e-6);
    time.advance(0.7);
    EXPECT_NEAR(layer->presentationValue("strokeEnd"), 1, 1e-6);
    EXPECT_NEAR(layer->presentationValue("opacity"), 0.4, 1e-6);
    time.advance(0.4);
    EXPECT_EQ(layer->presentationValue("opacity"), 1);
    EXPECT_EQ(stops, 2);
    EXPECT_EQ(memberStops, 0);

    // Removed early: one stop message, not finished.
    layer->addAnimation(group, "group");
    time.advance(0.5);
    layer->removeAnimation("group");
    time.advance(5);
    EXPECT_EQ(stops, 3);
    EXPECT_EQ(finished, (std::vector<bool>{true, true, false}));

    // Along a path: half way along an arc over the top is its top, a quarter of the way is paced by length.
    Path arc;
    arc.moveTo({0, 50});
    arc.addArc({50, 50}, 50, M_PI, 0, true);
    KeyframeAnimation hop("position", arc);
    hop.duration = 1;
    hop.repeatCount = HUGE_VAL;
    layer->addAnimation(hop, "pathAnimation");
    BasicAnimation turn;
    turn.keyPath = "transform.rotation"; // the z rotation
    turn.fromValue = 0;
    turn.toValue = 2 * M_PI;
    turn.duration = 4;
    layer->addAnimation(turn, "rotateAnimation");
    time.advance(2.5);
    EXPECT_NEAR(layer->presentationValue("position.x"), 50, 0.1);
    EXPECT_NEAR(layer->presentationValue("position.y"), 0, 0.1);
    time.advance(0.75);
    EXPECT_NEAR(layer->presentationValue("position.x"), 50 - 50 * std::sqrt(0.5), 0.1);
    EXPECT_NEAR(layer->presentationValue("position.y"), 50 - 50 * std::sqrt(0.5), 0.1);
    EXPECT_NEAR(layer->presentationValue("transform.rotation.z"), 2 * M_PI * 3.25 / 4, 1e-6);
}
