// Layout and rendering costs of the UI toolkit: a 200-constraint screen solved from scratch, and
// a full phone-sized screen laid out and drawn.
#include <benchmark/benchmark.h>

#include "platform/device/DeviceProfile.hpp"
#include "platform/ui/Renderer.hpp"
#include "platform/ui/ViewController.hpp"
#include "platform/ui/Window.hpp"
#include "platform/ui/demo/TestScreen.hpp"

using namespace ui;

namespace {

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
