#include <gtest/gtest.h>

#include "platform/testing/Testing.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/LayoutEngine.hpp"
#include "platform/ui/LinearSolver.hpp"
#include "platform/ui/Window.hpp"

using namespace ui;

using R = LinearSolver::Relation;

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
    EXPECT_DOUBLE_EQ(s.value(z), 50);
    ASSERT_TRUE(s.add({{z, 1}}, -80, R::greaterThanOrEqual, 1000)); // z >= 80 required
    EXPECT_DOUBLE_EQ(s.value(z), 80);
}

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

//@SOLVER_NEW@
namespace {

struct TestTree {
    std::shared_ptr<Window> window = std::make_shared<Window>(Rect{0, 0, 400, 800});
    std::shared_ptr<View> root = make<View>(Rect{0, 0, 400, 800});
    TestTree() {
        window->setWindowSafeAreaInsets(EdgeInsets{40, 0, 30, 0});
        window->addSubview(root);
    }
    std::shared_ptr<View> add(std::shared_ptr<View> parent = nullptr) {
        auto v = make<View>();
        v->setTranslatesAutoresizingMaskIntoConstraints(false);
        (parent ? parent : root)->addSubview(v);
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
    EXPECT_EQ(v->frame(), (Rect{16, 48, 368, 800 - 48 - 30}));
    // A child inside the pinned view, pinned to its margins.
    auto inner = s.add(v);
    LayoutConstraint::activate(
        {inner->leadingAnchor().constraintEqualTo(v->layoutMarginsGuide().leadingAnchor()),
         inner->topAnchor().constraintEqualTo(v->topAnchor(), 10),
         inner->widthAnchor().constraintEqualTo(v->widthAnchor(), 0.5, 0),
         inner->heightAnchor().constraintEqualToConstant(20)});
    s.window->layoutIfNeeded();
    EXPECT_EQ(inner->frame(), (Rect{8, 10, 184, 20}));
    // Changing a constant lays out again.
    LayoutConstraint::activate({});
    s.root->constraints()[0]->setConstant(26);
    s.window->layoutIfNeeded();
    EXPECT_EQ(v->frame().origin.x, 26);
}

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
    ASSERT_GT(size.width, 20);
    EXPECT_NEAR(label->frame().width(), size.width, 1e-6);
    EXPECT_NEAR(label->frame().midX(), 200, 1e-6);
    EXPECT_NEAR(label->frame().midY(), 400, 1e-6);
}

TEST(Layout, LessOrEqualWithPrioritiesAndCompression) {
    TestTree s;
    auto v = s.add();
    auto width = v->widthAnchor().constraintEqualToConstant(500);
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
    EXPECT_DOUBLE_EQ(v->frame().width(), 200);
    // Between two optional wishes the higher priority wins.
    auto low = v->widthAnchor().constraintEqualToConstant(300);
    low->setPriority(LayoutPriority::defaultLow);
    low->setActive(true);
    s.window->layoutIfNeeded();
    EXPECT_DOUBLE_EQ(v->frame().width(), 200);
}

TEST(Layout, UnsatisfiableRequiredPairIsReportedAndOneBroken) {
    varnel_testing::ConsoleCapture console;
    TestTree s;
    auto v = s.add();
    auto a = v->widthAnchor().constraintEqualToConstant(100);
    auto b = v->widthAnchor().constraintEqualToConstant(150);
    LayoutConstraint::activate({v->leadingAnchor().constraintEqualTo(s.root->leadingAnchor()),
                                v->topAnchor().constraintEqualTo(s.root->topAnchor()),
                                v->heightAnchor().constraintEqualToConstant(10), a, b});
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

TEST(Layout, TwoHundredConstraintScreen) {
    TestTree s;
    std::vector<std::shared_ptr<View>> views;
    auto constraints = buildLargeScreen(*s.root, views);
    EXPECT_GE(constraints.size(), 200u);
    s.window->layoutIfNeeded();
    for (std::size_t i = 0; i < views.size(); ++i) {
        Rect f = views[i]->frame();
        EXPECT_DOUBLE_EQ(f.width(), (400 - 16 * 2 - 8 * 3) / 4.0) << i;
        EXPECT_DOUBLE_EQ(f.minY(), 40 + 4 + static_cast<double>(i / 4) * 30) << i;
    }
}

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
            views.push_back(v);
        }
    }
    LayoutConstraint::activate(c);
    return c;
}

TEST(Layout, AutoresizingFollowsTheSuperview) {
    TestTree s;
    auto flexible = make<View>(Rect{10, 10, 380, 100});
    flexible->setAutoresizingMask(flexibleWidth | flexibleBottomMargin);
    s.root->addSubview(flexible);
    s.root->setFrame(Rect{0, 0, 500, 800});
    EXPECT_EQ(flexible->frame(), (Rect{10, 10, 480, 100}));
}

//@LAYOUT_NEW@
