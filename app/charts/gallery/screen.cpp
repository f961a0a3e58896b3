// The rate-history screen under a host, opened from a plain presenter through the modal recipe,
// with a year of made-up EUR rates per US dollar (no network):
//   varnel_charts_screen --theme dark --state touch --headless --device "iPhone SE (1st generation)"
//       --wait 1 --screenshot graph-dark.png
// States: shown (the chart), touch (a finger on the chart), unsupported (a crypto pair).
#include <cmath>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/charts/GraphVC.hpp"
#include "app/interface-kit/HKModalPresentation.hpp"
#include "app/interface-kit/ViewControllerTheme.hpp"
#include "app/preferences/UserDefaultsManager.hpp"
#include "packages/rates/KTCurrencyManager.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/network/PathMonitor.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/GalleryArguments.hpp"
#include "platform/ui/Host.hpp"
#include "platform/ui/Touch.hpp"
#include "platform/ui/ViewController.hpp"

namespace {

// The bundled rates for the current rate and a made-up year for the series; never downloads.
class YearOfRates : public KTForex {
  public:
    // The services go to the base class; the two overrides below answer from made-up numbers
    // without using them.
    explicit YearOfRates(KTForexServices services) : KTForex(std::move(services)) {}
    // The current rate beside the series.
    std::shared_ptr<const KTLatestExchangeData> latestExchangeData() const override {
        // A fixed table with the US dollar as its base, enough for the dollar and euro pair that
        // the chart states open. The series below is walked on its own and need not end at 0.9412.
        return std::make_shared<const KTLatestExchangeData>(
            KTLatestExchangeData{std::nullopt, "USD", {{"USD", 1}, {"EUR", 0.9412}}, std::nullopt});
    }
    // Calls the completion exactly once and before returning, so the caller must be ready for the
    // answer while still inside its own call. The unnamed arguments, such as the length of the
    // series, have no effect: it is a year in any case.
    void getChartData(std::string_view base, std::string_view output, int, std::optional<int>,
                      std::string_view, ChartCompletion done) override {
        auto isCrypto = [](std::string_view c) { return c == "BTC" || c == "ETH" || c == "LTC"; };
        // A crypto currency on either side fails the request, which is how the unsupported state
        // gets its message.
        if (isCrypto(base) || isCrypto(output)) {
            done(ChartResult::failure(KTForexError::serverError("unsupported pair")));
            return;
        }
        KTChartExchangeData data;
        data.base = std::string(base);
        // The start rate and seed are fixed, so the curve has the same shape on every run and only
        // its dates move with the clock.
        double rate = 0.92;
        unsigned seed = 7;
        // Whole days since 1970 in UTC, so that each entry below falls on a midnight.
        double today = std::floor(foundation::Date::now().timeIntervalSince1970() / 86400);
        // Counts down from 365 days ago to today, both included, which gives 366 entries. The walk
        // therefore runs forward in time, from the oldest day to the newest.
        for (int day = 365; day >= 0; --day) {
            seed = seed * 1103515245u + 12345u;
            rate += (((seed >> 16) % 1000) / 1000.0 - 0.5) * 0.004 + 0.0006 * std::sin(day / 40.0);
            std::time_t t = static_cast<std::time_t>((today - day) * 86400);
            // The date text takes ten characters and a closing zero, so sixteen are enough.
            char text[16];
            // Must be UTC, as the time is a UTC midnight: in a zone five hours behind, local time
            // would still read 19:00 of the day before and every date would be one day early.
            std::strftime(text, sizeof text, "%Y-%m-%d", std::gmtime(&t));
            // Keyed first by the output currency and then by the day.
            data.rates[std::string(output)][text] = rate;
        }
        done(ChartResult::success(std::move(data)));
    }
};

// The plain screen beneath the chart. It opens the rate-history screen once it has appeared and,
// if asked, puts a finger on the chart a little later.
class Presenter : public ui::ViewController, public ThemeRefreshing {
  public:
    Presenter(std::string from, std::string to, bool touch)
        : from_(std::move(from)), to_(std::move(to)), touch_(touch) {}
    // The button has to be made here, before viewDidAppear hands it over as the anchor.
    void viewDidLoad() override {
        // The converter's history button stands in as the popover's anchor on a pad.
        source_ = ui::make<ui::Button>(ui::Button::Type::system);
        source_->setTitle("History", ui::stateNormal);
        source_->setFrame(ui::Rect{20, 120, 140, 44});
        view()->addSubview(source_);
        updateDefaultUI();
    }
    void updateDefaultUI() override { defaultUpdateDefaultUI(*this); }
    void viewDidAppear(bool) override {
        // Appearing can happen more than once, for instance after the chart is closed; the flag
        // keeps a second chart from opening.
        if (opened_) return;
        opened_ = true;
        auto screen = std::make_shared<GraphVC>();
        auto& catalog = KTCurrencyManager::shared();
        // Both currencies are set before the screen is opened, so it has its pair from the start.
        screen->setInputCurrencyObject(catalog.getCurrencyObject(from_));
        screen->setOutputCurrencyObject(catalog.getCurrencyObject(to_));
        HKModalPresentation::open(screen, *this, source_);
        if (!touch_) return;
        // A weak pointer, so that the pending touch doesn't keep a closed screen alive.
        std::weak_ptr<GraphVC> weak = screen;
        // The delay leaves time for the screen to open, and the graph is looked up only when it
        // has passed. If the screen or its graph is gone by then, the touch is dropped. A
        // screenshot of the touch state has to wait longer than 0.8 seconds.
        foundation::RunLoop::main().postAfter(0.8, [weak] {
            auto s = weak.lock();
            auto graph = s ? s->outlets().graphView.lock() : nullptr;
            if (!graph) return;
            ui::Touch touch;
            touch.view = graph;
            // A point 62% across the graph and 40 below its top, turned into window coordinates:
            // on a graph 300 wide that is x 186 within the graph.
            touch.windowLocation = graph->convertPointTo({graph->bounds().size.width * 0.62, 40}, nullptr);
            // The touch is never ended, so the finger stays on the chart for as long as the
            // program runs.
            graph->touchesBegan({touch});
        });
    }

  private:
    std::string from_, to_;
    bool touch_;
    bool opened_ = false;
    std::shared_ptr<ui::Button> source_;
};

} // namespace

// Takes its own two options out of the arguments, sets up the preferences and the rates, and only
// then starts the host with what is left.
int main(int argc, char** argv) {
    if (ui::GalleryArguments::printHelp(
            argc, argv,
            "Usage: varnel_charts_screen [--theme dark|light] [--state NAME] [host options]\n"
            "The rate-history screen with a year of made-up EUR rates (no network). Its pages are states:\n"
            "shown (the chart), touch (a finger on the chart), unsupported (a crypto pair).\n",
            {"shown", "touch", "unsupported"}, "shown"))
        return 0;
    std::string theme = "dark", state = "shown";
    // Begins with the program name because the host expects an ordinary argument list.
    std::vector<const char*> rest{argv[0]};
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // The option's value is skipped along with it: "--theme light --wait 1" leaves "--wait 1"
        // for the host. An option in last place has no value and is passed on to the host.
        if ((a == "--theme" || a == "--state") && i + 1 < argc)
            (a == "--theme" ? theme : state) = argv[++i];
        else
            rest.push_back(argv[i]);
    }
    // Must come before the first use of the preferences, so that the theme set below goes to the
    // temporary home and not the user's own.
    if (!ui::GalleryArguments::useThrowAwayHome("varnel-screen")) return 1;
    // Any name other than "light" gives dark.
    UserDefaultsManager::shared().setThemeModeSelected(theme == "light" ? 1 : 0);
    // Reports no network for the whole run, whatever the machine's real connection is.
    auto offline = std::make_shared<network::ManualPathMonitor>(network::PathStatus::unsatisfied);
    const auto& system = KTForexServices::system();
    // Takes the system's services except for the path monitor, and goes in before the host starts
    // so that the screen finds these rates when it first asks.
    KTCurrencyManager::shared().setForex(std::make_shared<YearOfRates>(
        KTForexServices{system.session, offline, system.settings, system.backupResource}));
    bool unsupported = state == "unsupported";
    // Capturing by reference works because the host runs inside this call, while the locals still
    // exist.
    return ui::runHost(static_cast<int>(rest.size()), rest.data(), [&] {
        // A state name that isn't known opens the plain chart, with no touch.
        return std::make_shared<Presenter>(unsupported ? "BTC" : "USD", unsupported ? "USD" : "EUR",
                                           state == "touch");
    });
}
