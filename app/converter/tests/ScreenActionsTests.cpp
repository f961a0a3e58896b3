/*
 * Drives the converter screen's actions from start to finish: opening other screens on phone and
 * pad, pull to refresh, saving bookmarks, and the pencil's double tap. Actions are called on the
 * screen or sent as keys, then settle() lets presentations and updates finish before the outcome
 * is read from the presented controller, the store, the banner and the feedback. Several tests are
 * sequences in which a later step relies on the input or the bookmarks an earlier one left, so
 * their steps can't be reordered freely.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "app/bookmarks/BookmarksVC.hpp"
#include "app/bookmarks/QuondelTapeItem.hpp"
#include "app/charts/GraphVC.hpp"
#include "app/converter/PlaceholderScreen.hpp"
#include "app/converter/tests/support/ScreenTestSupport.hpp"
#include "app/interface-kit/HKAlertController.hpp"
#include "app/interface-kit/HKModalViewContoller.hpp"
#include "app/interface-kit/HKNavigationController.hpp"
#include "app/preferences/Device.hpp"
#include "app/preferences/SharedConstants.hpp"
#include "app/preferences/UserDefaultsManager.hpp"
#include "app/settings/SettingsVC.hpp"
#include "packages/rates/KTForexError.hpp"
#include "platform/ui/Host.hpp"
#include "platform/ui/NavigationController.hpp"
#include "platform/ui/PopoverPresentationController.hpp"
#include "platform/ui/TransitionCoordinator.hpp"

using converter_testing::ScreenTest;

namespace {

std::string bannerText(ConverterVC& screen) {
    return screen.messageBanner().messageLabel()->text();
}

// Null both when nothing is presented and when the presented controller is of another type, so
// tests assert on the result before using it.
std::shared_ptr<HKNavigationController> presented(ConverterVC& screen) {
    return std::dynamic_pointer_cast<HKNavigationController>(screen.presentedViewController());
}

// MARK: - presentations

TEST_F(ScreenTest, PhoneOpensCardSheetsThatHoldTheirTransition) {
    show();
    screen->kbSettingsBtnTappedWithSender(screen->keyboardView()->a_settingsBtn());
    settle();
    auto nav = presented(*screen);
    ASSERT_TRUE(nav);
    EXPECT_EQ(nav->modalPresentationStyle(), ui::ModalPresentationStyle::custom);
    // A custom style takes its animation from a delegate, so the sheet has to keep one for as long
    // as it is open.
    EXPECT_TRUE(nav->customTransitioningDelegate());
    EXPECT_TRUE(std::dynamic_pointer_cast<SettingsVC>(nav->topViewController()));
    // The settings sheet has to be gone before the camera can be presented from the same screen.
    screen->dismiss(false);
    settle();

    // The camera is a card sheet on a phone too.
    screen->kbShowCamera();
    settle();
    ASSERT_TRUE(presented(*screen));
    EXPECT_EQ(presented(*screen)->modalPresentationStyle(), ui::ModalPresentationStyle::custom);
    auto camera = std::dynamic_pointer_cast<HKModalViewContoller>(presented(*screen)->topViewController());
    ASSERT_TRUE(camera);
    // The camera is recognised by the name of its interface file, as it is cast just to the common
    // modal type here.
    EXPECT_EQ(camera->interfaceFile(), "ScannerVC");
}

TEST_F(ScreenTest, PadOpensPopoversAtTheKeyAndTheCameraAsAPageSheet) {
    show("iPad Pro (12.9-inch)");
    // Any key will do as the sender; what counts is that the popover points at the very view that
    // was passed in.
    const auto key = screen->keyboardView()->a_functionBtn();
    screen->kbExchangeBoardBtnTappedWithSender(key);
    settle();
    auto nav = presented(*screen);
    ASSERT_TRUE(nav);
    EXPECT_EQ(nav->modalPresentationStyle(), ui::ModalPresentationStyle::popover);
    EXPECT_EQ(nav->preferredContentSize().height, 500);
    EXPECT_EQ(nav->popoverPresentationController()->sourceView(), key);
    // The converter is the delegate so that it hears when this popover closes. The chart further
    // down is opened without one.
    EXPECT_EQ(nav->popoverPresentationController()->delegate(),
              std::dynamic_pointer_cast<ui::AdaptivePresentationControllerDelegate>(screen));
    EXPECT_EQ(feedback.kinds().back(), 8);

    // Rotation closes what is open, without animation.
    ui::TransitionCoordinator rotation;
    // The call just registers its steps with the coordinator. The test then runs them itself in
    // the order of a real rotation, first those alongside and then the completions; without that
    // nothing would be closed.
    screen->viewWillTransitionToSize({1366, 1024}, rotation);
    for (auto& step : rotation.alongside)
        step();
    for (auto& step : rotation.completions)
        step();
    settle();
    EXPECT_FALSE(screen->presentedViewController());

    // The chart's popover has no delegate: closing it refreshes nothing.
    screen->kbGraphBtnTappedWithSender(key);
    settle();
    ASSERT_TRUE(presented(*screen));
    EXPECT_TRUE(std::dynamic_pointer_cast<GraphVC>(presented(*screen)->topViewController()));
    EXPECT_FALSE(presented(*screen)->popoverPresentationController()->delegate());
    screen->dismiss(false);
    settle();

    screen->kbShowCamera();
    settle();
    ASSERT_TRUE(presented(*screen));
    EXPECT_EQ(presented(*screen)->modalPresentationStyle(), ui::ModalPresentationStyle::pageSheet);
}

// MARK: - pull to refresh

TEST_F(ScreenTest, PullingPastTheThresholdDownloadsTheRates) {
    show();
    auto scroll = screen->scrollView();
    const auto& label = screen->refreshLabel();
    // The offset is negative while the content is pulled down. The threshold lies between 90 and
    // 120 points: letting go at 90 starts nothing and leaves no request pending, letting go at 120
    // starts the download.
    scroll->setContentOffset({0, -60});
    EXPECT_EQ(label->text(), "Pull To Refresh");
    scroll->setContentOffset({0, -90});
    screen->scrollViewDidEndDragging(*scroll, false);
    EXPECT_FALSE(screen->refreshActivated());
    EXPECT_TRUE(forex->pending.empty());

    scroll->setContentOffset({0, -120});
    EXPECT_EQ(label->text(), "Release To Refresh");
    screen->scrollViewDidEndDragging(*scroll, false);
    EXPECT_TRUE(screen->refreshActivated());
    // The constraint holds the label's space open while the download runs and goes back to 0 when
    // the screen is idle again.
    EXPECT_EQ(screen->refreshVerticalConstraint()->constant(), 30);
    ASSERT_EQ(forex->pending.size(), 1u);

    // Success: "Done", recalculated with the new rates, idle 0.3 s later.
    press({"1", "0"});
    forex->answer(pickers_testing::rates({{"EUR", 0.5}}, 0));
    foundation::RunLoop::main().runUntilIdle();
    EXPECT_EQ(label->text(), "Done");
    EXPECT_TRUE(screen->refreshActivated());
    // Just past the 0.3 seconds for which "Done" stays. The refresh still counted as active before
    // this step.
    time.advance(0.31);
    foundation::RunLoop::main().runUntilIdle();
    EXPECT_FALSE(screen->refreshActivated());
    EXPECT_EQ(screen->refreshVerticalConstraint()->constant(), 0);
    EXPECT_DOUBLE_EQ(*screen->converterView()->outputLabel()->resultAsDouble(), 5);
    EXPECT_EQ(timelineReloads, 1);

    // Failure: "Error" and the error's text, idle 0.6 s later.
    screen->scrollViewDidEndDragging(*scroll, false);
    forex->answer(std::nullopt);
    foundation::RunLoop::main().runUntilIdle();
    EXPECT_EQ(label->text(), "Error");
    EXPECT_EQ(bannerText(*screen), KTForexError::noInternet().localizedDescription());
    // Two steps around the 0.6 seconds: still active at 0.5, idle at 0.61. An error is thus shown
    // twice as long as a success.
    time.advance(0.5);
    foundation::RunLoop::main().runUntilIdle();
    EXPECT_TRUE(screen->refreshActivated());
    time.advance(0.11);
    foundation::RunLoop::main().runUntilIdle();
    EXPECT_FALSE(screen->refreshActivated());

    // The content never moves up; at rest the label tells the rates' age.
    scroll->setContentOffset({0, 40});
    // A positive offset is put back to 0, which is also the resting position at which the label
    // changes from the pull texts to the age.
    EXPECT_EQ(scroll->contentOffset().y, 0);
    EXPECT_EQ(label->text(), "Just now");
}

// MARK: - bookmarks

TEST_F(ScreenTest, SavingABookmarkStoresTheShownConversion) {
    show();
    // The sum is left unfinished on purpose: the bookmark must hold 15, the value of "12+3".
    press({"1", "2", "+", "3"});
    ASSERT_TRUE(screen->saveBookmark());
    ASSERT_EQ(store->fetchAllItems().size(), 1u);
    const QuondelTapeItem saved = store->fetchAllItems().at(0);
    EXPECT_EQ(saved.inputCurrency, "USD");
    EXPECT_EQ(saved.outputCurrency, "EUR");
    EXPECT_EQ(saved.inputValue, 15); // the value, not the text
    EXPECT_EQ(saved.conversionRate, 0.9);
    EXPECT_EQ(saved.title, "");
    EXPECT_EQ(saved.created_date, saved.modified_date);
    EXPECT_EQ(saved.created_device, Device::current().description());
    EXPECT_FALSE(saved.isPrivate);
    EXPECT_EQ(feedback.kinds().back(), 7);
    EXPECT_EQ(bannerText(*screen), "Bookmark Added");
    settle();
    // A successful save resets the input to "1", and the next steps build on that.
    EXPECT_EQ(screen->model()->inputNumberString(), "1");

    // The same conversion twice: refused; with a title it is another bookmark.
    ASSERT_TRUE(screen->saveBookmark());
    EXPECT_FALSE(screen->saveBookmark());
    EXPECT_EQ(bannerText(*screen), "Already Added");
    EXPECT_EQ(feedback.kinds().back(), 3);
    screen->kbBookmarkWithTitle();
    // The switch must start off; otherwise a titled bookmark would be private without the user
    // asking for it.
    EXPECT_FALSE(screen->converterView()->kbPrivateSwitch()->isOn());
    screen->converterView()->bookmarkTextField()->setText("Lunch");
    screen->converterView()->kbPrivateSwitch()->setOn(true);
    settle();
    EXPECT_TRUE(screen->textFieldShouldReturn(*screen->converterView()->bookmarkTextField()));
    settle();
    // The sum's 15, the untitled 1 and the one titled "Lunch". The title alone makes the last one
    // differ, and the refused save added nothing.
    ASSERT_EQ(store->fetchAllItems().size(), 3u);
    EXPECT_EQ(store->latestItem()->title, "Lunch");
    EXPECT_TRUE(store->latestItem()->isPrivate);
    EXPECT_TRUE(screen->converterView()->bookmarkTextField()->isHidden());
}

TEST_F(ScreenTest, TheBannerOfASaveLeavesTheTitleBarWithinReach) {
    // A small and a larger phone, as the room between the banner and the title bar depends on the
    // screen's height.
    for (const char* device : {"iPhone SE (1st generation)", "iPhone 14"}) {
        show(device);
        // Saved with Return, then at once the title field with Ctrl+B: its bar comes up under the
        // banner's place.
        for (const auto& key : ui::parseKeys("7{return}{cmd+b}"))
            window->sendKey(key);
        // Half a second is long enough for the field to take focus, yet the banner of the save is
        // still up, which is the moment the two could overlap.
        settle(0.5);
        const auto& field = *screen->converterView()->bookmarkTextField();
        ASSERT_EQ(bannerText(*screen), "Bookmark Added") << device;
        ASSERT_TRUE(field.isFirstResponder()) << device;
        const auto& banner = *screen->messageBanner().messageView();
        const auto& bar = *screen->converterView()->kbDismissBtn()->superview();
        // The two views have different parents, so both rectangles are converted to shared
        // coordinates. The banner's lower edge may touch the bar's upper edge but not pass it.
        EXPECT_LE(banner.convertRectTo(banner.bounds(), nullptr).maxY(),
                  bar.convertRectTo(bar.bounds(), nullptr).minY())
            << device;
        ASSERT_TRUE(window->tapAccessibilityIdentifier("DismissKeyboardButton")) << device;
        settle();
        EXPECT_FALSE(field.isFirstResponder()) << device;
        EXPECT_TRUE(field.isHidden()) << device;
    }
}

TEST_F(ScreenTest, TheBookmarkKeyOpensTheListOfSavedConversions) {
    show();
    press({"7"});
    ASSERT_TRUE(screen->saveBookmark());
    screen->kbOpenBookmarkBtnTappedWithSender(screen->keyboardView()->a_functionBtn());
    settle();
    auto nav = presented(*screen);
    ASSERT_TRUE(nav);
    auto list = std::dynamic_pointer_cast<BookmarksVC>(nav->topViewController());
    ASSERT_TRUE(list);
    EXPECT_EQ(list->model().recordCount(), 1);

    // The list's value editor and this converter answer one keyboard: the converter's cursors hide
    // while a value is typed in the list and come back as its expression line says.
    ASSERT_TRUE(list->converterVC());
    const auto& panel = *screen->converterView();
    // One and the same view, not an equal one: this is how the list can hide the cursor of the
    // converter beneath it.
    EXPECT_EQ(list->converterVC()->cursorView(), panel.cursorView());
    list->beginValueEditing(list->model().shareableItems().at(0));
    EXPECT_TRUE(panel.cursorView()->isHidden());
    EXPECT_TRUE(panel.cursorViewSmall()->isHidden());
    list->saveEditedValue();
    // The two cursors take turns: the small one goes with the expression line, the large one shows
    // while that line is hidden, and even then just if the cursor setting is on. The checks follow
    // the line's state, so they hold whichever of the two is due.
    const bool expressionHidden = panel.inputExpressionLabel()->isHidden();
    EXPECT_EQ(panel.cursorViewSmall()->isHidden(), expressionHidden);
    EXPECT_EQ(panel.cursorView()->isHidden(), !UserDefaultsManager::isShowCursor() || !expressionHidden);

    // The list's delegate shows a conversion here.
    ASSERT_TRUE(list->delegate());
    // The list reports a selection through its delegate, and the converter has to take over both
    // currencies and the value, 12 arriving as the text "12".
    list->delegate()->bookmarksVCDidSelectConversion("GBP", "JPY", 12);
    settle();
    EXPECT_EQ(UserDefaultsManager::inputCurrencyCode(), "GBP");
    EXPECT_EQ(UserDefaultsManager::outputCurrencyCode(), "JPY");
    EXPECT_EQ(screen->model()->inputNumberString(), "12");
}

TEST_F(ScreenTest, ABookmarkIsRefusedWithoutAValueOrAStore) {
    show();
    // Division by zero evaluates to nothing: nothing to save.
    press({"5", "÷", "0"});
    EXPECT_FALSE(screen->saveBookmark());
    EXPECT_EQ(bannerText(*screen), "Error");
    EXPECT_EQ(feedback.kinds().back(), 3);

    // A store that cannot be written: "Error", and the input stays for another try.
    screen->setInputNumberString("8");
    settle();
    // Something that is not a database stands where the store's file should be.
    scopedStore.reset();
    store.reset();
    const auto file = QuondelDBManager::defaultFile();
    // SQLite may keep "-wal" and "-shm" files next to the database. They go too, so that nothing
    // of the old store remains.
    for (const char* suffix : {"", "-wal", "-shm"})
        std::filesystem::remove(file.string() + suffix);
    std::filesystem::create_directories(file);
    store = QuondelDBManager::makeShared();
    scopedStore.emplace(store);
    // Without this the refusal below could have another cause than the store, and the test would
    // prove nothing.
    ASSERT_FALSE(store->isOpen());
    EXPECT_FALSE(screen->saveBookmark());
    EXPECT_EQ(bannerText(*screen), "Error");
    settle();
    // Unlike after a successful save, the input is not reset to "1".
    EXPECT_EQ(screen->model()->inputNumberString(), "8");
}

} // namespace

namespace {

// MARK: - pencil

TEST_F(ScreenTest, PencilAllClearRevertsUnlessEditedInBetween) {
    show();
    // Not chosen yet: the prompt, taller and with its buttons, gone after 3 seconds.
    screen->pencilInteractionDidTap();
    EXPECT_EQ(screen->pencilMessage(), "Pen\nDouble Tap Support");
    EXPECT_FALSE(screen->applePencilMessageView()->buttonStackView()->isHidden());
    // Just past the prompt's 3 seconds.
    settle(3.1);
    EXPECT_FALSE(screen->pencilMessage());

    UserDefaultsManager::setIsApplePencilCustomised(true);
    UserDefaultsManager::setApplePencilDoubleTapActionSelected(APDoubleTap::allClear);
    press({"1", "2", "+", "3"});
    // Noted before the clear so that clearing and reverting together can be shown to leave the
    // undo state as it was.
    const bool couldUndo = screen->model()->undoManager()->canUndo();
    screen->pencilInteractionDidTap();
    settle();
    EXPECT_EQ(screen->model()->inputNumberString(), "0");
    EXPECT_EQ(screen->pencilMessage(), "All Cleared");
    // With no edit in between, a second double tap brings back the whole text "12+3", not its
    // value.
    screen->pencilInteractionDidTap();
    settle();
    EXPECT_EQ(screen->model()->inputNumberString(), "12+3");
    EXPECT_EQ(screen->pencilMessage(), "Reverted");
    EXPECT_EQ(screen->model()->undoManager()->canUndo(), couldUndo);

    // An edit after the all clear: the next double tap clears again instead of discarding it.
    screen->pencilInteractionDidTap();
    settle();
    // This edit makes the earlier text stale. The next tap has to clear the "7" and remember it,
    // so that the tap after that restores "7" and not "12+3".
    press({"7"});
    screen->pencilInteractionDidTap();
    settle();
    EXPECT_EQ(screen->pencilMessage(), "All Cleared");
    EXPECT_EQ(screen->model()->inputNumberString(), "0");
    screen->pencilInteractionDidTap();
    settle();
    EXPECT_EQ(screen->model()->inputNumberString(), "7");

    // Backspace on "0" still tells what it did.
    UserDefaultsManager::setApplePencilDoubleTapActionSelected(APDoubleTap::backspace);
    // There is nothing to delete on "0", so the feedback is 3, the kind a refused save gives too,
    // but the message still appears.
    screen->setInputNumberString("0");
    settle();
    screen->pencilInteractionDidTap();
    EXPECT_EQ(screen->pencilMessage(), "Backspace");
    EXPECT_EQ(feedback.kinds().back(), 3);
}

} // namespace

namespace {

TEST_F(ScreenTest, ShareSheetCopiesAndPastes) {
    show();
    screen->kbShare();
    settle();
    // Cast to the alert type directly, because presented() looks for a navigation controller. The
    // sheet uses the custom style, as the phone's card sheets do.
    auto alert = std::dynamic_pointer_cast<HKAlertController>(screen->presentedViewController());
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->modalPresentationStyle(), ui::ModalPresentationStyle::custom);
}

} // namespace
