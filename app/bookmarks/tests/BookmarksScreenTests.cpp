// The list screen on a real store and a real table: rows and their cells, swipes, multi-select,
// menus and reloads on store changes.
#include <gtest/gtest.h>

#include "app/bookmarks/tests/support/BookmarksScreenTest.hpp"
#include <fstream>

#include "app/bookmarks/KTAuthErrors.hpp"
#include "platform/auth/FprintdAuthBackend.hpp"
#include "platform/auth/PamAuthBackend.hpp"

using namespace bookmarks_testing;

// open(true) brings the totals row, so the day is section 1 here. A plain open() leaves it out and
// the days start at section 0, as in most tests below.
TEST_F(BookmarksScreen, RowsShowTotalsRecordsAndLockedCards) {
    // Set before open, so that the first load already treats the private record as hidden.
    UserDefaultsManager::shared().setBool(true, SettingsKey::isHidePrivateEnabled);
    add("Lunch", 3600, "USD", 100);
    add("", 7200, "GBP", 50, true);
    open(true);
    ASSERT_EQ(table->numberOfSections(), 2);
    EXPECT_EQ(table->numberOfRows(1), 2);

    auto total = cell<BookmarkTotalCell>({0, 0});
    ASSERT_TRUE(total);
    EXPECT_EQ(total->outputCurrencyCodeLabel()->text(), "EUR");
    // 100 USD at 0.9 makes 90. Had the private 50 GBP been counted, the sum would be higher.
    EXPECT_DOUBLE_EQ(*total->outputLabel()->resultAsDouble(), 90) << "the hidden private record is left out";

    EXPECT_TRUE(cell<BookmarkPrivateCell>({1, 0})) << "newest first, locked while hidden";
    auto saved = cell<BookmarkDefaultCell>({1, 1});
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->titleLabel()->text(), "Lunch");
    EXPECT_EQ(saved->inputCurrencyCodeLabel()->text(), "USD");
    EXPECT_EQ(saved->inputLabel()->text(), "100");
    EXPECT_DOUBLE_EQ(*saved->outputLabel()->resultAsDouble(), 90);
    EXPECT_TRUE(saved->privateLockBtn()->isHidden());
    EXPECT_TRUE(saved->isSelectionIndicatorHidden());
    EXPECT_TRUE(vc->emptyLabel()->isHidden());
}

TEST_F(BookmarksScreen, HidingTheOnlyPrivateRecordsLeavesTheTotalsRowEmpty) {
    UserDefaultsManager::shared().setBool(false, SettingsKey::isHidePrivateEnabled);
    add("Rent", 3600, "USD", 100, true);
    open(true);
    auto total = cell<BookmarkTotalCell>({0, 0});
    ASSERT_TRUE(total);
    EXPECT_DOUBLE_EQ(*total->outputLabel()->resultAsDouble(), 90) << "shown while the owner unlocked it";

    // The lock on the private card hides it again, after the check.
    tapLock({1, 0});
    // The order matters: the check has to answer, the main loop has to carry the answer into the
    // list, and the layout pass has to settle the table before its cells are read.
    checks->waitUntilIdle();
    drain();
    window->layoutIfNeeded();
    ASSERT_TRUE(UserDefaultsManager::isHidePrivateEnabled());
    EXPECT_TRUE(cell<BookmarkPrivateCell>({1, 0}));
    // The cell is looked up again because the reload may have put another one in its place.
    total = cell<BookmarkTotalCell>({0, 0});
    ASSERT_TRUE(total);
    // With its only record hidden the total has no value at all, which differs from a total of
    // zero.
    EXPECT_FALSE(total->outputLabel()->resultAsDouble());
    EXPECT_EQ(total->outputLabel()->text(), "");
    EXPECT_EQ(total->outputCurrencyCodeLabel()->text(), "");
    // The flag must be cleared along with the texts, or the row would still tell the currency of
    // the hidden record.
    EXPECT_FALSE(total->outputFlagImage()->image());
}

namespace {

// The machine's own checks, made to fail or pass: no fingerprint service, and the passcode's PAM
// service "varnel" read from a folder of the test's.
struct MachineChecks {
    // Declared before `backend` so that the folder outlives it: members are destroyed in reverse
    // order, and the backend is given this path.
    varnel_testing::TempDir pam;
    std::shared_ptr<auth::AuthBackend> backend;
    // `varnelService` is the whole text of the PAM service file, so each test decides through it
    // whether the passcode check can pass.
    explicit MachineChecks(const std::string& varnelService) {
        std::ofstream(pam.path() / "varnel") << varnelService;
        // The bus address points at a socket that is never created in the fresh folder. The
        // fingerprint side cannot connect, which leaves the outcome to the PAM backend behind it.
        backend = std::make_shared<auth::FprintdAuthBackend>(
            auth::FprintdClient({"unix:path=" + (pam.path() / "no-bus").string(), "", 1000, 1, 3}),
            std::make_shared<auth::PamAuthBackend>(
                auth::PamAuthBackend::Options{"varnel", "nobody", pam.path(), {}}));
    }
};

} // namespace

TEST_F(BookmarksScreen, ALockIsOfferedOnlyWhereACheckCanOpenItAndOneInPlaceCanAlwaysGo) {
    // The auth line requires a module that does not exist, and a failing "required" line fails the
    // whole PAM stack, so no passcode can succeed.
    MachineChecks broken("auth required pam_varnel_no_such_module.so\naccount required pam_permit.so\n");
    foundation::Shared<auth::AuthBackend>::Override machine{broken.backend};
    UserDefaultsManager::shared().setBool(false, SettingsKey::isHidePrivateEnabled);
    add("Plain", 3600, "USD", 10);
    // The later record comes first: the private one is row 0 and the plain one row 1.
    auto mine = add("Mine", 7200, "USD", 20, true);
    open();

    longPress({0, 1});
    auto titles = rowActionTitles();
    // Finding a known entry first proves that the menu came up. Without it, the missing "Add Lock"
    // would also pass on an empty list of titles.
    EXPECT_NE(std::find(titles.begin(), titles.end(), "Use Conversion"), titles.end());
    EXPECT_EQ(std::find(titles.begin(), titles.end(), "Add Lock"), titles.end())
        << "no check can open it here";
    ASSERT_TRUE(tapRowAction("Cancel"));

    // Hiding the private card needs the check, which cannot run here: the alert says why.
    tapLock({0, 0});
    // The real backend replaces the scripted one here, so there is no waitUntilIdle to call. The
    // loop runs until the alert is on screen or the limit is reached.
    ASSERT_TRUE(foundation::RunLoop::main().runUntil(
        [&] { return std::dynamic_pointer_cast<ui::AlertController>(sheet()) != nullptr; }, 20));
    auto alert = std::dynamic_pointer_cast<ui::AlertController>(sheet());
    EXPECT_EQ(alert->message(), alertMessage(KTAuthErrors::other));
    EXPECT_NE(alert->message()->find("cannot be checked on this computer"), std::string::npos);
    EXPECT_FALSE(UserDefaultsManager::isHidePrivateEnabled());
    // The alert has to go before the long press below can bring up a menu of its own.
    alert->dismiss(false);
    drain();

    // The lock in place can still go.
    longPress({0, 0});
    // No check can pass on this setup, so taking a lock off a single record must not depend on
    // one. Otherwise a record locked elsewhere could never be opened here.
    ASSERT_TRUE(tapRowAction("Remove Lock"));
    EXPECT_FALSE(store->fetchItems({mine.uuid}).front().isPrivate);
}

TEST_F(BookmarksScreen, WhereTheCheckCanSucceedALockIsOfferedAndAdded) {
    // pam_permit accepts without asking for anything, so both the auth and the account step pass.
    MachineChecks working("auth required pam_permit.so\naccount required pam_permit.so\n");
    foundation::Shared<auth::AuthBackend>::Override machine{working.backend};
    auto plain = add("Plain", 3600, "USD", 10);
    open();
    longPress({0, 0});
    ASSERT_TRUE(tapRowAction("Add Lock"));
    EXPECT_TRUE(store->fetchItems({plain.uuid}).front().isPrivate);
}

TEST_F(BookmarksScreen, WhileTheReaderWaitsTheScreenSaysToTouchIt) {
    UserDefaultsManager::shared().setBool(false, SettingsKey::isHidePrivateEnabled);
    add("Mine", 3600, "USD", 20, true);
    open();
    // Scripted before the tap, so that the check halts at the reader instead of answering straight
    // away.
    checks->scriptFingerWait();
    tapLock({0, 0});
    // The wait ends while the check is still open, since the touch comes only further down. The
    // drain then lets the notice appear.
    checks->waitUntilIdle();
    drain();
    auto notice = std::dynamic_pointer_cast<ui::AlertController>(window->topViewController());
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->title(), "Touch the fingerprint reader");
    // The message repeats the reason of the check: the records are visible now, so the action is
    // "Hide".
    EXPECT_EQ(notice->message(), "Hide");
    EXPECT_FALSE(UserDefaultsManager::isHidePrivateEnabled());

    checks->touchReader();
    checks->waitUntilIdle();
    // Time is moved on so that the notice has finished closing before the top controller is looked
    // at.
    time.advance(1);
    drain();
    EXPECT_FALSE(std::dynamic_pointer_cast<ui::AlertController>(window->topViewController()));
    EXPECT_TRUE(UserDefaultsManager::isHidePrivateEnabled());
    EXPECT_TRUE(cell<BookmarkPrivateCell>({0, 0}));
}

TEST_F(BookmarksScreen, EmptyStoreShowsTheEmptyLabelAndHidesTheMoreButton) {
    open();
    // Without the totals row an empty store has no section at all, so the label has the screen to
    // itself.
    EXPECT_EQ(table->numberOfSections(), 0);
    EXPECT_FALSE(vc->emptyLabel()->isHidden());
    EXPECT_EQ(vc->emptyLabel()->text(), "List is empty.");
    EXPECT_TRUE(vc->topbarOtherBtn()->isHidden());

    // A store change while the screen is up reloads it.
    add("Later", 3600, "USD", 1);
    // Nothing calls a reload by hand: draining the main loop is enough for the change in the store
    // to reach the table.
    drain();
    EXPECT_EQ(table->numberOfSections(), 1);
    EXPECT_TRUE(vc->emptyLabel()->isHidden());
    EXPECT_FALSE(vc->topbarOtherBtn()->isHidden());
}

TEST_F(BookmarksScreen, SwipesOnTheTableDeleteRowsAndDays) {
    add("yesterday", -3600, "USD", 1);
    add("", 3600, "USD", 2);
    add("newest", 7200, "GBP", 3);
    // Two sections result. Section 0 has "newest" at row 0 and the untitled record at row 1,
    // section 1 has "yesterday" alone.
    open();
    ASSERT_EQ(table->numberOfSections(), 2);

    // The second argument picks the side: false swipes open the leading actions, true the trailing
    // ones.
    auto leading = table->swipeRow({0, 1}, false);
    ASSERT_TRUE(leading);
    EXPECT_EQ(leading->actions.at(0)->title, "Add Label");
    auto trailing = table->swipeRow({0, 0}, true);
    ASSERT_TRUE(trailing);
    ASSERT_EQ(trailing->actions.size(), 2u);
    EXPECT_EQ(trailing->actions[0]->title, "Delete");
    EXPECT_EQ(trailing->actions[1]->title, "More");
    // "Delete" is the first action, so a full swipe that performed it would remove a record with
    // one long drag.
    EXPECT_FALSE(trailing->performsFirstActionWithFullSwipe);
    ASSERT_EQ(table->swipeActionRects().size(), 2u);
    EXPECT_LT(table->cellForRow({0, 0})->frame().minX(), 0) << "the row slides aside for its actions";

    // "Delete" through a tap on its drawn button.
    ui::Touch touch;
    touch.view = table;
    auto r = table->swipeActionRects()[0];
    // The touch lands in the middle of the first button, in window coordinates, so the table has
    // to find the button by position. The second deletion below calls performSwipeAction and skips
    // that step.
    touch.windowLocation = table->convertPointTo({r.midX(), r.midY()}, nullptr);
    table->touchesEnded({touch});
    drain();
    EXPECT_EQ(titles(store->fetchAllItems()), (std::vector<std::string>{"yesterday", ""}));
    // The day still has its untitled record, so only a row goes and the section stays.
    EXPECT_EQ(table->numberOfSections(), 2);
    EXPECT_EQ(table->numberOfRows(0), 1);
    // One feedback in all: opening the two swipes added none.
    EXPECT_EQ(feedback->kinds, std::vector<int>{5});

    // The only record of a day takes its section with it.
    ASSERT_TRUE(table->swipeRow({1, 0}, true));
    // Index 0 is "Delete", in the same order as the trailing actions above. Removing the last row
    // must also remove its section, so the table's count and the model's stay equal.
    table->performSwipeAction(0);
    drain();
    EXPECT_EQ(titles(store->fetchAllItems()), std::vector<std::string>{""});
    EXPECT_EQ(table->numberOfSections(), 1);
}

TEST_F(BookmarksScreen, MultiSelectThroughTheCircleAndTheRow) {
    UserDefaultsManager::shared().setBool(true, SettingsKey::isHidePrivateEnabled);
    add("a", 3600, "USD", 1);
    add("b", 7200, "USD", 2);
    add("hidden", 8000, "USD", 3, true);
    // Newest first, the hidden record is row 0, "b" row 1 and "a" row 2.
    open();
    vc->setSelectionMode(true);
    EXPECT_FALSE(table->swipeRow({0, 1}, true)) << "no swipes while selecting";

    auto first = cell<BookmarkDefaultCell>({0, 1});
    ASSERT_TRUE(first);
    EXPECT_FALSE(first->isSelectionIndicatorHidden());
    first->selectTapped();
    EXPECT_TRUE(first->isSelected());
    EXPECT_TRUE(first->selectionIndicatorBtn()->isSelected());
    cell<BookmarkDefaultCell>({0, 2})->selectTapped();
    // The selection is held twice, as uuids in the controller and as index paths in the table.
    // Both have to change together, whether the tap lands on the circle or on the row.
    EXPECT_EQ(vc->selectedUUIDs().size(), 2u);
    EXPECT_EQ(table->indexPathsForSelectedRows().size(), 2u);
    EXPECT_EQ(vc->topbarTitleLabel()->text(), "2 Items Selected");

    // A tap on a selected row deselects it, as the circle does.
    ui::Touch touch;
    touch.view = table;
    auto r = table->rectForRow({0, 2});
    touch.windowLocation = table->convertPointTo({r.midX(), r.midY()}, nullptr);
    table->touchesEnded({touch});
    EXPECT_EQ(vc->selectedUUIDs().size(), 1u);
    EXPECT_EQ(vc->topbarTitleLabel()->text(), "1 Item Selected");

    // The locked row cannot be selected.
    table->selectRow(ui::IndexPath{0, 0}, false, ui::TableView::ScrollPosition::none);
    // The table itself accepts the selection of a locked row. It is didSelectRow that takes it
    // back, so that the row is neither highlighted nor counted.
    vc->didSelectRow(*table, {0, 0});
    EXPECT_EQ(vc->selectedUUIDs().size(), 1u);
    EXPECT_FALSE(table->isRowSelected({0, 0}));

    // Leaving the mode empties both copies of the selection and restores the plain title.
    vc->setSelectionMode(false);
    EXPECT_TRUE(vc->selectedUUIDs().empty());
    EXPECT_TRUE(table->indexPathsForSelectedRows().empty());
    EXPECT_EQ(vc->topbarTitleLabel()->text(), "Bookmarks");
}

TEST_F(BookmarksScreen, RowActionsOnTheTotalsRowFlipTheGrouping) {
    add("Lunch", 3600, "USD", 10);
    open(true);
    // Stored explicitly so that the flip starts from a known value; the setting is read when the
    // action runs, not when the screen opens.
    UserDefaultsManager::shared().setBool(false, SettingsKey::isTotalsByInput);
    // On the totals row the action changes the stored grouping within the call, and a second call
    // changes it back.
    vc->showRowActions({0, 0});
    EXPECT_TRUE(UserDefaultsManager::isTotalsByInput());
    EXPECT_EQ(feedback->kinds, std::vector<int>{14});
    vc->showRowActions({0, 0});
    EXPECT_FALSE(UserDefaultsManager::isTotalsByInput());
}

TEST_F(BookmarksScreen, ASharedSelectionEndsMultiSelectACancelledShareKeepsIt) {
    add("first", 3600, "USD", 1);
    add("second", 7200, "USD", 2);
    open();
    vc->setSelectionMode(true);
    cell<BookmarkDefaultCell>({0, 1})->selectTapped();
    // Goes through the more menu each time, because a sheet that has completed cannot be used for
    // the second round.
    auto share = [&] {
        return std::dynamic_pointer_cast<ui::ActivityViewController>(pickFromMoreMenu("Share Selected"));
    };
    auto activity = share();
    ASSERT_TRUE(activity);
    // Row 1 is the older record, "first", so its title must be in the text and that of row 0 must
    // not.
    const std::string text = *activity->activityItems().at(0).text;
    EXPECT_NE(text.find("first"), std::string::npos);
    EXPECT_EQ(text.find("second"), std::string::npos) << "only the selection";
    // Completing without an activity stands for a cancelled share. Naming an activity, as below,
    // counts as done and ends the mode.
    activity->complete(std::nullopt);
    time.advance(1);
    drain();
    EXPECT_TRUE(vc->selectionMode()) << "cancelled: the selection stays";
    EXPECT_EQ(vc->selectedUUIDs().size(), 1u);

    activity = share();
    ASSERT_TRUE(activity);
    activity->complete(ui::ActivityViewController::activityCopyToPasteboard);
    time.advance(1);
    drain();
    EXPECT_FALSE(vc->selectionMode());
    EXPECT_TRUE(vc->selectedUUIDs().empty());
}

TEST_F(BookmarksScreen, ThePopoversOfTheListGoAtOnceWhenTappedAway) {
    add("Lunch", 3600, "USD", 10);
    // A tablet-sized window is needed, as the menu is expected to be a popover here. The screen is
    // therefore prepared and presented by hand instead of through open().
    prepare(false, "iPad Pro (12.9-inch)", ui::Rect{0, 0, 1024, 1366});
    HKModalPresentation::open(vc, *presenter, presenter->view());
    time.advance(1);
    drain();
    window->layoutIfNeeded();
    vc->showShareActionSheet();
    time.advance(1);
    drain();
    auto menu = sheet();
    ASSERT_TRUE(menu);
    auto popover = menu->presentationController();
    ASSERT_EQ(popover->adaptivePresentationStyle(), ui::ModalPresentationStyle::popover);
    // The list itself is the popover's delegate, so changes to its delegate methods affect how
    // these popovers are dismissed.
    EXPECT_EQ(popover->delegate().get(), static_cast<ui::AdaptivePresentationControllerDelegate*>(vc.get()));
    auto container = popover->containerView();
    ASSERT_TRUE(container);
    ASSERT_TRUE(popover->attemptInteractiveDismissal());
    // Read before the clock moves: a fade would still show the container at this point.
    EXPECT_EQ(container->alpha(), 0) << "no fade";
    time.advance(1);
    drain();
    EXPECT_FALSE(sheet());

    // Sharing from the menu: the activity sheet is a popover at the more button too.
    auto activity =
        std::dynamic_pointer_cast<ui::ActivityViewController>(pickFromMoreMenu("Share All Of Them"));
    ASSERT_TRUE(activity);
    ASSERT_TRUE(activity->popoverPresentationController());
    // A popover needs a view to point at, here the same button that opened the menu.
    EXPECT_EQ(activity->popoverPresentationController()->sourceView(), vc->topbarOtherBtn());
}

TEST_F(BookmarksScreen, TopBarButtonsFollowHowTheListIsShown) {
    add("Lunch", 3600, "USD", 10);
    open();
    // Taps `button`; answers whether the more menu came up (and closes it).
    auto opensMenu = [&](ui::Button& button) {
        button.sendActions(ui::touchUpInside);
        time.advance(1);
        drain();
        auto menu = std::dynamic_pointer_cast<HKAlertController>(sheet());
        // No sheet means that the tap did something else, which the caller gets as false.
        if (!menu) return false;
        // Closed through its cancel action, and time moved on, so that a later sheet() does not
        // find this menu again.
        menu->dismissAlertController(*menu->cancelAction());
        time.advance(1);
        drain();
        return true;
    };
    // Presented alone: more, and close.
    EXPECT_FALSE(vc->topbarCloseBtn()->isHidden());
    EXPECT_TRUE(opensMenu(*vc->topbarOtherBtn()));

    // Pushed over another screen: back, and more in the close button's place.
    auto pushed = std::make_shared<BookmarksVC>();
    // A list made by hand has neither store nor rates, so both are set before it is pushed and
    // loaded.
    pushed->setStore(store);
    pushed->setRateLookup(screenRate);
    auto nav = vc->navigationController();
    nav->pushViewController(pushed, false);
    time.advance(1);
    drain();
    window->layoutIfNeeded();
    EXPECT_FALSE(pushed->topbarOtherBtn()->isHidden());
    EXPECT_FALSE(pushed->topbarCloseBtn()->isHidden());
    // The two buttons trade roles when the list is pushed: the close button opens the menu and the
    // other one goes back. A change to either handler has to respect both ways of showing the
    // list.
    EXPECT_TRUE(opensMenu(*pushed->topbarCloseBtn()));
    pushed->topbarOtherBtn()->sendActions(ui::touchUpInside);
    time.advance(1);
    drain();
    EXPECT_EQ(nav->topViewController(), vc) << "back pops the list";
}

TEST_F(BookmarksScreen, RemovingFromTheMoreMenuAsksFirst) {
    auto lunch = add("Lunch", 3600, "USD", 10);
    open();
    // Removal only marks the record, so it can still be fetched by uuid and at(0) is valid before
    // and after.
    auto removed = [&] { return store->fetchItems({lunch.uuid}).at(0).isDeleted; };
    // "Remove All" from the more menu: the confirmation it brings up.
    auto ask = [&] { return std::dynamic_pointer_cast<ui::AlertController>(pickFromMoreMenu("Remove All")); };
    auto confirm = ask();
    ASSERT_TRUE(confirm);
    EXPECT_EQ(confirm->title(), "Are you sure?");
    EXPECT_EQ(confirm->message(), "All items will be deleted immediately. You can\u2019t undo this action.");
    EXPECT_EQ(feedback->kinds.back(), 10);
    EXPECT_FALSE(removed()) << "nothing goes before the answer";
    ASSERT_EQ(confirm->actions().size(), 2u);
    EXPECT_EQ(confirm->actions()[1].title(), "Cancel");
    // Index 1 is "Cancel" and index 0 the removal. The store is read again after each answer,
    // since only the answer may change it.
    confirm->performAction(1);
    time.advance(1);
    drain();
    EXPECT_FALSE(removed());

    confirm = ask();
    ASSERT_TRUE(confirm);
    EXPECT_EQ(confirm->actions()[0].title(), "Remove All");
    confirm->performAction(0);
    time.advance(1);
    drain();
    EXPECT_TRUE(removed());
}

TEST_F(BookmarksScreen, TheListsIndicatorShowsWhileDraggingInTheThemesColours) {
    // Six records 600 seconds apart reach from 0 to 3000, so they all fall on one day and share a
    // section.
    for (int i = 0; i < 6; ++i)
        add("Row " + std::to_string(i), 600.0 * i, "USD", i + 1);
    // The theme is chosen before open, so the indicator is already in its colours when first
    // looked at.
    UserDefaultsManager::shared().setThemeModeSelected(1);
    open();
    std::shared_ptr<KTWatchScrollIndicator> indicator;
    // The indicator is found by its type among the container's subviews, and the first match is
    // kept.
    for (const auto& v : vc->mainContainerView()->subviews())
        if (!indicator) indicator = std::dynamic_pointer_cast<KTWatchScrollIndicator>(v);
    ASSERT_TRUE(indicator) << "attached inside the main container";
    EXPECT_EQ(indicator->indicatorView()->backgroundColor(), graphics::Color::hsb(0, 0, 0.025, 0.5));

    vc->scrollViewWillBeginDragging(*table);
    EXPECT_EQ(indicator->alpha(), 1);
    // The false says that no deceleration follows, so the end of the drag is the end of the
    // scrolling and the fade can start. Moving the clock on lets it finish.
    vc->scrollViewDidEndDragging(*table, false);
    time.advance(1);
    drain();
    EXPECT_EQ(indicator->alpha(), 0) << "faded out once the drag ends";
}

TEST_F(BookmarksScreen, CardTextFollowsTheUsersTextSizeAndBoldText) {
    // The text size and bold text are set for the whole process. The destructor puts them back
    // even when an ASSERT leaves the test early; otherwise later tests would measure enlarged
    // text.
    struct TextSize {
        TextSize() {
            graphics::setContentSizeMultiplier(1.5);
            graphics::setBoldTextEnabled(true);
        }
        ~TextSize() {
            graphics::setContentSizeMultiplier(1);
            graphics::setBoldTextEnabled(false);
        }
    } larger;
    add("Lunch", 3600, "USD", 10);
    open();
    auto row = cell<BookmarkDefaultCell>({0, 0});
    ASSERT_TRUE(row);
    struct Case {
        std::shared_ptr<ui::Label> label;
        double size;
        graphics::FontWeight weight;
    };
    using W = graphics::FontWeight;
    // The sizes are those at a multiplier of 1.5: 15 gives 22.5, 17 gives 25.5, 16 gives 24 and 12
    // gives 18. The weights are the ones expected with bold text on.
    for (const auto& c :
         {Case{row->titleLabel(), 22.5, W::semibold}, Case{row->inputLabel(), 25.5, W::medium},
          Case{row->inputCurrencyCodeLabel(), 24, W::medium},
          Case{row->conversionRateLabel(), 18, W::medium}}) {
        // The cases share the same two checks, so the trace names the failing one by its size,
        // which differs in each case.
        SCOPED_TRACE(c.size);
        EXPECT_DOUBLE_EQ(c.label->font().pointSize, c.size);
        EXPECT_EQ(c.label->font().weight, c.weight);
    }
}
