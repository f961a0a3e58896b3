#include <gtest/gtest.h>

#include "platform/declarative/AnimatedValue.hpp"
#include "platform/declarative/Shape.hpp"
#include "platform/declarative/Stack.hpp"
#include "platform/declarative/State.hpp"
#include "platform/declarative/Text.hpp"
#include "platform/declarative/ViewHost.hpp"
#include "platform/declarative/tests/support/Pixels.hpp"
#include "platform/testing/Testing.hpp"

using namespace declarative;

namespace {

// Counts its appearances into a state of its own and reports them to the test.
struct Counter {
    std::string name;
    std::vector<std::string>* log = nullptr;
    State<int> appeared{0};
    auto stateFields() { return std::tie(appeared); }
    AnyView body(const Environment&) const {
        auto appearedState = appeared;
        auto* out = log;
        auto label = name;
        return Text::verbatim(name)
            .onAppear([=] {
                appearedState.set(appearedState.get() + 1);
                out->push_back("appear " + label);
            })
            .onDisappear([=] { out->push_back("disappear " + label); });
    }
};

struct Switcher {
    State<bool> showSecond{false};
    std::vector<std::string>* log = nullptr;
    auto stateFields() { return std::tie(showSecond); }
    AnyView body(const Environment&) const {
        std::vector<AnyView> rows{AnyView(Counter{"first", log})};
        if (showSecond.get()) rows.push_back(Counter{"second", log});
        return VStack(rows);
    }
};

struct Watched {
    State<int> appeared;
    auto stateFields() { return std::tie(appeared); }
    AnyView body(const Environment&) const {
        auto s = appeared;
        return ColorView(graphics::Color::black()).onAppear([s] { s.set(s.get() + 1); });
    }
};

} // namespace

TEST(DeclarativeState, ViewsKeepTheirStateAtTheirPlaceAndAppearOnce) {
    std::vector<std::string> log;
    Switcher root;
    root.log = &log;
    ViewHost host(root);
    host.layout({100, 100});
    EXPECT_EQ(log, (std::vector<std::string>{"appear first"}));
    // The appearance changed a state: the host built again until nothing changed.
    EXPECT_EQ(host.buildCount(), 2u);
    host.layout({100, 100});
    EXPECT_EQ(host.buildCount(), 2u); // nothing changed since

    root.showSecond.set(true); // the host adopted this box: the change reaches the tree
    host.layout({100, 100});
    EXPECT_EQ(log, (std::vector<std::string>{"appear first", "appear second"}));
    root.showSecond.set(false);
    host.layout({100, 100});
    EXPECT_EQ(log.back(), "disappear second");
    root.showSecond.set(true);
    host.layout({100, 100});
    EXPECT_EQ(log.back(), "appear second"); // a view that left comes back fresh
}

TEST(DeclarativeState, BindingsReadAndWriteTheirOwnersState) {
    State<double> owner(1.5);
    Binding<double> b = owner.binding();
    b.set(2.5);
    EXPECT_EQ(owner.get(), 2.5);
    auto before = stateGeneration();
    owner.set(2.5); // unchanged: nothing is stale
    EXPECT_EQ(stateGeneration(), before);
    owner.set(3);
    EXPECT_GT(stateGeneration(), before);
    auto fixed = Binding<double>::constant(7);
    fixed.set(1);
    EXPECT_EQ(fixed.get(), 7);
}

TEST(DeclarativeState, EachPlaceHasItsOwnState) {
    Watched a, b;
    ViewHost host(HStack({AnyView(a), AnyView(b)}));
    host.layout({10, 10});
    // Both appeared once, each into its own box (the host adopted the boxes of these values).
    EXPECT_EQ(a.appeared.get(), 1);
    EXPECT_EQ(b.appeared.get(), 1);
}

namespace {

// A square that fades as animated state, out when the pointer leaves it and in when it comes back.
struct HoverFader {
    std::vector<std::string>* log = nullptr;
    State<AnimatedValue> shown{AnimatedValue(1)};
    auto stateFields() { return std::tie(shown); }
    AnyView body(const Environment&) const {
        auto box = shown;
        auto* out = log;
        return ColorView(graphics::Color::rgb(1, 0, 0))
            .frame(40, 40)
            .opacity(shown.get().presented())
            .onHover([box, out](bool inside) {
                out->push_back(inside ? "over" : "left");
                auto value = box.get();
                value.animate(inside ? 1 : 0, Animation::easeInOut(1));
                box.set(value);
            });
    }
};

} // namespace

// The pointer coming over a view and leaving it reaches its hover handler once each; an animated
// change of state is drawn on the clock, the tree built again at each drawing until it ends.
TEST(DeclarativeState, HoverAndAnimatedChangesReachTheDrawing) {
    varnel_testing::VirtualTime time;
    std::vector<std::string> log;
    ViewHost host(HStack(VerticalAlignment::center, 0, {AnyView(HoverFader{&log}), Spacer()}));
    auto alpha = [&] { return declarative_testing::pixel(host.render({100, 40}), 20, 20).alpha; };
    EXPECT_NEAR(alpha(), 1, 0.01);
    host.pointerMoved(Point{20, 20});
    host.pointerMoved(Point{30, 25});
    host.pointerMoved(Point{80, 20});
    EXPECT_EQ(log, (std::vector<std::string>{"over", "left"}));
    time.advance(0.5);
    EXPECT_NEAR(alpha(), 0.5, 0.02) << "halfway through the fade";
    EXPECT_TRUE(ViewHost::isAnimating());
    time.advance(0.6);
    EXPECT_NEAR(alpha(), 0, 0.01);
    EXPECT_FALSE(ViewHost::isAnimating());
    const auto builds = host.buildCount();
    alpha();
    EXPECT_EQ(host.buildCount(), builds) << "nothing left to build once the fade ended";
    host.pointerMoved(std::nullopt);
    EXPECT_EQ(log.size(), 2u);
}
