#include "platform/widgets/host/WidgetHostScreen.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>

#include "platform/foundation/RunLoop.hpp"
#include "platform/testing/Testing.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/Window.hpp"
#include "platform/widgets/WidgetLocations.hpp"
#include "platform/widgets/tests/support/FakePrograms.hpp"
#include "platform/widgets/tests/support/Settle.hpp"

namespace widgets {
namespace {

using widgets::testing::FakePrograms;
using widgets::testing::settled;

bool shows(ui::Window& window, const std::string& text) {
    auto texts = window.accessibleTexts();
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// Where the view with that identifier lies in the window; none when there is none.
std::optional<ui::Rect> frameOf(ui::Window& window, const std::string& identifier) {
    std::optional<ui::Rect> found;
    std::function<void(ui::View&)> find = [&](ui::View& v) {
        if (v.accessibilityIdentifier() == identifier) found = v.convertRectTo(v.bounds(), nullptr);
        for (const auto& sub : v.subviews())
            find(*sub);
    };
    find(window);
    return found;
}

// The one-line labels under `view` whose text is wider than the label.
void collectCutLabels(const ui::View& view, std::vector<std::string>& cut) {
    if (const auto* label = dynamic_cast<const ui::Label*>(&view);
        label && label->numberOfLines() == 1 &&
        label->intrinsicContentSize().width > label->bounds().width() + 0.5)
        cut.push_back(label->text());
    for (const auto& sub : view.subviews())
        collectCutLabels(*sub, cut);
}

// The host window over `list`, its links recorded in `opened` when given.
struct HostWindow {
    std::shared_ptr<WidgetHost> host;
    std::shared_ptr<ui::Window> window;
};
HostWindow openHostWindow(FakePrograms& programs, const std::shared_ptr<WidgetList>& list, int timeout,
                          std::vector<std::string>* opened = nullptr) {
    WidgetHost::Options options = WidgetHost::defaultOptions();
    if (opened)
        options.openURL = [opened](const std::optional<std::string>& url) {
            opened->push_back(url.value_or("(app)"));
            return true;
        };
    auto host = std::make_shared<WidgetHost>(
        WidgetExtensionClient({programs.widgets(), programs.configuration()}, timeout), options);
    auto window = std::make_shared<ui::Window>(ui::Rect{0, 0, 1280, 800});
    window->setRootViewController(std::make_shared<WidgetHostScreen>(host, list, false));
    window->makeKeyAndVisible();
    return {host, window};
}

TEST(WidgetHostScreenTest, ShowsErrorTilesFollowsTheListFileAndOpensClickedWidgets) {
    varnel_testing::TempHome home;
    varnel_testing::VirtualTime time;
    FakePrograms programs;
    auto list = std::make_shared<WidgetList>(WidgetLocations::listFile());
    list->add("com.halvenworks.quondel.quondel-widget", "systemSmall", std::nullopt);
    list->add("test.fail", "systemSmall", std::nullopt);
    ASSERT_TRUE(list->save().isSuccess());
    std::vector<std::string> opened;
    auto [host, window] = openHostWindow(programs, list, 20, &opened);
    // The window is there before the extensions answer.
    EXPECT_TRUE(shows(*window, "Loading…"));
    EXPECT_TRUE(shows(*window, "ADD A WIDGET (LOADING…)"));
    ASSERT_TRUE(settled(*host));
    EXPECT_TRUE(shows(*window, "Not available"));
    EXPECT_TRUE(shows(*window, "varnel-widgets: the rates are not there"));

    // The command line adds a widget while the window is open.
    WidgetList other(WidgetLocations::listFile());
    ASSERT_TRUE(other.load().isSuccess());
    other.add("com.halvenworks.quondel.qa-widget", "systemSmall",
              R"({"class":"SelectQuickActionIntent","parameters":{"pair":{"identifier":"CHF_SEK"}}})");
    ASSERT_TRUE(other.save().isSuccess());
    time.advance(2);
    ASSERT_EQ(host->tiles().size(), 3u);
    EXPECT_TRUE(shows(*window, "3 · Quick Actions"));
    ASSERT_TRUE(settled(*host));

    ASSERT_TRUE(window->tapAccessibilityIdentifier("widget-3"));
    foundation::RunLoop::main().runUntilIdle();
    EXPECT_EQ(opened, std::vector<std::string>{"quondel://currency_pairs/CHF_SEK"});
}

// Seven widgets, four of them large, are taller than the window: a drag over them scrolls the
// last ones into view, and a tap then opens the one it lands on.
TEST(WidgetHostScreenTest, WidgetsTallerThanTheWindowScrollUnderADrag) {
    if (!FakePrograms::realProgramsBuilt()) GTEST_SKIP() << "the build has no extension programs";
    varnel_testing::TempHome home;
    varnel_testing::VirtualTime time;
    FakePrograms programs(true);
    auto list = std::make_shared<WidgetList>(WidgetLocations::listFile());
    for (const char* family :
         {"systemLarge", "systemLarge", "systemLarge", "systemLarge", "systemSmall", "systemMedium"})
        list->add("com.halvenworks.quondel.quondel-widget", family, std::nullopt);
    // The last one opens a link of its own.
    list->add("com.halvenworks.quondel.qa-widget", "accessoryCircular", std::nullopt);
    ASSERT_TRUE(list->save().isSuccess());
    std::vector<std::string> opened;
    auto [host, window] = openHostWindow(programs, list, 60, &opened);
    ASSERT_TRUE(settled(*host, 120));
    window->layoutIfNeeded();
    const auto last = [&] { return frameOf(*window, "widget-7").value_or(ui::Rect{}); };
    EXPECT_GT(last().minY(), window->bounds().maxY()); // below the window's edge

    // A finger (or the mouse with its button held) drawn up over the widgets, in steps.
    const ui::Point from{480, 700};
    window->sendTouch(ui::TouchPhase::began, from);
    for (int step = 1; step <= 10; ++step)
        window->sendTouch(ui::TouchPhase::moved, {from.x, from.y - 50.0 * step});
    window->sendTouch(ui::TouchPhase::ended, {from.x, from.y - 500});
    time.advance(3);
    foundation::RunLoop::main().runUntilIdle();
    EXPECT_GT(last().minY(), 0);
    EXPECT_LT(last().maxY(), window->bounds().maxY()) << last().minY();
    EXPECT_TRUE(opened.empty()); // a drag opens nothing

    ASSERT_TRUE(window->tapAccessibilityIdentifier("widget-7"));
    foundation::RunLoop::main().runUntilIdle();
    EXPECT_EQ(opened, std::vector<std::string>{"quondel://quick_launch_widget_tutorial/"});
}

// The panel's rows keep their details whole: "accessoryRectangular" beside its kind's name.
TEST(WidgetHostScreenTest, ThePanelCutsNoText) {
    if (!FakePrograms::realProgramsBuilt()) GTEST_SKIP() << "the build has no extension programs";
    varnel_testing::TempHome home;
    FakePrograms programs(true);
    auto list = std::make_shared<WidgetList>(WidgetLocations::listFile());
    list->add("com.halvenworks.quondel.quondel-widget", "accessoryRectangular", std::nullopt);
    ASSERT_TRUE(list->save().isSuccess());
    auto [host, window] = openHostWindow(programs, list, 60);
    ASSERT_TRUE(settled(*host));
    ASSERT_TRUE(window->tapAccessibilityIdentifier("configure-1"));
    foundation::RunLoop::main().runUntilIdle();
    ASSERT_TRUE(settled(*host));
    window->layoutIfNeeded();
    EXPECT_TRUE(shows(*window, "accessoryRectangular"));
    std::vector<std::string> cut;
    collectCutLabels(*window, cut);
    EXPECT_EQ(cut, std::vector<std::string>{});
}

} // namespace
} // namespace widgets
