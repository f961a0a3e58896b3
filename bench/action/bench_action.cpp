// The action screen's work on the main loop for the largest texts: a megabyte of amounts arriving
// (the screen then says it is looking), and the amounts found shown, at most
// ActionViewController::kMaximumListedAmounts of them. The search runs on its own queue and is not
// timed here. Target: each well under the 100 ms in which the screen must answer a tap.
#include <cstdlib>
#include <filesystem>
#include <future>
#include <optional>
#include <string>

#include <benchmark/benchmark.h>

#include "extensions/action/ActionScreen.hpp"
#include "platform/device/DeviceProfile.hpp"
#include "platform/foundation/Console.hpp"
#include "platform/foundation/Locale.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/foundation/URLSession.hpp"
#include "platform/network/PathMonitor.hpp"
#include "platform/testing/OfflineTransport.hpp"
#include "platform/ui/Application.hpp"
#include "platform/ui/NavigationController.hpp"
#include "platform/ui/Window.hpp"

namespace {

// A private home, no network, en_US, a phone.
struct Process {
    std::filesystem::path home;
    foundation::Shared<foundation::URLSession>::Override session{std::make_shared<foundation::URLSession>(
        foundation::URLSessionConfiguration{}, std::make_shared<varnel_testing::OfflineTransport>())};
    foundation::Shared<network::PathMonitor>::Override monitor{
        std::make_shared<network::ManualPathMonitor>(network::PathStatus::unsatisfied)};
    Process() {
        char pattern[] = "/tmp/varnel-bench-XXXXXX";
        home = ::mkdtemp(pattern);
        ::setenv("VARNEL_HOME", home.c_str(), 1);
        foundation::Locale::setCurrent(foundation::Locale("en_US"));
        foundation::console::setSink([](std::string_view) {});
        device::setCurrent(*device::profileNamed("iPhone 14"));
    }
    ~Process() {
        std::error_code ec;
        std::filesystem::remove_all(home, ec);
    }
};

// The screen as the action program composes it, over `text`.
struct Screen {
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ActionScreen> screen;
    std::shared_ptr<ui::NavigationController> nav;

    explicit Screen(const std::string& text) {
        static Process process;
        const auto size = device::current().screenSize;
        window = std::make_shared<ui::Window>(ui::Rect{0, 0, size.width, size.height});
        screen = std::make_shared<ActionScreen>(
            std::vector<ExtensionItem>{ExtensionItem{{ExtensionItem::Attachment::text(text)}}}, [] {});
        nav = std::make_shared<ui::NavigationController>(screen);
        nav->setNavigationBarHidden(true, false);
        window->setRootViewController(nav);
        window->makeKeyAndVisible();
        settle();
    }
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;
    ~Screen() {
        nav.reset();
        screen.reset();
        window.reset();
        ui::Application::shared().reset();
        foundation::RunLoop::main().runUntilIdle();
    }
    void settle() {
        do
            ActionViewController::detectionQueue().waitUntilIdle();
        while (foundation::RunLoop::main().runUntilIdle() > 0);
        window->layoutIfNeeded();
    }
};

std::string amounts(std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i)
        text += std::to_string(i % 997 + 1) + ".50 USD ";
    return text;
}

// A megabyte of amounts arrives: the text shown, the screen in its looking state, laid out.
void BM_MegabyteOfAmountsArrives(benchmark::State& state) {
    const std::string text = amounts(100000).substr(0, ActionViewController::kMaximumTextBytes);
    std::optional<Screen> s(std::in_place, "");
    // The searches wait behind this until the screen is gone, which overtakes them all.
    std::promise<void> release;
    ActionViewController::detectionQueue().async([held = release.get_future().share()] { held.wait(); });
    for (auto _ : state) {
        s->screen->presenter()->textArrived(text);
        foundation::RunLoop::main().runUntilIdle();
        s->window->layoutIfNeeded();
    }
    s.reset();
    release.set_value();
    ActionViewController::detectionQueue().waitUntilIdle();
}
BENCHMARK(BM_MegabyteOfAmountsArrives)->Unit(benchmark::kMillisecond);

// A search's result reaches the screen: the list of amounts, the first one picked and converted.
void BM_FoundAmountsShown(benchmark::State& state) {
    Screen s(amounts(static_cast<std::size_t>(state.range(0))));
    for (auto _ : state) {
        state.PauseTiming();
        s.screen->presenter()->detect();
        ActionViewController::detectionQueue().waitUntilIdle();
        state.ResumeTiming();
        foundation::RunLoop::main().runUntilIdle();
        s.window->layoutIfNeeded();
    }
    state.counters["listed"] = static_cast<double>(s.screen->presenter()->allDetectedObjects().size());
}
BENCHMARK(BM_FoundAmountsShown)
    ->Arg(100)
    ->Arg(ActionViewController::kMaximumListedAmounts)
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
