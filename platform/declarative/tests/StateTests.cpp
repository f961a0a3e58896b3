#include <gtest/gtest.h>

#include "platform/declarative/Shape.hpp"
#include "platform/declarative/Stack.hpp"
#include "platform/declarative/State.hpp"
#include "platform/declarative/Text.hpp"
#include "platform/declarative/ViewHost.hpp"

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
