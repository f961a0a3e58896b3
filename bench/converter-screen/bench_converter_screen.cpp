// One key press on the converter screen through to what the user sees: the key as the window
// delivers it, the input rule, the evaluation and conversion, the panel's new texts, the window's
// layout pass and the converter panel drawn at the device's scale (iPhone 14, three pixels a
// point). Inputs of 15, 200 and 800 characters; each iteration types a digit and takes it back,
// and the "key" counter is the time per key press. Time is virtual: the screen's animations have
// ended before the first key, and no timer runs between the keys. BENCH_PNG=<file> keeps the
// panel as drawn before the keys.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include <benchmark/benchmark.h>
#include <cairo.h>

#include "app/converter/ConverterVC.hpp"
#include "app/converter/KTConverterView.hpp"
#include "app/preferences/UserDefaultsManager.hpp"
#include "packages/rates/KTCurrencyManager.hpp"
#include "packages/rates/KTForex.hpp"
#include "packages/rates/tests/support/ForexFakeTransport.hpp"
#include "platform/device/DeviceProfile.hpp"
#include "platform/foundation/Date.hpp"
#include "platform/foundation/Files.hpp"
#include "platform/foundation/Locale.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/foundation/Shared.hpp"
#include "platform/network/PathMonitor.hpp"
#include "platform/ui/Host.hpp"
#include "platform/ui/Renderer.hpp"
#include "platform/ui/Window.hpp"

namespace {

struct Fixture {
    std::filesystem::path home;
    std::shared_ptr<foundation::VirtualClock> clock =
        std::make_shared<foundation::VirtualClock>(foundation::Date{788918400.0});
    std::optional<foundation::Shared<foundation::Clock>::Override> scopedClock;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ConverterVC> screen;
    cairo_surface_t* surface = nullptr;
    cairo_t* cr = nullptr;
    double scale = 3;

    Fixture() {
        char pattern[] = "/tmp/varnel-bench-XXXXXX";
        home = ::mkdtemp(pattern);
        ::setenv("VARNEL_HOME", home.c_str(), 1);
        scopedClock.emplace(clock);
        foundation::RunLoop::main().reset();
        foundation::Locale::setCurrent(foundation::Locale("en_US"));
        UserDefaultsManager::setInputCurrencyCode("USD");
        UserDefaultsManager::setOutputCurrencyCode("EUR");
        device::setCurrent(*device::profileMatching("iPhone 14"));
        scale = device::current().scale;
        // Fresh rates in the cache: nothing is downloaded, and nothing would answer.
        KTLatestExchangeData data;
        data.base = "USD";
        data.rates = {{"EUR", 0.9}, {"GBP", 0.8}};
        data.downloadedOn = foundation::Date::now();
        foundation::paths::ensureDirectory(KTForex::cacheDirectory());
        foundation::files::writeAtomically(KTForex::cacheDirectory() / "latest.plist", data.encode());
        ConverterModel::Services services;
        services.forex = KTForex::init(KTForexServices{
            std::make_shared<foundation::URLSession>(foundation::URLSessionConfiguration{},
                                                     std::make_shared<rates_testing::FakeTransport>()),
            std::make_shared<network::ManualPathMonitor>(), std::make_shared<const KTRateServiceSettings>(),
            [] { return std::optional<std::filesystem::path>(); }});
        services.reloadAllTimelines = [] {};
        KTCurrencyManager::shared().setForex(services.forex);
        window = std::make_shared<ui::Window>();
        screen = std::make_shared<ConverterVC>(services);
        window->setRootViewController(screen);
        window->makeKeyAndVisible();
        // The screen's opening animations run to their end before the first key.
        foundation::RunLoop::main().advance(5);
        settle();
        const auto size = screen->converterView()->bounds().size;
        surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(size.width * scale),
                                             static_cast<int>(size.height * scale));
        cr = cairo_create(surface);
    }

    void settle() {
        foundation::RunLoop::main().runUntilIdle();
        window->layoutIfNeeded();
    }

    // What a frame shows of the converter: the panel drawn where the window has laid it out.
    void drawPanel() {
        const auto& panel = *screen->converterView();
        cairo_save(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        cairo_paint(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        cairo_scale(cr, scale, scale);
        const ui::Point origin = panel.frame().origin;
        cairo_translate(cr, -origin.x, -origin.y);
        ui::Renderer::drawView(*screen->converterView(), cr);
        cairo_restore(cr);
        cairo_surface_flush(surface);
    }

    void key(const ui::KeyPress& press) {
        window->sendKey(press);
        settle();
        drawPanel();
    }
};

Fixture& fixture() {
    static Fixture* f = new Fixture; // kept: the screen's services may outlive main
    return *f;
}

// `length` characters: "12.5×3+" repeated, then digits.
std::string input(int length) {
    if (length == 15) return "1234.5\u00D7678+90.1";
    std::string text;
    int characters = 0;
    while (characters + 7 <= length - 4) {
        text += "12.5\u00D73+";
        characters += 7;
    }
    for (; characters < length; ++characters)
        text += "4";
    return text;
}

void BM_KeyPressToDrawnPanel(benchmark::State& state) {
    auto& f = fixture();
    f.screen->model()->setInputNumberString(input(static_cast<int>(state.range(0))));
    foundation::RunLoop::main().advance(5);
    f.settle();
    f.drawPanel();
    if (const char* png = std::getenv("BENCH_PNG")) cairo_surface_write_to_png(f.surface, png);
    const auto digit = ui::parseKeys("7").front();
    const auto backspace = ui::parseKeys("{backspace}").front();
    std::int64_t n = 0;
    for (auto _ : state) {
        f.key(digit);
        f.key(backspace);
        if ((++n & 1023) == 0) {
            state.PauseTiming();
            f.screen->model()->undoManager()->removeAllActions();
            state.ResumeTiming();
        }
    }
    state.counters["key"] = benchmark::Counter(static_cast<double>(state.iterations()) * 2,
                                               benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_KeyPressToDrawnPanel)
    ->Arg(15)
    ->Arg(200)
    ->Arg(800)
    ->ArgName("characters")
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
