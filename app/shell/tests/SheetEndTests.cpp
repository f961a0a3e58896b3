// Sheets scrolled to their end, as a user leaves them: the last row, tile or chart line stands
// above the expand button in the sheet's corner, not under it.
#include <functional>
#include <string>
#include <vector>

#include "app/interface-kit/HKModalViewContoller.hpp"
#include "app/preferences/SettingsKeys.hpp"
#include "app/shell/ProgramHooks.hpp"
#include "app/shell/tests/support/ShellTestSupport.hpp"
#include "platform/ui/CollectionViewCell.hpp"
#include "platform/ui/Control.hpp"
#include "platform/ui/ImageView.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/NavigationController.hpp"
#include "platform/ui/ScrollView.hpp"
#include "platform/ui/TableViewCell.hpp"

using shell_testing::ShellTest;

namespace {

class SheetEnd : public ShellTest {
  protected:
    SheetEnd() {
        installProgramHooks(*hooks);
        settings->appGroupDefaults().setBool(true, SettingsKey::isWelcomeScreenShowed);
    }

    // The topmost visible view with that accessibility identifier ("#id") or text (also one faded
    // out, when asked: the chart waits for its rates so).
    std::shared_ptr<ui::View> find(const std::string& what, bool faded = false) {
        std::shared_ptr<ui::View> found;
        std::function<void(ui::View&)> walk = [&](ui::View& v) {
            if (v.isHidden() || (!faded && v.alpha() < 0.01)) return;
            if (what.starts_with("#") ? v.accessibilityIdentifier() == what.substr(1)
                                      : v.accessibilityText() == what)
                found = v.selfView();
            for (const auto& s : v.subviews())
                walk(*s);
        };
        walk(*window);
        return found;
    }
    void tap(const std::string& what) {
        window->layoutIfNeeded();
        auto view = find(what);
        ASSERT_TRUE(view) << what;
        window->tap(view->convertPointTo(view->bounds().center(), nullptr));
        settle();
    }
    ui::Rect inWindow(const ui::View& v) { return v.convertRectTo(v.bounds(), window.get()); }

    // Scrolls every list of the sheet beside its expand button to its end; the lowest bottom of
    // what they show.
    double lowestShownBottom(ui::View& sheet, const ui::Rect& button) {
        double lowest = 0;
        std::vector<ui::ScrollView*> lists;
        std::function<void(ui::View&)> walk = [&](ui::View& v) {
            if (v.isHidden()) return;
            if (auto* list = dynamic_cast<ui::ScrollView*>(&v)) {
                const ui::Rect shown = inWindow(*list);
                if (shown.maxX() > button.minX() && shown.minX() < button.maxX()) lists.push_back(list);
                return;
            }
            for (const auto& s : v.subviews())
                walk(*s);
        };
        walk(sheet);
        for (auto* list : lists) {
            const auto inset = list->adjustedContentInset();
            const double end = list->contentSize().height + inset.bottom - list->bounds().height();
            if (end > -inset.top) list->setContentOffset({list->contentOffset().x, end}, false);
        }
        settle();
        // What the lists show: cells, texts, pictures and controls.
        std::function<void(ui::View&)> shown = [&](ui::View& v) {
            if (v.isHidden() || v.alpha() < 0.01) return;
            if (dynamic_cast<ui::CollectionViewCell*>(&v) || dynamic_cast<ui::TableViewCell*>(&v) ||
                dynamic_cast<ui::Label*>(&v) || dynamic_cast<ui::ImageView*>(&v) ||
                dynamic_cast<ui::Control*>(&v))
                if (!v.bounds().isEmpty()) lowest = std::max(lowest, inWindow(v).maxY());
            for (const auto& s : v.subviews())
                shown(*s);
        };
        for (auto* list : lists)
            for (const auto& s : list->subviews())
                shown(*s);
        return lowest;
    }
};

TEST_F(SheetEnd, ListsAndTheChartEndAboveTheExpandButton) {
    struct Sheet {
        const char* name;
        std::vector<std::string> taps;
    };
    for (const Sheet& sheet : {Sheet{"custom actions", {"#CustomActionsButton"}},
                               Sheet{"more options", {"#SettingsButton", "#MoreOptionsRow"}},
                               Sheet{"theme", {"#SettingsButton", "#ThemeRow"}},
                               Sheet{"history chart", {"#ViewButton", "History Chart"}}}) {
        show("iPhone 14");
        for (const auto& step : sheet.taps)
            tap(step);
        // The sheet on top: the screen last pushed on the presented navigation controller.
        std::shared_ptr<ui::ViewController> top = window->topViewController();
        if (auto nav = std::dynamic_pointer_cast<ui::NavigationController>(top))
            top = nav->topViewController();
        auto screen = std::dynamic_pointer_cast<HKModalViewContoller>(top);
        ASSERT_TRUE(screen) << sheet.name;
        auto expand = screen->expandBtn();
        ASSERT_TRUE(expand && !expand->isHidden()) << sheet.name;
        const ui::Rect button = inWindow(*expand);
        if (auto chart = find("#GraphView", true)) {
            EXPECT_LE(inWindow(*chart).maxY(), button.minY()) << sheet.name;
        } else {
            const double lowest = lowestShownBottom(*screen->view(), button);
            EXPECT_GT(lowest, 0) << sheet.name;
            EXPECT_LE(lowest, button.minY()) << sheet.name;
        }
    }
}

} // namespace
