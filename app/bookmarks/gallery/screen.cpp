// The bookmark list under a host, opened from a plain presenter through the modal recipe, over a
// throw-away store seeded with the demonstration records and fixed rates (no network):
//   varnel_bookmarks_screen --theme dark --state swipe --headless --device "iPhone SE (1st generation)"
//       --wait 1 --screenshot bookmarks-dark.png
// States: list (totals on), swipe (a row's actions open), select (multi-select, two rows),
// locked (private records hidden), actions (a row's actions sheet), edit (the value editor), title
// (the title editor's card above a hardware keyboard), empty.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/bookmarks/BookmarksVC.hpp"
#include "app/bookmarks/QuondelDBManager.hpp"
#include "app/interface-kit/HKModalPresentation.hpp"
#include "app/interface-kit/ViewControllerTheme.hpp"
#include "app/preferences/SettingsKeys.hpp"
#include "app/preferences/UserDefaultsManager.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/GalleryArguments.hpp"
#include "platform/ui/Host.hpp"
#include "platform/ui/ViewController.hpp"

namespace {

// Divides two amounts per dollar: EUR to GBP is 0.79 / 0.92, about 0.859, and BTC to USD is 1 / (1
// / 40000) = 40000. A code outside the table gives no rate at all rather than 0.
std::optional<double> fixedRate(const std::string& from, const std::string& to) {
    static const std::map<std::string, double> perDollar{{"USD", 1},    {"EUR", 0.92},       {"GBP", 0.79},
                                                         {"AED", 3.67}, {"AUD", 1.52},       {"CNY", 7.2},
                                                         {"JPY", 150},  {"BTC", 1.0 / 40000}};
    auto a = perDollar.find(from), b = perDollar.find(to);
    if (a == perDollar.end() || b == perDollar.end()) return std::nullopt;
    return b->second / a->second;
}

// Stands in for the app's screen beneath the list. It opens the list once, on first appearing,
// then brings it into the state asked for on the command line.
class Presenter : public ui::ViewController, public ThemeRefreshing {
  public:
    Presenter(std::shared_ptr<QuondelDBManager> store, std::string state)
        : store_(std::move(store)), state_(std::move(state)) {}
    void viewDidLoad() override {
        source_ = ui::make<ui::Button>(ui::Button::Type::system);
        source_->setTitle("Bookmarks", ui::stateNormal);
        source_->setFrame(ui::Rect{20, 120, 140, 44});
        view()->addSubview(source_);
        // Runs last, when the button is already in the view.
        updateDefaultUI();
    }
    void updateDefaultUI() override { defaultUpdateDefaultUI(*this); }
    void viewDidAppear(bool) override {
        // The view may appear again, for instance after the list is closed; the flag keeps that
        // from opening a second list.
        if (opened_) return;
        opened_ = true;
        auto screen = std::make_shared<BookmarksVC>();
        // The store and the rates are set before the list is opened, so they are there when it
        // first loads its rows.
        screen->setStore(store_);
        screen->setRateLookup(fixedRate);
        HKModalPresentation::open(screen, *this, source_);
        // The delayed task holds the screen weakly and a copy of the state, so it neither keeps a
        // closed list alive nor depends on this presenter.
        std::weak_ptr<BookmarksVC> weak = screen;
        std::string state = state_;
        // The states act on rows, so they wait 0.6 seconds for the list to be up. "list", "locked"
        // and "empty" have no branch here, as settings and seeding alone make them.
        foundation::RunLoop::main().postAfter(0.6, [weak, state] {
            auto s = weak.lock();
            auto table = s ? s->tableView() : nullptr;
            if (!table) return;
            if (state == "actions") {
                s->showRowActions({1, 1});
            } else if (state == "edit") {
                if (auto item = s->model().item({1, 1})) s->beginValueEditing(*item);
            } else if (state == "title") {
                s->beginTitleEditing({1, 1});
            } else if (state == "swipe") {
                table->swipeRow({1, 1}, true);
            } else if (state == "select") {
                s->setSelectionMode(true);
                // Picks the first and third rows of section 1. The screen's handler is called by
                // hand after each, so that the table and the screen agree on the selection.
                for (ui::IndexPath p : {ui::IndexPath{1, 0}, ui::IndexPath{1, 2}}) {
                    table->selectRow(p, false, ui::TableView::ScrollPosition::none);
                    s->didSelectRow(*table, p);
                }
            }
        });
    }

  private:
    std::shared_ptr<QuondelDBManager> store_;
    std::string state_;
    bool opened_ = false;
    std::shared_ptr<ui::Button> source_;
};

} // namespace

int main(int argc, char** argv) {
    if (ui::GalleryArguments::printHelp(
            argc, argv,
            "Usage: varnel_bookmarks_screen [--theme dark|light] [--state NAME] [host options]\n"
            "The bookmark list over a throw-away store of the demonstration records, with fixed rates. Its\n"
            "pages are states: list (totals on), swipe (a row's actions open), select (two rows selected),\n"
            "locked (private records hidden), actions (a row's actions sheet), edit (the value editor),\n"
            "title (the title editor), empty.\n",
            {"list", "swipe", "select", "locked", "actions", "edit", "title", "empty"}, "list"))
        return 0;
    std::string theme = "dark", state = "list";
    std::vector<const char*> rest{argv[0]};
    // Takes out the two options known here with their values and leaves the others to the host:
    // "--theme light --wait 1" leaves "--wait 1" after the program name. An option that comes last
    // without a value is passed on as well.
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if ((a == "--theme" || a == "--state") && i + 1 < argc)
            (a == "--theme" ? theme : state) = argv[++i];
        else
            rest.push_back(argv[i]);
    }
    // Has to come before the settings and the store are first used, so that what is written below
    // lands in the throw-away home.
    if (!ui::GalleryArguments::useThrowAwayHome("varnel-screen")) return 1;
    auto& settings = UserDefaultsManager::shared();
    // Every theme name but "light" gives the dark one.
    settings.setThemeModeSelected(theme == "light" ? 1 : 0);
    // Both settings are written on every run, so the state alone decides them: totals for all but
    // "empty", hidden private records for "locked" only.
    settings.setBool(state != "empty", SettingsKey::isBookmarkTotalViewShown);
    settings.setBool(state == "locked", SettingsKey::isHidePrivateEnabled);
    auto opened = QuondelDBManager::openThrowAway();
    if (!opened) return 1;
    auto store = opened.value();
    // The result is dropped on purpose: if seeding fails, the list still opens with what the store
    // holds.
    if (state != "empty") (void)store->seedDemoItems();
    // The count is that of the filtered list, not argc. The lambda borrows `store` and `state`,
    // which live in main until the host returns.
    return ui::runHost(static_cast<int>(rest.size()), rest.data(),
                       [&] { return std::make_shared<Presenter>(store, state); });
}
