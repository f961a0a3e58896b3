/*
 * Opens the settings list in its different modes and checks which rows it shows, which one it
 * marks, and what a tap or a move stores and announces. The preferences are the state shared by
 * all steps: a test may store a choice first, the list derives its check mark from it, and a tap
 * writes the new choice back. The fixture sets the mode and loads the rows before it opens the
 * list, and it reads the marks by asking the controller for its cells.
 */
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/preferences/SharedConstants.hpp"
#include "app/preferences/UpdateFrequency.hpp"
#include "app/preferences/UserDefaultsManager.hpp"
#include "app/settings/TableMode.hpp"
#include "app/settings/TableVC.hpp"
#include "app/settings/TableViewCell.hpp"
#include "app/settings/tests/support/SettingsTestSupport.hpp"
#include "platform/declarative/tests/support/Pixels.hpp"
#include "platform/foundation/NotificationCenter.hpp"
#include "platform/testing/Testing.hpp"
#include "platform/ui/IndexPath.hpp"
#include "platform/ui/Renderer.hpp"
#include "platform/ui/Window.hpp"

using settings_testing::SettingsTest;

namespace {

// One list with the effects expected from a single tap on it. `stored` is a function because the
// value has to be read after the tap, not when the cases are built.
struct ListCase {
    TableMode mode;
    std::vector<std::string> rows;
    int tapped;
    // What the tap stored, read back.
    std::function<std::string()> stored;
    std::string expectedStored;
    // How often observers of the theme mode are called by the tap, although the tap chooses no
    // theme.
    int themePokes;
    int notifications;
};

class TableVCTest : public SettingsTest {
  protected:
    // The mode decides which rows are loaded, so it is set first, and both steps come before the
    // list is put on screen.
    std::shared_ptr<TableVC> list(TableMode mode) {
        auto vc = std::make_shared<TableVC>();
        vc->setTableMode(mode);
        vc->loadTableData();
        open(vc);
        return vc;
    }
    // The rows that show the check mark.
    std::vector<int> checked(TableVC& vc) {
        // Asks the controller for every row's cell instead of looking at the visible ones, so rows
        // scrolled out of view count too. A row is checked when its cell has a selection image.
        std::vector<int> rows;
        auto table = vc.tableView();
        for (int r = 0; r < static_cast<int>(vc.tableDataArray().size()); ++r) {
            auto cell = std::dynamic_pointer_cast<TableViewCell>(vc.cellForRow(*table, {0, r}));
            if (cell && cell->selectionImageView()->image()) rows.push_back(r);
        }
        return rows;
    }
};

} // namespace

TEST_F(TableVCTest, EachListShowsItsRowsMarksTheStoredChoiceAndWritesATap) {
    // Each case taps a row other than the one stored beforehand, so a tap that wrote nothing would
    // be noticed. The three differ in whom they tell: the frequency calls theme observers and
    // posts a notification, the font only calls the observers, and the pencil option does neither.
    const std::vector<ListCase> cases{
        {TableMode::updateFreq,
         {"Every 1 Hour", "Every 2 Hours", "Every Day", "Manually"},
         3,
         [] { return rawValue(UserDefaultsManager::updateFrequencySelected()); },
         "manually",
         1,
         1},
        {TableMode::fontMode,
         {"Thin", "Regular", "Medium", "Bold"},
         0,
         [] { return std::to_string(UserDefaultsManager::shared().fontModeSelected()); },
         "0",
         1,
         0},
        {TableMode::applePencilOption,
         {"Swap Currencies", "All Clear", "Backspace", "Off"},
         2,
         [] {
             return std::to_string(rawValue(UserDefaultsManager::applePencilDoubleTapActionSelected())) +
                    (UserDefaultsManager::isApplePencilCustomised() ? " customised" : "");
         },
         "2 customised",
         0,
         0},
    };
    UserDefaultsManager::setUpdateFrequencySelected(UpdateFrequency::everyDay);
    settings->setFontModeSelected(1);
    UserDefaultsManager::setApplePencilDoubleTapActionSelected(APDoubleTap::off);
    // The rows of the choices just stored, in the order of the cases: Every Day is row 2, Regular
    // is row 1 and Off is row 3.
    const std::vector<int> before{2, 1, 3};
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(static_cast<int>(c.mode));
        auto vc = list(c.mode);
        EXPECT_EQ(vc->tableDataArray(), c.rows);
        EXPECT_EQ(checked(*vc), std::vector<int>{before[i]});

        int pokes = 0, posts = 0;
        // Registered after the list is open, so only the tap is counted. Both handles are held
        // until the end of the pass, and the counters they refer to are declared before them.
        auto token = settings->observe(UserDefaultsManager::Property::themeModeSelected, [&] { ++pokes; });
        auto observer = foundation::NotificationCenter::defaultCenter().addObserver(
            "updateDownloadFreqNotification", nullptr, [&](const foundation::Notification&) { ++posts; });
        feedback->kinds.clear();
        vc->didSelectRow(*vc->tableView(), {0, c.tapped});
        EXPECT_EQ(c.stored(), c.expectedStored);
        EXPECT_EQ(pokes, c.themePokes);
        EXPECT_EQ(posts, c.notifications);
        // One element whose value is 0, not an empty list: the tap gives feedback exactly once.
        EXPECT_EQ(feedback->kinds, std::vector<int>{0});
        EXPECT_EQ(checked(*vc), std::vector<int>{c.tapped});
        // Each pass opens a list of its own, so this one is taken away before the next.
        vc->dismiss(false);
        settle();
    }
}

TEST_F(TableVCTest, APickedRowKeepsTheListsClearBackground) {
    for (int theme : {0, 1}) {
        settings->setThemeModeSelected(theme);
        auto vc = list(TableMode::fontMode);
        auto table = vc->tableView();
        // Converting to a null view gives window coordinates, which is what the window's tap
        // expects.
        const auto centre = [](const ui::View& v) {
            return v.convertPointTo({v.bounds().midX(), v.bounds().midY()}, nullptr);
        };
        ASSERT_TRUE(table->cellForRow({0, 2}));
        window->tap(centre(*table->cellForRow({0, 2})));
        settle();
        // The cells are fetched after the tap because the list may have replaced the earlier ones
        // while updating its mark.
        auto picked = table->cellForRow({0, 2}), other = table->cellForRow({0, 0});
        ASSERT_TRUE(picked && other);
        EXPECT_EQ(UserDefaultsManager::shared().fontModeSelected(), 2);
        // Left of the text, where only the row's background shows: as on a row not picked.
        const auto shown = ui::Renderer::render(*window, 1);
        // Four points in from the row's left edge. The window is rendered at scale 1, so a window
        // point can be used directly as a pixel position.
        const auto spot = [&](const ui::View& row) {
            const ui::Point p = row.convertPointTo({4, row.bounds().midY()}, nullptr);
            return declarative_testing::pixel(shown, p.x, p.y);
        };
        EXPECT_TRUE(declarative_testing::near(spot(*picked), spot(*other))) << theme;
        vc->dismiss(false);
        settle();
    }
}

TEST_F(TableVCTest, AFrequencyWithoutARowMarksNoneAndAnyTapReplacesIt) {
    UserDefaultsManager::setUpdateFrequencySelected(UpdateFrequency::fiveMinutes);
    auto vc = list(TableMode::updateFreq);
    // Five minutes is a valid stored value that none of the four rows stands for, so no mark is
    // shown instead of a nearest match.
    EXPECT_TRUE(checked(*vc).empty());
    vc->didSelectRow(*vc->tableView(), {0, 0});
    EXPECT_EQ(UserDefaultsManager::updateFrequencySelected(), UpdateFrequency::oneHour);
    EXPECT_EQ(checked(*vc), std::vector<int>{0});
}

TEST_F(TableVCTest, MovingADenominationStoresTheNewOrderAndATapWritesNothing) {
    // Starts capturing before the list is made, so the single line expected below covers opening
    // the list as well as the move.
    varnel_testing::ConsoleCapture console;
    auto vc = list(TableMode::denomination);
    EXPECT_TRUE(vc->tableView()->isEditing());
    EXPECT_EQ(vc->tableDataArray(), UserDefaultsManager::defaultDenominations());
    EXPECT_TRUE(vc->canMoveRow(*vc->tableView(), {0, 0}));
    // There are nine denominations, so the last row is 8, the same number the console line begins
    // with.
    const auto last = static_cast<int>(vc->tableDataArray().size()) - 1;
    ASSERT_EQ(vc->tableDataArray()[static_cast<std::size_t>(last)], "500");
    // Takes "500" from row 8 and puts it at row 0; the other eight keep their order and move down
    // by one.
    vc->moveRow(*vc->tableView(), {0, last}, {0, 0});
    const std::vector<std::string> expected{"500", "1", "2", "5", "10", "20", "50", "100", "200"};
    // Checks the stored array itself as well as the accessor below, so a change held only in
    // memory would not pass.
    EXPECT_EQ(UserDefaultsManager::shared().appGroupDefaults().stringArrayForKey("denominationArray"),
              expected);
    EXPECT_EQ(UserDefaultsManager::denominationArray(), expected);
    ASSERT_EQ(console.lines().size(), 1u);
    // Searching backwards from position 0 can match only at the start, so a result of 0 means that
    // the line begins with this text.
    EXPECT_EQ(console.lines()[0].rfind("8 -> 0 (500, 1, 2", 0), 0u) << console.lines()[0];
    // Row 1 is a valid row, yet in this mode a tap neither changes the order nor marks anything.
    vc->didSelectRow(*vc->tableView(), {0, 1});
    EXPECT_EQ(UserDefaultsManager::denominationArray(), expected);
    EXPECT_TRUE(checked(*vc).empty());
    // Other lists cannot move rows.
    auto fonts = list(TableMode::fontMode);
    EXPECT_FALSE(fonts->canMoveRow(*fonts->tableView(), {0, 0}));
}
