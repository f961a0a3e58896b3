/*
 * Tests the constraint solver on its own, then the layout that places views with it. The solver
 * tests add weighted linear relations and read back values, and they compare a system changed in
 * place with one built afresh. The layout tests build a small view tree, activate constraints, run
 * a layout pass and read the frames. Several of them solve twice, once from the kept system and
 * once after invalidating it, since both ways must give the same frames.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "platform/testing/Testing.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/LayoutEngine.hpp"
#include "platform/ui/LinearSolver.hpp"
#include "platform/ui/Window.hpp"

using namespace ui;

using R = LinearSolver::Relation;

// A relation reads as the sum of coefficient times variable, plus the constant, compared with
// zero, so {x, 1} with -10 means x - 10 = 0. A strength of 1000 is required; lower ones are wishes
// that may be missed.
TEST(LinearSolver, SolvesEqualitiesAndKeepsInequalitiesByStrength) {
    LinearSolver s;
    auto x = s.newVariable(), y = s.newVariable();
    ASSERT_TRUE(s.add({{x, 1}}, -10, R::equal, 1000));        // x = 10
    ASSERT_TRUE(s.add({{y, 1}, {x, -2}}, 0, R::equal, 1000)); // y = 2x
    EXPECT_DOUBLE_EQ(s.value(x), 10);
    EXPECT_DOUBLE_EQ(s.value(y), 20);
    auto z = s.newVariable();
    ASSERT_TRUE(s.add({{z, 1}}, -100, R::equal, 250));          // z = 100 @250
    ASSERT_TRUE(s.add({{z, 1}}, -50, R::lessThanOrEqual, 750)); // z <= 50 @750
    // The stronger limit of 50 holds, and the weaker wish for 100 pulls z right up to it.
    EXPECT_DOUBLE_EQ(s.value(z), 50);
    ASSERT_TRUE(s.add({{z, 1}}, -80, R::greaterThanOrEqual, 1000)); // z >= 80 required
    // The required bound overrides the limit of 50. z stays at 80 instead of going on to 100,
    // because that keeps it as near as possible to the stronger of the two wishes.
    EXPECT_DOUBLE_EQ(s.value(z), 80);
}

// A refused `add` returns false and has to undo whatever it began. The last part shows this: x
// still reads 10, and a new variable tied to it solves to 11.
TEST(LinearSolver, ContradictingRequiredConstraintIsRefusedAndLeavesTheSystemIntact) {
    LinearSolver s;
    auto x = s.newVariable();
    ASSERT_TRUE(s.add({{x, 1}}, -10, R::equal, 1000));
    EXPECT_FALSE(s.add({{x, 1}}, -20, R::equal, 1000));
    EXPECT_FALSE(s.add({{x, 1}}, -5, R::lessThanOrEqual, 1000));
    EXPECT_DOUBLE_EQ(s.value(x), 10);
    auto y = s.newVariable();
    ASSERT_TRUE(s.add({{y, 1}, {x, -1}}, -1, R::equal, 1000));
    EXPECT_DOUBLE_EQ(s.value(y), 11);
}

namespace {

// A small system: a chain of required equalities, a required gap, and optional wishes of
// different strengths that pull against each other.
struct SolverRow {
    std::vector<LinearSolver::Term> terms;
    double constant;
    R relation;
    double strength;
};

// Unchanged, this gives x0 = 10 and x1 = 30, and x2 must be at least 35. The wish for x3 >= 150
// amounts to x2 <= 50 and is stronger than the pull towards 100, so x2 = 50 and x3 = 150. Both x2
// <= 60 and the required gap are then met as well.
std::vector<SolverRow> chain() {
    return {{{{0, 1}}, -10, R::equal, 1000},                      // x0 = 10
            {{{1, 1}, {0, -1}}, -20, R::equal, 1000},             // x1 = x0 + 20
            {{{2, 1}, {1, -1}}, -5, R::greaterThanOrEqual, 1000}, // x2 >= x1 + 5
            {{{2, 1}}, -100, R::equal, 250},                      // x2 = 100 @250
            {{{2, 1}}, -60, R::lessThanOrEqual, 750},             // x2 <= 60 @750
            {{{3, 1}, {2, 1}}, -200, R::equal, 1000},             // x3 = 200 - x2
            {{{3, 1}}, -150, R::greaterThanOrEqual, 500}};        // x3 >= 150 @500
}

// Gives the reference result: a new solver that never saw the values before the change. It uses
// EXPECT because the fatal ASSERT forms work only in functions that return void.
std::vector<double> solveAfresh(const std::vector<SolverRow>& rows) {
    LinearSolver s;
    for (int v = 0; v < 4; ++v)
        s.newVariable();
    for (const auto& r : rows)
        EXPECT_TRUE(s.add(r.terms, r.constant, r.relation, r.strength));
    return {s.value(0), s.value(1), s.value(2), s.value(3)};
}

} // namespace

TEST(LinearSolver, ChangesInPlaceGiveWhatASolverBuiltWithThemGives) {
    // `row` is an index into `chain()`. An empty optional leaves that part of the row as it is.
    struct Change {
        std::size_t row;
        std::optional<double> constant, strength;
    };
    // In the first case x0 = 50 makes x1 = 70, and the required gap forces x2 to 75 and x3 to 125,
    // past all three wishes. In the fifth, x3 >= 180 asks for x2 <= 20, but the required gap holds
    // x2 at 35, so x3 = 165. The last case has to end where it began, at x2 = 50, which shows that
    // a change leaves no trace behind.
    const std::vector<std::vector<Change>> cases{
        {{0, -50, {}}},                // the chain moves: x2 is pushed past its wishes
        {{3, -40, {}}},                // the weak wish now agrees with the strong one
        {{4, {}, 100}},                // the ≤ wish drops below the = wish
        {{2, -300, {}}, {0, 5, {}}},   // a wider required gap, then the start moves back
        {{6, -180, {}}, {4, {}, 900}}, // a constant and a strength together
        {{0, -50, {}}, {0, -10, {}}}}; // there and back
    for (std::size_t n = 0; n < cases.size(); ++n) {
        auto rows = chain();
        LinearSolver s;
        for (int v = 0; v < 4; ++v)
            s.newVariable();
        std::vector<LinearSolver::Constraint> handles;
        for (const auto& r : rows) {
            // The last argument asks for a constraint whose constant can be changed later even if
            // it is a required equality. Handles are stored in row order, so an index into `rows`
            // fits `handles` too.
            auto h = s.addConstraint(r.terms, r.constant, r.relation, r.strength, true);
            ASSERT_TRUE(h);
            handles.push_back(*h);
        }
        for (const Change& c : cases[n]) {
            if (c.constant) {
                EXPECT_TRUE(s.setConstant(handles[c.row], *c.constant)) << n;
                // The rows follow the change, so the fresh solver below is built from the same
                // numbers that the live one now holds.
                rows[c.row].constant = *c.constant;
            }
            if (c.strength) {
                EXPECT_TRUE(s.setStrength(handles[c.row], *c.strength)) << n;
                rows[c.row].strength = *c.strength;
            }
        }
        auto fresh = solveAfresh(rows);
        // The two solvers reach the result by different steps and may round differently, hence the
        // tolerance.
        for (int v = 0; v < 4; ++v)
            EXPECT_NEAR(s.value(v), fresh[static_cast<std::size_t>(v)], 1e-9) << "case " << n << ", x" << v;
    }
}

// When a change cannot be made in place the setter returns false, and the caller learns that the
// system has to be built again.
TEST(LinearSolver, ChangesThatCannotBeMadeInPlaceAreRefused) {
    LinearSolver s;
    auto x = s.newVariable(), y = s.newVariable();
    auto fixed = s.addConstraint({{x, 1}}, -10, R::equal, 1000);                    // not editable
    auto gap = s.addConstraint({{y, 1}, {x, -1}}, -5, R::greaterThanOrEqual, 1000); // y >= x + 5
    auto cap = s.addConstraint({{y, 1}}, -40, R::lessThanOrEqual, 1000, true);      // y <= 40
    ASSERT_TRUE(fixed && gap && cap);
    EXPECT_FALSE(s.setConstant(*fixed, -20)); // a required equality without a marker
    EXPECT_FALSE(s.setStrength(*gap, 500));   // required stays required
    // y must be at least x + 5 = 15, so lowering the cap from 40 to 30 leaves 15 to 30, while the
    // later cap of 12 leaves nothing.
    EXPECT_TRUE(s.setConstant(*cap, -30));    // y <= 30 still leaves room
    EXPECT_DOUBLE_EQ(s.value(x), 10);
    EXPECT_FALSE(s.setConstant(*cap, -12)); // y <= 12 contradicts y >= 15
}
namespace {

// A window of 400 by 800 with a root view that fills it. The insets of 40 at the top and 30 at the
// bottom make the safe area run from y = 40 to y = 770.
struct TestTree {
    std::shared_ptr<Window> window = std::make_shared<Window>(Rect{0, 0, 400, 800});
    std::shared_ptr<View> root = make<View>(Rect{0, 0, 400, 800});
    TestTree() {
        window->setWindowSafeAreaInsets(EdgeInsets{40, 0, 30, 0});
        window->addSubview(root);
    }
    // Adds a view to the given parent, or to the root if there is none. Turning the autoresizing
    // translation off keeps the view's initial frame from becoming constraints that would fight
    // those of the test.
    std::shared_ptr<View> add(std::shared_ptr<View> parent = nullptr) {
        auto v = make<View>();
        v->setTranslatesAutoresizingMaskIntoConstraints(false);
        (parent ? parent : root)->addSubview(v);
        return v;
    }
    // A view at the root's top left, 10 high (its width is the test's).
    std::shared_ptr<View> box() {
        // The width is left open on purpose: the tests of contradictions set it twice.
        auto v = add();
        LayoutConstraint::activate({v->leadingAnchor().constraintEqualTo(root->leadingAnchor()),
                                    v->topAnchor().constraintEqualTo(root->topAnchor()),
                                    v->heightAnchor().constraintEqualToConstant(10)});
        return v;
    }
};

} // namespace

TEST(Layout, EdgesPinnedToSuperviewAndSafeArea) {
    TestTree s;
    auto v = s.add();
    LayoutConstraint::activate(
        {v->leadingAnchor().constraintEqualTo(s.root->leadingAnchor(), 16),
         v->trailingAnchor().constraintEqualTo(s.root->trailingAnchor(), -16),
         v->topAnchor().constraintEqualTo(s.root->safeAreaLayoutGuide().topAnchor(), 8),
         v->bottomAnchor().constraintEqualTo(s.root->safeAreaLayoutGuide().bottomAnchor())});
    s.window->layoutIfNeeded();
    // The width is 400 - 16 - 16 = 368. The top is the safe area's 40 plus 8, and the bottom is
    // the safe area's edge at 770.
    EXPECT_EQ(v->frame(), (Rect{16, 48, 368, 800 - 48 - 30}));
    // A child inside the pinned view, pinned to its margins.
    auto inner = s.add(v);
    LayoutConstraint::activate(
        {inner->leadingAnchor().constraintEqualTo(v->layoutMarginsGuide().leadingAnchor()),
         inner->topAnchor().constraintEqualTo(v->topAnchor(), 10),
         inner->widthAnchor().constraintEqualTo(v->widthAnchor(), 0.5, 0),
         inner->heightAnchor().constraintEqualToConstant(20)});
    s.window->layoutIfNeeded();
    // The default margin gives x = 8, and half of the parent's 368 gives 184. The frame is
    // relative to `v`, so the parent's own offset does not show.
    EXPECT_EQ(inner->frame(), (Rect{8, 10, 184, 20}));
    // Changing a constant lays out again.
    LayoutConstraint::activate({});
    // The root holds the constraints between itself and `v` in the order they were activated, so
    // the first is the leading one, moved here from 16 to 26.
    s.root->constraints()[0]->setConstant(26);
    s.window->layoutIfNeeded();
    EXPECT_EQ(v->frame().origin.x, 26);
}

// Only the centre is constrained. Width and height have to come from the label's own content size,
// or the frame would be undetermined.
TEST(Layout, CentringAndIntrinsicSizes) {
    TestTree s;
    auto label = make<Label>();
    label->setText("Centred");
    label->setTranslatesAutoresizingMaskIntoConstraints(false);
    s.root->addSubview(label);
    LayoutConstraint::activate({label->centerXAnchor().constraintEqualTo(s.root->centerXAnchor()),
                                label->centerYAnchor().constraintEqualTo(s.root->centerYAnchor())});
    s.window->layoutIfNeeded();
    Size size = label->intrinsicContentSize();
    // Guards the checks below, which a label measured as empty could pass as well.
    ASSERT_GT(size.width, 20);
    EXPECT_NEAR(label->frame().width(), size.width, 1e-6);
    EXPECT_NEAR(label->frame().midX(), 200, 1e-6);
    EXPECT_NEAR(label->frame().midY(), 400, 1e-6);
}

TEST(Layout, LessOrEqualWithPrioritiesAndCompression) {
    TestTree s;
    auto v = s.add();
    auto width = v->widthAnchor().constraintEqualToConstant(500);
    // Set before activation. As a required width, 500 would contradict the required edges, which
    // leave at most 400 - 10 - 10 = 380.
    width->setPriority(LayoutPriority::defaultHigh);
    LayoutConstraint::activate(
        {v->leadingAnchor().constraintEqualTo(s.root->leadingAnchor(), 10),
         v->trailingAnchor().constraintLessThanOrEqualTo(s.root->trailingAnchor(), -10), width,
         v->topAnchor().constraintEqualTo(s.root->topAnchor()),
         v->heightAnchor().constraintEqualToConstant(10)});
    s.window->layoutIfNeeded();
    EXPECT_DOUBLE_EQ(v->frame().width(), 380); // the ≤ holds; the 750 width yields
    width->setConstant(200);
    s.window->layoutIfNeeded();
    // With 200 there is room to spare, so the trailing edge stays short of its limit and the wish
    // is met in full.
    EXPECT_DOUBLE_EQ(v->frame().width(), 200);
    // Between two optional wishes the higher priority wins.
    auto low = v->widthAnchor().constraintEqualToConstant(300);
    // Arrives after a finished layout and asks for 300. It loses to the 200 of higher priority, so
    // adding it changes nothing.
    low->setPriority(LayoutPriority::defaultLow);
    low->setActive(true);
    s.window->layoutIfNeeded();
    EXPECT_DOUBLE_EQ(v->frame().width(), 200);
}

TEST(Layout, UnsatisfiableRequiredPairIsReportedAndOneBroken) {
    // Has to exist before the layout runs, since the report goes to the console during the solve.
    varnel_testing::ConsoleCapture console;
    TestTree s;
    auto v = s.box();
    auto a = v->widthAnchor().constraintEqualToConstant(100);
    auto b = v->widthAnchor().constraintEqualToConstant(150);
    // Of two required widths that cannot both hold, the one activated first is kept and the later
    // one is marked as broken.
    LayoutConstraint::activate({a, b});
    s.window->layoutIfNeeded();
    EXPECT_TRUE(console.contains("Unable to simultaneously satisfy constraints."));
    EXPECT_FALSE(a->wasBroken());
    EXPECT_TRUE(b->wasBroken());
    EXPECT_DOUBLE_EQ(v->frame().width(), 100);
    // The broken one still pulls when nothing required stands against it.
    a->setActive(false);
    s.window->layoutIfNeeded();
    EXPECT_DOUBLE_EQ(v->frame().width(), 150);
}

// 50 rows of four views: 200 constraints between siblings, a column of cards.
std::vector<std::shared_ptr<LayoutConstraint>> buildLargeScreen(View& root,
                                                                std::vector<std::shared_ptr<View>>& views);

// A row has 16 constraints, which makes 800 for the 50 rows, so 200 is only a floor.
TEST(Layout, TwoHundredConstraintScreen) {
    TestTree s;
    std::vector<std::shared_ptr<View>> views;
    auto constraints = buildLargeScreen(*s.root, views);
    EXPECT_GE(constraints.size(), 200u);
    s.window->layoutIfNeeded();
    for (std::size_t i = 0; i < views.size(); ++i) {
        Rect f = views[i]->frame();
        // Two side insets of 16 and three gaps of 8 come off the 400, and four equal views share
        // the rest: 344 / 4 = 86.
        EXPECT_DOUBLE_EQ(f.width(), (400 - 16 * 2 - 8 * 3) / 4.0) << i;
        // The first row starts 4 below the safe area's 40, and each further row adds a height of
        // 26 and a gap of 4. The whole-number division i / 4 gives the row.
        EXPECT_DOUBLE_EQ(f.minY(), 40 + 4 + static_cast<double>(i / 4) * 30) << i;
    }
}

// Builds the grid, fills `views` row by row and returns the constraints in the order they were
// made, which lets callers pick one by index. No width is given as a number: equal widths, the
// gaps and the two outer edges fix it together.
std::vector<std::shared_ptr<LayoutConstraint>> buildLargeScreen(View& root,
                                                                std::vector<std::shared_ptr<View>>& views) {
    std::vector<std::shared_ptr<LayoutConstraint>> c;
    for (int row = 0; row < 50; ++row) {
        for (int col = 0; col < 4; ++col) {
            auto v = make<View>();
            v->setTranslatesAutoresizingMaskIntoConstraints(false);
            root.addSubview(v);
            if (col == 0) {
                c.push_back(v->leadingAnchor().constraintEqualTo(root.leadingAnchor(), 16));
                c.push_back(
                    row == 0 ? v->topAnchor().constraintEqualTo(root.safeAreaLayoutGuide().topAnchor(), 4)
                             : v->topAnchor().constraintEqualTo(views[views.size() - 4]->bottomAnchor(), 4));
            } else {
                c.push_back(v->leadingAnchor().constraintEqualTo(views.back()->trailingAnchor(), 8));
                c.push_back(v->topAnchor().constraintEqualTo(views.back()->topAnchor()));
                c.push_back(v->widthAnchor().constraintEqualTo(views.back()->widthAnchor()));
            }
            if (col == 3) c.push_back(v->trailingAnchor().constraintEqualTo(root.trailingAnchor(), -16));
            c.push_back(v->heightAnchor().constraintEqualToConstant(26));
            // Comes after the constraints are made, because they use `views.back()` to mean the
            // previous neighbour.
            views.push_back(v);
        }
    }
    LayoutConstraint::activate(c);
    return c;
}

// A fixed width or height counts wherever it is held: by the view itself, by its superview, or by
// a view that its subview constrains.
TEST(Layout, FixedSizesHeldByAnotherViewCount) {
    TestTree s;
    auto box = s.add();
    auto inner = s.add(box);
    s.root->addConstraint(box->widthAnchor().constraintEqualToConstant(4));
    s.root->addConstraint(box->heightAnchor().constraintEqualToConstant(100));
    s.root->addConstraint(box->topAnchor().constraintEqualTo(s.root->topAnchor(), 28));
    // The right edge lies at 400 - 6 = 394, and the width of 4 held by the root puts the left edge
    // at 390.
    box->rightAnchor().constraintEqualTo(s.root->rightAnchor(), -6)->setActive(true);
    box->addConstraint(inner->widthAnchor().constraintEqualToConstant(4));
    box->addConstraint(inner->heightAnchor().constraintEqualToConstant(20));
    box->addConstraint(inner->topAnchor().constraintEqualTo(box->topAnchor()));
    box->addConstraint(inner->leftAnchor().constraintEqualTo(box->leftAnchor()));
    s.window->layoutIfNeeded();
    EXPECT_EQ(box->frame(), (Rect{390, 28, 4, 100}));
    EXPECT_EQ(inner->frame(), (Rect{0, 0, 4, 20}));
}

// The superview grows by 100 and the flexible width takes all of it, 380 to 480, while the left
// and right margins stay at 10. Setting the frame is enough; no layout pass is asked for.
TEST(Layout, AutoresizingFollowsTheSuperview) {
    TestTree s;
    auto flexible = make<View>(Rect{10, 10, 380, 100});
    flexible->setAutoresizingMask(flexibleWidth | flexibleBottomMargin);
    s.root->addSubview(flexible);
    s.root->setFrame(Rect{0, 0, 500, 800});
    EXPECT_EQ(flexible->frame(), (Rect{10, 10, 480, 100}));
}

namespace {

// Every view's frame, in the order of the tree.
std::vector<Rect> frames(View& root) {
    std::vector<Rect> out;
    std::function<void(View&)> walk = [&](View& v) {
        out.push_back(v.frame());
        for (auto& s : v.subviews())
            walk(*s);
    };
    walk(root);
    return out;
}

} // namespace

// After each change the kept system is changed in place (or built again where it must be); the
// frames are those a solve from scratch gives.
TEST(Layout, ChangesResolveToWhatAFreshSolveGives) {
    TestTree s;
    std::vector<std::shared_ptr<View>> views;
    auto grid = buildLargeScreen(*s.root, views);
    auto title = make<Label>();
    title->setText("Rates");
    title->setTranslatesAutoresizingMaskIntoConstraints(false);
    s.root->addSubview(title);
    // Too wide for the screen on purpose: the required trailing limit keeps it from being met, and
    // its priority is one of the things changed later.
    auto wide = title->widthAnchor().constraintEqualToConstant(500);
    wide->setPriority(LayoutPriority::defaultLow);
    LayoutConstraint::activate(
        {title->leadingAnchor().constraintEqualTo(s.root->layoutMarginsGuide().leadingAnchor()),
         title->trailingAnchor().constraintLessThanOrEqualTo(s.root->trailingAnchor(), -8),
         title->bottomAnchor().constraintEqualTo(s.root->safeAreaLayoutGuide().bottomAnchor()), wide});
    // The first solve builds the system that the changes below are measured against.
    s.window->layoutIfNeeded();
    struct Change {
        const char* what;
        std::function<void()> make;
        bool inPlace;             // a required equality's first change builds once, to give it a marker
        bool changedOnly = false; // only a content size changed: the tree is not walked
    };
    // The changes are not undone, so each starts from the state the one before left. The first
    // change to an inset or to the safe area needs a new build, while the second is made in place,
    // although the system was invalidated in between.
    const std::vector<Change> changes{
        {"a leading inset", [&] { grid[0]->setConstant(30); }, false},
        {"the same inset again", [&] { grid[0]->setConstant(2); }, true},
        {"a row gap", [&] { grid[4]->setConstant(12); }, false},
        {"an optional width's priority", [&] { wide->setPriority(LayoutPriority::defaultHigh); }, true},
        {"the label's text", [&] { title->setText("Exchange rates of today"); }, true, true},
        {"the window's safe area",
         [&] {
             s.window->setWindowSafeAreaInsets(EdgeInsets{20, 0, 10, 0});
         },
         false},
        {"the safe area again",
         [&] {
             s.window->setWindowSafeAreaInsets(EdgeInsets{30, 0, 20, 0});
         },
         true},
        {"the root's margins",
         [&] {
             s.root->setLayoutMargins(EdgeInsets{8, 24, 8, 24});
         },
         false},
        {"a new constraint", [&] { title->heightAnchor().constraintEqualToConstant(40)->setActive(true); },
         false}};
    for (const auto& [what, change, inPlace, changedOnly] : changes) {
        change();
        // Solves directly instead of through the window's layout call, because the report tells
        // which way was taken.
        auto report = LayoutEngine::solve(*s.window);
        EXPECT_EQ(report.inPlace, inPlace) << what;
        EXPECT_EQ(report.changedOnly, changedOnly) << what;
        auto kept = frames(*s.root);
        // Throws the kept system away, so the next solve starts from scratch and its frames serve
        // as the reference.
        LayoutEngine::invalidate(*s.window);
        LayoutEngine::solve(*s.window);
        auto fresh = frames(*s.root);
        // Stops here if the lists differ in length, since the loop indexes both by the same
        // number.
        ASSERT_EQ(kept.size(), fresh.size()) << what;
        for (std::size_t i = 0; i < kept.size(); ++i) {
            EXPECT_NEAR(kept[i].minX(), fresh[i].minX(), 1e-6) << what << ", view " << i;
            EXPECT_NEAR(kept[i].minY(), fresh[i].minY(), 1e-6) << what << ", view " << i;
            EXPECT_NEAR(kept[i].width(), fresh[i].width(), 1e-6) << what << ", view " << i;
            EXPECT_NEAR(kept[i].height(), fresh[i].height(), 1e-6) << what << ", view " << i;
        }
    }
    // The inset set by the second change still holds after all the later ones.
    EXPECT_DOUBLE_EQ(views[0]->frame().minX(), 2);
    EXPECT_GT(title->frame().width(), title->intrinsicContentSize().width - 1e-6);
}

// A label's new text moves a box placed after it; the box's child keeps its place on the screen,
// so its frame in the box changes though nothing about it did.
TEST(Layout, ANewTextMovesOnlyWhatFollowsIt) {
    TestTree s;
    auto label = make<Label>();
    label->setText("12.50");
    label->setTranslatesAutoresizingMaskIntoConstraints(false);
    s.root->addSubview(label);
    auto box = s.add();
    auto child = s.add(box);
    LayoutConstraint::activate(
        {label->leadingAnchor().constraintEqualTo(s.root->leadingAnchor(), 16),
         label->topAnchor().constraintEqualTo(s.root->safeAreaLayoutGuide().topAnchor()),
         box->leadingAnchor().constraintEqualTo(label->trailingAnchor(), 8),
         box->topAnchor().constraintEqualTo(label->bottomAnchor()),
         box->widthAnchor().constraintEqualToConstant(200), box->heightAnchor().constraintEqualToConstant(40),
         child->leadingAnchor().constraintEqualTo(s.root->leadingAnchor(), 250),
         child->topAnchor().constraintEqualTo(box->topAnchor()),
         child->widthAnchor().constraintEqualToConstant(10),
         child->heightAnchor().constraintEqualToConstant(10)});
    s.window->layoutIfNeeded();
    const double boxBefore = box->frame().minX(), childBefore = child->frame().minX();
    label->setText("1,234,567.50");
    auto report = LayoutEngine::solve(*s.window);
    // The short way was taken: only the new content size was put into the kept system.
    EXPECT_TRUE(report.changedOnly);
    EXPECT_GT(box->frame().minX(), boxBefore);
    EXPECT_LT(child->frame().minX(), childBefore);
    // Measured on the root, the child has not moved, although its frame inside the box has.
    EXPECT_DOUBLE_EQ(child->convertRectTo(child->bounds(), s.root.get()).minX(), 250);
    auto kept = frames(*s.root);
    LayoutEngine::invalidate(*s.window);
    LayoutEngine::solve(*s.window);
    // The short solve must also have updated the child's frame. A solver that wrote only the views
    // whose own values changed would differ here.
    EXPECT_EQ(kept, frames(*s.root));
}

// A view whose content size changes without saying so: debug builds find it by walking the whole
// tree after the short solve, say so, and solve the whole tree.
TEST(Layout, AnUnannouncedSizeChangeIsFoundAndSolvedWhole) {
#ifdef NDEBUG
    GTEST_SKIP() << "checked in debug builds only";
#endif
    // `size` is a plain field, so writing to it tells the layout nothing. That is the silent
    // change this test needs.
    struct QuietBox : View {
        Size size{50, 20};
        Size intrinsicContentSize() const override { return size; }
    };
    TestTree s;
    auto quiet = make<QuietBox>();
    quiet->setAccessibilityIdentifier("QuietBox");
    quiet->setTranslatesAutoresizingMaskIntoConstraints(false);
    s.root->addSubview(quiet);
    LayoutConstraint::activate({quiet->leadingAnchor().constraintEqualTo(s.root->leadingAnchor()),
                                quiet->topAnchor().constraintEqualTo(s.root->topAnchor())});
    s.window->layoutIfNeeded();
    varnel_testing::ScopedEnv recover("VARNEL_LAYOUT_CHECK", std::nullopt);
    // Capturing starts after the first layout, so the single line expected below comes from the
    // second solve.
    varnel_testing::ConsoleCapture console;
    quiet->size = Size{120, 20};
    auto report = LayoutEngine::solve(*s.window);
    // The short solve found a mismatch and the whole tree was solved instead, so the report no
    // longer says that only announced changes were handled.
    EXPECT_FALSE(report.changedOnly);
    EXPECT_DOUBLE_EQ(quiet->frame().width(), 120);
    auto lines = console.lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "Layout: a change reached the layout unannounced: the content size of QuietBox");
}

// A changed constant that makes two required constraints contradict is reported, and one broken,
// as when the pair was there from the start.
TEST(Layout, AChangeIntoAContradictionIsReportedAndOneBroken) {
    varnel_testing::ConsoleCapture console;
    TestTree s;
    auto v = s.box();
    auto a = v->widthAnchor().constraintEqualToConstant(100);
    auto b = v->widthAnchor().constraintGreaterThanOrEqualToConstant(50);
    LayoutConstraint::activate({a, b});
    s.window->layoutIfNeeded();
    // The capture keeps all its output, so the message must be absent here for the later check to
    // prove that the change caused it.
    EXPECT_FALSE(console.contains("Unable to simultaneously satisfy constraints."));
    b->setConstant(150);
    s.window->layoutIfNeeded();
    EXPECT_TRUE(console.contains("Unable to simultaneously satisfy constraints."));
    EXPECT_FALSE(a->wasBroken());
    EXPECT_TRUE(b->wasBroken());
    EXPECT_DOUBLE_EQ(v->frame().width(), 100);
    b->setConstant(80); // agreeing again: nothing is broken
    s.window->layoutIfNeeded();
    // The broken mark belongs to the latest solve and goes away once the constraints agree again.
    EXPECT_FALSE(b->wasBroken());
    EXPECT_DOUBLE_EQ(v->frame().width(), 100);
}

// The label has a position but no size constraints, so its frame follows its content size. A
// measurement kept from the earlier text or font would show as an unchanged width.
TEST(Label, MeasuresAgainWhenWhatItShowsChanges) {
    TestTree s;
    auto label = make<Label>();
    label->setTranslatesAutoresizingMaskIntoConstraints(false);
    s.root->addSubview(label);
    LayoutConstraint::activate({label->leadingAnchor().constraintEqualTo(s.root->leadingAnchor()),
                                label->topAnchor().constraintEqualTo(s.root->topAnchor())});
    label->setText("12");
    s.window->layoutIfNeeded();
    double two = label->frame().width();
    label->setText("12 345");
    s.window->layoutIfNeeded();
    double six = label->frame().width();
    EXPECT_GT(six, two);
    // The text stays the same here, so only the new font can make the label wider and taller.
    label->setFont(Font::systemFont(34));
    s.window->layoutIfNeeded();
    EXPECT_GT(label->frame().width(), six);
    EXPECT_GT(label->frame().height(), 34);
}
