/*
 * Drives the saved-conversions list through a real window, with virtual time, scripted owner
 * checks and recorded feedback. A test adds records, calls open(), then acts through the helpers,
 * several of which send touches to the window and so exercise hit testing as well as the action.
 * After a step that animates or posts work, time is advanced by a second and the main run loop
 * drained, so the next check sees the settled screen. The helpers that look up rows or cells need
 * the table, which open() sets.
 */
#pragma once
// The list screen on a real store in a window of a device profile: opening it, its sheets, its
// cells, and the feedback it plays.
#include "app/bookmarks/BookmarkDefaultCell.hpp"
#include "app/bookmarks/BookmarkPrivateCell.hpp"
#include "app/bookmarks/BookmarkTotalCell.hpp"
#include "app/bookmarks/BookmarksVC.hpp"
#include "app/bookmarks/tests/support/BookmarkStoreTest.hpp"
#include "app/bookmarks/tests/support/PrivateSettings.hpp"
#include "app/interface-kit/FeedbackManager.hpp"
#include "app/interface-kit/HKAlertAction.hpp"
#include "app/interface-kit/HKAlertController.hpp"
#include "app/interface-kit/HKMessageBanner.hpp"
#include "app/interface-kit/HKModalPresentation.hpp"
#include "app/interface-kit/KTWatchScrollIndicator.hpp"
#include "app/pickers/CurrencyVC.hpp"
#include "app/pickers/KeyboardDoneBar.hpp"
#include "app/preferences/SettingsKeys.hpp"
#include "platform/auth/FakeAuthBackend.hpp"
#include "platform/device/DeviceProfile.hpp"
#include "platform/foundation/Shared.hpp"
#include "platform/ui/ActivityViewController.hpp"
#include "platform/ui/AlertController.hpp"
#include "platform/ui/Application.hpp"
#include "platform/ui/KeyboardNotifications.hpp"
#include "platform/ui/NavigationController.hpp"
#include "platform/ui/PopoverPresentationController.hpp"
#include "platform/ui/PresentationController.hpp"
#include "platform/ui/Window.hpp"

namespace bookmarks_testing {

// Rates exist only towards EUR, the output currency add() gives its records: 100 USD becomes 90
// EUR. Other pairs, EUR to EUR and the reverse directions included, have no rate.
inline std::optional<double> screenRate(const std::string& from, const std::string& to) {
    if (from == "USD" && to == "EUR") return 0.9;
    if (from == "GBP" && to == "EUR") return 1.2;
    return std::nullopt;
}

// Takes the place of the shared feedback manager and notes each kind in the order played. As ints,
// the kinds print as numbers in a failed check.
struct FeedbackRecorder : FeedbackManager {
    FeedbackRecorder() : FeedbackManager(false) {}
    void play(std::uint8_t kind) override { kinds.push_back(kind); }
    std::vector<int> kinds;
};

class BookmarksScreen : public BookmarkStoreTest {
  protected:
    // The body runs before the members are destroyed, so the application is reset while the
    // window, the list and the overrides still exist.
    ~BookmarksScreen() override { ui::Application::shared().reset(); }

    // The stored rate stays at the 1.186 set by record(), although the lookup given to the list
    // answers 0.9 for USD to EUR. The returned item carries the uuid, by which a test can find or
    // change the record later.
    QuondelTapeItem add(const std::string& title, double when, const std::string& from, double value,
                        bool isPrivate = false) {
        auto item = record(title, at(when), isPrivate);
        item.inputCurrency = from;
        item.outputCurrency = "EUR";
        item.inputValue = value;
        EXPECT_TRUE(store->add(item));
        return item;
    }
    // A window of the device with a plain presenter, and the list (not yet shown).
    void prepare(bool totals, const char* profile, ui::Rect screen) {
        UserDefaultsManager::shared().setBool(totals, SettingsKey::isBookmarkTotalViewShown);
        // The result is dereferenced at once, so `profile` must be a name the lookup knows.
        device::setCurrent(*device::profileMatching(profile));
        window = std::make_shared<ui::Window>(screen);
        presenter = std::make_shared<ui::ViewController>();
        window->setRootViewController(presenter);
        window->makeKeyAndVisible();
        vc = std::make_shared<BookmarksVC>();
        // The store and the rate lookup are in place before open() presents the list.
        vc->setStore(store);
        vc->setRateLookup(screenRate);
    }
    void open(bool totals = false) {
        prepare(totals, "iPhone SE (1st generation)", ui::Rect{0, 0, 320, 568});
        HKModalPresentation::open(vc, *presenter, presenter->view());
        // A virtual second lets the presentation run its course; layout follows, so that row
        // rectangles are settled before a test aims touches at them.
        time.advance(1);
        drain();
        window->layoutIfNeeded();
        table = vc->tableView();
        ASSERT_TRUE(table);
        // Drops whatever played while the list opened, so a test sees only the feedback of its own
        // steps.
        feedback->kinds.clear();
    }
    // What the list's navigation presents (the list's sheets go up to it).
    std::shared_ptr<ui::ViewController> sheet() {
        return vc->navigationController()->presentedViewController();
    }
    std::string banner() { return vc->messageBanner().messageLabel()->text(); }
    // Opens the more menu, taps its action titled `title`, and answers what is presented next.
    std::shared_ptr<ui::ViewController> pickFromMoreMenu(const std::string& title) {
        vc->showShareActionSheet();
        time.advance(1);
        drain();
        auto menu = std::dynamic_pointer_cast<HKAlertController>(sheet());
        EXPECT_TRUE(menu);
        if (!menu) return nullptr;
        std::shared_ptr<HKAlertAction> action;
        // Only the top stack is searched, and if two actions share the title the later one is
        // taken.
        for (const auto& v : menu->alertTopActionStackView()->arrangedSubviews())
            if (auto a = std::dynamic_pointer_cast<HKAlertAction>(v); a && a->title(ui::stateNormal) == title)
                action = a;
        EXPECT_TRUE(action) << title;
        if (!action) return nullptr;
        // Hands the action straight to the menu instead of tapping it, so this path does not
        // depend on where the button lies.
        menu->dismissAlertController(*action);
        time.advance(1);
        drain();
        return sheet();
    }
    // A long press on a row through the window, as the finger does it.
    void longPress(ui::IndexPath path) {
        auto r = table->rectForRow(path);
        const ui::Point at = table->convertPointTo({r.midX(), r.midY()}, nullptr);
        window->sendTouch(ui::TouchPhase::began, at);
        // The virtual second between began and ended is what makes the touch a long press; the one
        // after it gives the resulting sheet time to appear.
        time.advance(1);
        window->sendTouch(ui::TouchPhase::ended, at);
        time.advance(1);
        drain();
    }
    // The titles of the row-actions sheet up.
    std::vector<std::string> rowActionTitles() {
        // Titles of the top stack come first, then those of the bottom one. The list is empty when
        // no alert sheet is up, and an action without a title counts as "".
        std::vector<std::string> titles;
        if (auto menu = std::dynamic_pointer_cast<HKAlertController>(sheet()))
            for (const auto& stack : {menu->alertTopActionStackView(), menu->alertBottomActionStackView()})
                for (const auto& v : stack->arrangedSubviews())
                    if (auto a = std::dynamic_pointer_cast<HKAlertAction>(v))
                        titles.push_back(a->title(ui::stateNormal).value_or(""));
        return titles;
    }
    // Taps the sheet's action titled `title` through the window.
    bool tapRowAction(const std::string& title) {
        auto menu = std::dynamic_pointer_cast<HKAlertController>(sheet());
        // No sheet, or no action with that title, answers false without recording a failure, so
        // the caller has to check the result.
        if (!menu) return false;
        for (const auto& stack : {menu->alertTopActionStackView(), menu->alertBottomActionStackView()})
            for (const auto& v : stack->arrangedSubviews())
                if (auto a = std::dynamic_pointer_cast<HKAlertAction>(v);
                    a && a->title(ui::stateNormal) == title) {
                    window->tap(a->convertPointTo({a->bounds().midX(), a->bounds().midY()}, nullptr));
                    time.advance(1);
                    drain();
                    // Leaves at the first match, since the tap may already have dismissed the menu
                    // being walked.
                    return true;
                }
        return false;
    }
    // Taps the lock of a private card through the window.
    void tapLock(ui::IndexPath path) {
        auto card = cell<BookmarkDefaultCell>(path);
        ASSERT_TRUE(card);
        auto lock = card->privateLockBtn();
        // Time is not advanced here: the caller does that and drains before checking what the tap
        // led to.
        window->tap(lock->convertPointTo({lock->bounds().midX(), lock->bounds().midY()}, nullptr));
    }
    ui::Rect cardFrame(BookmarkDefaultCell& c) {
        // Converted to the list view's coordinates, so cards in different cells can be compared
        // with one another.
        return c.bookmarkView()->convertRectTo(c.bookmarkView()->bounds(), vc->view().get());
    }
    std::shared_ptr<ui::View> bookmarkTFAccessory() { return vc->bookmarkTF()->inputAccessoryView(); }
    template <class Cell> std::shared_ptr<Cell> cell(ui::IndexPath p) {
        // Null when the row has no cell at present or its cell is of another type, so a test can
        // also use it to check which kind a row shows.
        return std::dynamic_pointer_cast<Cell>(table->cellForRow(p));
    }

    // Members are destroyed in reverse order: the table, list and window references go first, then
    // the overrides, so the screen's teardown still finds the test's own settings, checks and
    // feedback.
    PrivateSettings settings;
    // Checks of the owner that can succeed, scripted; never the machine's own.
    std::shared_ptr<auth::FakeAuthBackend> checks = std::make_shared<auth::FakeAuthBackend>();
    foundation::Shared<auth::AuthBackend>::Override checksScope{checks};
    std::shared_ptr<FeedbackRecorder> feedback = std::make_shared<FeedbackRecorder>();
    foundation::Shared<FeedbackManager>::Override feedbackScope{feedback};
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::ViewController> presenter;
    std::shared_ptr<BookmarksVC> vc;
    std::shared_ptr<ui::TableView> table;
};

} // namespace bookmarks_testing
