/*
 * A list screen of movable rows is opened in a phone-sized window, in its window mode or its
 * bookmark mode, and driven through openItem() and handleLongGesture(). The rows come from an
 * order kept in the settings; opening one pushes a screen or dismisses the list and calls a
 * delegate, and dropping one writes the new order back. Presentations, pushes and dismissals
 * finish only when the virtual clock and the run loop move, so the tests call settle() between an
 * action and its result.
 */
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/charts/GraphVC.hpp"
#include "app/interface-kit/HKModalPresentation.hpp"
#include "app/pickers/CurrencyVC.hpp"
#include "app/preferences/UserDefaultsManager.hpp"
#include "app/shell/MCCell.hpp"
#include "app/shell/MoreContentCallbacks.hpp"
#include "app/shell/MoreContentItem.hpp"
#include "app/shell/MoreContentVC.hpp"
#include "platform/device/DeviceProfile.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/testing/Testing.hpp"
#include "platform/ui/Application.hpp"
#include "platform/ui/NavigationController.hpp"
#include "platform/ui/Window.hpp"

namespace {

using Strings = std::vector<std::string>;

class MoreContentTest : public ::testing::Test {
  protected:
    // A destructor's body runs before the members are destroyed, so the shared application is
    // reset while the window and the settings still exist.
    ~MoreContentTest() override { ui::Application::shared().reset(); }

    // Each call replaces the window, the presenter and the navigation controller, so these members
    // belong to the screen opened last. An earlier screen is kept only by the pointer its caller
    // holds.
    std::shared_ptr<MoreContentVC> open(std::optional<currentMode> mode,
                                        std::shared_ptr<MoreContentVCDelegate> delegate = nullptr) {
        device::setCurrent(*device::profileNamed("iPhone SE (1st generation)"));
        window = std::make_shared<ui::Window>(ui::Rect{0, 0, 320, 568});
        presenter = std::make_shared<ui::ViewController>();
        window->setRootViewController(presenter);
        window->makeKeyAndVisible();
        auto screen = MoreContentVC::make(mode, std::move(delegate));
        nav = HKModalPresentation::open(screen, *presenter, presenter->view());
        settle();
        return screen;
    }
    // The order matters: time moves first so that delayed work falls due, the run loop then
    // carries it out, and the layout comes last to take in what that work changed.
    void settle() {
        time.advance(1);
        foundation::RunLoop::main().runUntilIdle();
        window->layoutIfNeeded();
    }
    // The result is null when there is no cell at the index or it is of another class. The tests
    // use it unchecked, so they ask only for rows that exist.
    static std::shared_ptr<MCCell> row(MoreContentVC& screen, int i) {
        return std::dynamic_pointer_cast<MCCell>(screen.collectionView()->cellForItem({0, i}));
    }
    static Strings titles(MoreContentVC& screen) {
        Strings out;
        for (int i = 0; i < screen.collectionView()->numberOfItems(0); ++i)
            out.push_back(row(screen, i)->titleLabel()->text());
        return out;
    }
    // The point is in the coordinates of the collection view's item frames, the same ones the
    // gesture handler is given in these tests.
    static ui::Point centreOf(MoreContentVC& screen, int i) {
        const auto f = screen.collectionView()->frameForItem({0, i});
        return {f.origin.x + f.size.width / 2, f.origin.y + f.size.height / 2};
    }

    varnel_testing::TempHome home;
    varnel_testing::VirtualTime time;
    // Members are built in the order written: the temporary home and the clock are in place before
    // the settings are made, and the override below needs the settings to exist.
    std::shared_ptr<UserDefaultsManager> settings = UserDefaultsManager::makeFresh();
    foundation::Shared<UserDefaultsManager>::Override scopedSettings{settings};
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::ViewController> presenter;
    std::shared_ptr<ui::NavigationController> nav;
};

TEST_F(MoreContentTest, DefaultOrdersAndTitlesOfBothModes) {
    auto windows = open(currentMode::openWindow);
    EXPECT_EQ(windows->tableArray(),
              (Strings{"bookmarks_list", "his_chart", "exchange_board", "denominations", "fav_currency"}));
    EXPECT_EQ(titles(*windows),
              (Strings{"Bookmarks", "History Chart", "Exchange", "Cash Denominations", "Currencies"}));
    EXPECT_EQ(windows->topbarTitleLabel()->text(), "View");
    EXPECT_FALSE(row(*windows, 0)->arrowImageView()->isHidden());
    const auto width = windows->view()->bounds().size.width;
    // The row is one point narrower than the width less 30, rounded up: a view 320 wide gives 289.
    EXPECT_EQ(windows->collectionView()->frameForItem({0, 0}).size,
              (ui::Size{std::ceil(width - 30) - 1, 80}));

    auto bookmarks = open(currentMode::bookmark);
    EXPECT_EQ(titles(*bookmarks),
              (Strings{"Bookmark Current Conversion With Title", "Bookmark Current Conversion"}));
    // Bookmark rows act at once and lead to no further screen, so their arrow is hidden.
    EXPECT_TRUE(row(*bookmarks, 0)->arrowImageView()->isHidden());
    EXPECT_EQ(bookmarks->topbarTitleLabel()->text(), "Bookmarks");
}

// A stored empty order is respected and not replaced by the default one, and a screen without a
// mode has no rows at all.
TEST_F(MoreContentTest, StoredOrdersUnknownIdsAndEmptyLists) {
    settings->setStoredWindowOrder({});
    EXPECT_EQ(open(currentMode::openWindow)->collectionView()->numberOfItems(0), 0);
    EXPECT_EQ(open(std::nullopt)->collectionView()->numberOfItems(0), 0);

    settings->setStoredBookmarkFunctionOrder({"bookmarks_list", "his_chart"});
    auto screen = open(currentMode::bookmark);
    EXPECT_EQ(row(*screen, 0)->titleLabel()->text(), "View Saved Bookmarks");
    EXPECT_EQ(row(*screen, 1)->titleLabel()->text(), ""); // a window id in the bookmark mode is inert
    screen->openItem(1);
    settle();
    // One controller on the stack is the list itself, so the inert row pushed nothing.
    EXPECT_EQ(nav->viewControllers().size(), 1u);
    screen->openItem(0);
    settle();
    EXPECT_EQ(nav->viewControllers().size(), 2u);
}

// The font mode picks the ending of the icon's name: 0 gives "_light", 1 gives none, 2 "_medium"
// and 3 "_bold".
TEST(MoreContentItemTest, IconNamesFollowTheFontMode) {
    const auto chart = *MoreContentItem::find(currentMode::openWindow, "his_chart");
    const char* expected[] = {"k_graph_light", "k_graph", "k_graph_medium", "k_graph_bold"};
    for (int mode = 0; mode < 4; ++mode)
        EXPECT_EQ(chart.iconName(mode), expected[mode]);
    // Ids are looked up within one mode, so an id that is valid in one gives nothing in the other.
    EXPECT_FALSE(MoreContentItem::find(currentMode::openWindow, "add_bookmark"));
    EXPECT_FALSE(MoreContentItem::find(currentMode::bookmark, "his_chart"));
}

TEST_F(MoreContentTest, RowsShowTheirIconAndWindowItemsPushTheirScreens) {
    settings->setFontModeSelected(3);
    auto screen = open(currentMode::openWindow);
    EXPECT_TRUE(row(*screen, 1)->titleImageView()->image());
    screen->openItem(1);
    settle();
    auto graph = std::dynamic_pointer_cast<GraphVC>(nav->viewControllers().back());
    ASSERT_TRUE(graph);
    EXPECT_EQ(graph->inputCurrencyObject()->code, UserDefaultsManager::inputCurrencyCode());
    EXPECT_EQ(graph->outputCurrencyObject()->code, UserDefaultsManager::outputCurrencyCode());
    // The chart is taken off without animation, so the next item is opened from the list again and
    // back() is then the picker.
    nav->popViewController(false);
    screen->openItem(4);
    settle();
    auto picker = std::dynamic_pointer_cast<CurrencyVC>(nav->viewControllers().back());
    ASSERT_TRUE(picker);
    // Opened from here, the picker is for looking through the currencies and not for choosing one,
    // hence no selection mode.
    EXPECT_EQ(picker->selectionMode(), SelectionMode::none);
}

// The observer counts assignments of the keypad order, so it also notices one that writes an equal
// value.
TEST_F(MoreContentTest, ReorderingWritesTheOrderAndResetsTheKeypadOrder) {
    int keypadSets = 0;
    auto token =
        settings->observe(UserDefaultsManager::Property::storedBasicKeypadOrder, [&] { ++keypadSets; });
    auto screen = open(currentMode::openWindow);

    // Starting a press on a row records its index path and gives the top bar a background; both
    // are undone once the row is dropped.
    screen->handleLongGesture(ui::GestureState::began, centreOf(*screen, 0));
    EXPECT_EQ(screen->currentDragIndexpath(), (ui::IndexPath{0, 0}));
    EXPECT_TRUE(screen->topbarContainerView()->backgroundColor());
    screen->handleLongGesture(ui::GestureState::changed, centreOf(*screen, 2));
    // The lifted row follows the finger before it is dropped.
    EXPECT_EQ(screen->collectionView()->cellForItem({0, 0})->frame().center(), centreOf(*screen, 2));
    screen->handleLongGesture(ui::GestureState::ended, centreOf(*screen, 2));
    settle();
    // The row is taken out and put in at index 2, not swapped: "his_chart" and "exchange_board"
    // each move up by one, and the rows after index 2 keep their places.
    const Strings moved{"his_chart", "exchange_board", "bookmarks_list", "denominations", "fav_currency"};
    EXPECT_EQ(screen->tableArray(), moved);
    EXPECT_EQ(settings->storedWindowOrder(), moved);
    // The move on the way did not write anything; the single assignment belongs to the drop.
    EXPECT_EQ(keypadSets, 1);
    EXPECT_FALSE(screen->currentDragIndexpath());
    EXPECT_FALSE(screen->topbarContainerView()->backgroundColor());
    EXPECT_EQ(titles(*screen)[2], "Bookmarks");

    // The same row: nothing moves, but the order is written and the keypad order set again.
    screen->moveItem(*screen->collectionView(), {0, 1}, {0, 1});
    EXPECT_EQ(settings->storedWindowOrder(), moved);
    EXPECT_EQ(keypadSets, 2);

    // A press between rows, or one that is cancelled, changes nothing.
    const auto first = screen->collectionView()->frameForItem({0, 0});
    // Five points below the first row's lower edge lies in the gap before the next row, so no item
    // is hit and no drag starts.
    screen->handleLongGesture(ui::GestureState::began,
                              {first.origin.x + 20, first.origin.y + first.size.height + 5});
    EXPECT_FALSE(screen->currentDragIndexpath());
    screen->handleLongGesture(ui::GestureState::began, centreOf(*screen, 0));
    // The press ends over row 3, but a cancelled gesture drops nothing there: neither the stored
    // order nor the count changes.
    screen->handleLongGesture(ui::GestureState::cancelled, centreOf(*screen, 3));
    EXPECT_EQ(settings->storedWindowOrder(), moved);
    EXPECT_EQ(keypadSets, 2);
}

TEST_F(MoreContentTest, BookmarkItemsDismissBeforeMessagingTheDelegate) {
    std::vector<std::string> calls;
    std::shared_ptr<ui::ViewController> presentedAtCall;
    // Only the plain bookmark action is given; the null second callback stands for a delegate that
    // leaves the other one unanswered.
    auto delegate = std::make_shared<MoreContentCallbacks>(
        [&] {
            calls.push_back("kbBookmark");
            // What the presenter shows is noted inside the callback, as by the time of the checks
            // below the list is gone in either case.
            presentedAtCall = presenter->presentedViewController();
        },
        nullptr);
    auto screen = open(currentMode::bookmark, delegate);
    screen->openItem(0); // "with title": the delegate does not answer it
    settle();
    // The list closes even though nobody answers the action.
    EXPECT_EQ(presenter->presentedViewController(), nullptr);
    EXPECT_TRUE(calls.empty());

    // The first list has been dismissed, so the second action needs a newly opened one.
    screen = open(currentMode::bookmark, delegate);
    screen->openItem(1);
    EXPECT_TRUE(calls.empty()); // not before the dismissal has completed
    settle();
    EXPECT_EQ(calls, Strings{"kbBookmark"});
    // This would also be null if the callback had never run, so it counts only together with the
    // check of the calls above.
    EXPECT_EQ(presentedAtCall, nullptr);
}

} // namespace
