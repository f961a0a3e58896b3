// Layout and rendering costs of the UI toolkit: list-shaped screens solved from scratch and after
// one changed constant or one label's new text, the card grid of the layout tests, and a
// phone-sized screen drawn.
#include <benchmark/benchmark.h>

#include "platform/device/DeviceProfile.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/LayoutEngine.hpp"
#include "platform/ui/Renderer.hpp"
#include "platform/ui/ViewController.hpp"
#include "platform/ui/Window.hpp"
#include "platform/ui/demo/TestScreen.hpp"

using namespace ui;

namespace {

// A list like the app's currency lists: `rows` rows pinned to the sides, each below the one
// before and 44 points high, with a title at the leading edge and a value at the trailing edge
// that keeps 8 points from it. 17 solver rows a list row (9 constraints, 8 from the labels' sizes).
struct ListScreen {
    std::shared_ptr<Window> window = std::make_shared<Window>(Rect{0, 0, 390, 844});
    std::shared_ptr<View> root = make<View>(Rect{0, 0, 390, 844});
    std::shared_ptr<LayoutConstraint> firstTop;
    std::vector<std::shared_ptr<Label>> values;

    explicit ListScreen(int rows) {
        window->setWindowSafeAreaInsets(EdgeInsets{47, 0, 34, 0});
        window->addSubview(root);
        std::vector<std::shared_ptr<LayoutConstraint>> c;
        std::shared_ptr<View> previous;
        for (int i = 0; i < rows; ++i) {
            auto row = make<View>();
            row->setTranslatesAutoresizingMaskIntoConstraints(false);
            root->addSubview(row);
            auto title = make<Label>();
            title->setText("Currency " + std::to_string(i));
            title->setTranslatesAutoresizingMaskIntoConstraints(false);
            auto value = make<Label>();
            value->setText(std::to_string(1000 + i * 37) + ".25");
            value->setTranslatesAutoresizingMaskIntoConstraints(false);
            row->addSubview(title);
            row->addSubview(value);
            values.push_back(value);
            auto top = previous ? row->topAnchor().constraintEqualTo(previous->bottomAnchor())
                                : row->topAnchor().constraintEqualTo(root->safeAreaLayoutGuide().topAnchor());
            if (!previous) firstTop = top;
            c.insert(c.end(),
                     {top, row->leadingAnchor().constraintEqualTo(root->leadingAnchor()),
                      row->trailingAnchor().constraintEqualTo(root->trailingAnchor()),
                      row->heightAnchor().constraintEqualToConstant(44),
                      title->leadingAnchor().constraintEqualTo(row->leadingAnchor(), 16),
                      title->centerYAnchor().constraintEqualTo(row->centerYAnchor()),
                      value->trailingAnchor().constraintEqualTo(row->trailingAnchor(), -16),
                      value->centerYAnchor().constraintEqualTo(row->centerYAnchor()),
                      value->leadingAnchor().constraintGreaterThanOrEqualTo(title->trailingAnchor(), 8)});
            previous = row;
        }
        LayoutConstraint::activate(c);
    }
};

// Both change the list's top inset and solve, so both move every row: one builds the system
// afresh, the other changes the constant in place.
void changeAndSolve(benchmark::State& state, bool afresh) {
    ListScreen screen(static_cast<int>(state.range(0)));
    screen.window->layoutIfNeeded();
    double inset = 0;
    for (auto _ : state) {
        screen.firstTop->setConstant(inset = inset == 0 ? 12 : 0);
        if (afresh) LayoutEngine::invalidate(*screen.window);
        auto report = LayoutEngine::solve(*screen.window);
        benchmark::DoNotOptimize(report.constraints);
    }
    state.counters["constraints"] = static_cast<double>(LayoutEngine::solve(*screen.window).constraints);
}

void BM_ListFullSolve(benchmark::State& state) {
    changeAndSolve(state, true);
}
BENCHMARK(BM_ListFullSolve)->Arg(25)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMicrosecond);

void BM_ListOneConstantResolve(benchmark::State& state) {
    changeAndSolve(state, false);
}
BENCHMARK(BM_ListOneConstantResolve)->Arg(25)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMicrosecond);

// The whole layout pass a frame runs after the change (the solve, then layoutSubviews top down).
void BM_ListLayoutPassAfterChange(benchmark::State& state) {
    ListScreen screen(static_cast<int>(state.range(0)));
    screen.window->layoutIfNeeded();
    double inset = 0;
    for (auto _ : state) {
        screen.firstTop->setConstant(inset = inset == 0 ? 12 : 0);
        screen.window->layoutIfNeeded();
    }
}
BENCHMARK(BM_ListLayoutPassAfterChange)->Arg(200)->Unit(benchmark::kMicrosecond);

// One label's new text (a value gaining a digit), and the layout pass a frame runs after it, beside
// the same pass after the whole system is built afresh: the one-label change stays a small share.
void labelChangeAndLayout(benchmark::State& state, bool afresh) {
    ListScreen screen(static_cast<int>(state.range(0)));
    screen.window->layoutIfNeeded();
    auto& label = *screen.values[screen.values.size() / 2];
    bool longer = false;
    for (auto _ : state) {
        label.setText((longer = !longer) ? "12,345.25" : "1,234.25");
        if (afresh) LayoutEngine::invalidate(*screen.window);
        screen.window->layoutIfNeeded();
    }
}

void BM_ListLayoutAfresh(benchmark::State& state) {
    labelChangeAndLayout(state, true);
}
BENCHMARK(BM_ListLayoutAfresh)->Arg(25)->Arg(100)->Unit(benchmark::kMicrosecond);

void BM_ListLayoutAfterOneLabel(benchmark::State& state) {
    labelChangeAndLayout(state, false);
}
BENCHMARK(BM_ListLayoutAfterOneLabel)->Arg(25)->Arg(100)->Unit(benchmark::kMicrosecond);

// What both of the above pay before any layout: the label measuring its new text.
void BM_LabelMeasuresNewText(benchmark::State& state) {
    auto label = make<Label>();
    bool longer = false;
    for (auto _ : state) {
        label->setText((longer = !longer) ? "12,345.25" : "1,234.25");
        benchmark::DoNotOptimize(label->intrinsicContentSize());
    }
}
BENCHMARK(BM_LabelMeasuresNewText)->Unit(benchmark::kMicrosecond);

// Fifty rows of four cards, 200+ constraints between siblings and the safe area.
std::shared_ptr<Window> largeScreen() {
    auto window = std::make_shared<Window>(Rect{0, 0, 390, 844});
    auto root = make<View>(Rect{0, 0, 390, 844});
    window->addSubview(root);
    std::vector<std::shared_ptr<View>> views;
    std::vector<std::shared_ptr<LayoutConstraint>> c;
    for (int row = 0; row < 50; ++row) {
        for (int col = 0; col < 4; ++col) {
            auto v = make<View>();
            v->setTranslatesAutoresizingMaskIntoConstraints(false);
            root->addSubview(v);
            if (col == 0) {
                c.push_back(v->leadingAnchor().constraintEqualTo(root->leadingAnchor(), 16));
                c.push_back(
                    row == 0 ? v->topAnchor().constraintEqualTo(root->safeAreaLayoutGuide().topAnchor(), 4)
                             : v->topAnchor().constraintEqualTo(views[views.size() - 4]->bottomAnchor(), 4));
            } else {
                c.push_back(v->leadingAnchor().constraintEqualTo(views.back()->trailingAnchor(), 8));
                c.push_back(v->topAnchor().constraintEqualTo(views.back()->topAnchor()));
                c.push_back(v->widthAnchor().constraintEqualTo(views.back()->widthAnchor()));
            }
            if (col == 3) c.push_back(v->trailingAnchor().constraintEqualTo(root->trailingAnchor(), -16));
            c.push_back(v->heightAnchor().constraintEqualToConstant(26));
            views.push_back(v);
        }
    }
    LayoutConstraint::activate(c);
    return window;
}

void BM_Solve200Constraints(benchmark::State& state) {
    auto window = largeScreen();
    for (auto _ : state) {
        LayoutEngine::invalidate(*window);
        auto report = LayoutEngine::solve(*window);
        benchmark::DoNotOptimize(report.constraints);
    }
}
BENCHMARK(BM_Solve200Constraints)->Unit(benchmark::kMillisecond);

void BM_LayoutAfterChange200Constraints(benchmark::State& state) {
    auto window = largeScreen();
    window->layoutIfNeeded();
    double inset = 16;
    auto root = window->subviews().front();
    for (auto _ : state) {
        // A changed constant, then the full layout pass a frame would run.
        root->constraints().front()->setConstant(inset = inset == 16 ? 20 : 16);
        window->layoutIfNeeded();
    }
}
BENCHMARK(BM_LayoutAfterChange200Constraints)->Unit(benchmark::kMillisecond);

void BM_RenderPhoneScreen(benchmark::State& state) {
    device::setCurrent(*device::profileNamed("iPhone 14"));
    auto window = std::make_shared<Window>();
    window->setRootViewController(demo::makeTestScreen());
    window->makeKeyAndVisible();
    double scale = static_cast<double>(state.range(0));
    for (auto _ : state) {
        window->subviews().front()->setNeedsLayout();
        auto image = Renderer::render(*window, scale);
        benchmark::DoNotOptimize(image.surface());
    }
}
BENCHMARK(BM_RenderPhoneScreen)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
