// Layout and rendering costs of the UI toolkit: list-shaped screens solved from scratch and after
// one changed constant, the card grid of the layout tests, and a phone-sized screen drawn.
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

void BM_ListFullSolve(benchmark::State& state) {
    ListScreen screen(static_cast<int>(state.range(0)));
    screen.window->layoutIfNeeded();
    for (auto _ : state) {
        LayoutEngine::invalidate(*screen.window);
        auto report = LayoutEngine::solve(*screen.window);
        benchmark::DoNotOptimize(report.constraints);
    }
    state.counters["constraints"] = static_cast<double>(LayoutEngine::solve(*screen.window).constraints);
}
BENCHMARK(BM_ListFullSolve)->Arg(25)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMicrosecond);

void BM_ListOneConstantResolve(benchmark::State& state) {
    ListScreen screen(static_cast<int>(state.range(0)));
    screen.window->layoutIfNeeded();
    double inset = 0;
    for (auto _ : state) {
        // A changed constant (the list's top inset), then the solve a layout pass runs.
        screen.firstTop->setConstant(inset = inset == 0 ? 12 : 0);
        auto report = LayoutEngine::solve(*screen.window);
        benchmark::DoNotOptimize(report.constraints);
    }
}
BENCHMARK(BM_ListOneConstantResolve)->Arg(25)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
