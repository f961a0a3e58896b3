#include <gtest/gtest.h>

#include "platform/ui/StackView.hpp"
#include "platform/ui/Window.hpp"

using namespace ui;

TEST(StackView, FillsEquallyAndSkipsHiddenItems) {
    auto window = std::make_shared<Window>(Rect{0, 0, 400, 800});
    auto root = make<View>(Rect{0, 0, 400, 800});
    window->addSubview(root);
    auto stack = make<StackView>();
    stack->setFrame(Rect{0, 0, 300, 40});
    root->addSubview(stack);
    stack->setSpacing(10);
    auto a = make<View>(Rect{0, 0, 50, 20}), b = make<View>(Rect{0, 0, 70, 20});
    stack->addArrangedSubview(a);
    stack->addArrangedSubview(b);
    stack->setDistribution(StackView::Distribution::fillEqually);
    window->layoutIfNeeded();
    EXPECT_EQ(a->frame(), (Rect{0, 0, 145, 40}));
    EXPECT_EQ(b->frame(), (Rect{155, 0, 145, 40}));
    b->setHidden(true);
    window->layoutIfNeeded();
    EXPECT_EQ(a->frame(), (Rect{0, 0, 300, 40}));
}
