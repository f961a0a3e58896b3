// The list screen on a real store and a real table: rows and their cells, swipes, multi-select and
// reloads on store changes.
#include <gtest/gtest.h>

#include "app/bookmarks/BookmarkDefaultCell.hpp"
#include "app/bookmarks/BookmarkPrivateCell.hpp"
#include "app/bookmarks/BookmarkTotalCell.hpp"
#include "app/bookmarks/BookmarksVC.hpp"
#include "app/interface-kit/FeedbackManager.hpp"
#include "app/interface-kit/HKAlertController.hpp"
#include "app/interface-kit/HKMessageBanner.hpp"
#include "app/interface-kit/HKModalPresentation.hpp"
#include "app/interface-kit/KTWatchScrollIndicator.hpp"
#include "app/pickers/CurrencyVC.hpp"
#include "app/pickers/KeyboardDoneBar.hpp"
#include "app/preferences/SettingsKeys.hpp"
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
#include "support/BookmarkStoreTest.hpp"
#include "support/PrivateSettings.hpp"

namespace {

std::optional<double> screenRate(const std::string& from, const std::string& to) {
    if (from == "USD" && to == "EUR") return 0.9;
    if (from == "GBP" && to == "EUR") return 1.2;
    return std::nullopt;
}

struct FeedbackRecorder : FeedbackManager {
    FeedbackRecorder() : FeedbackManager(false) {}
    void play(std::uint8_t kind) override { kinds.push_back(kind); }
    std::vector<int> kinds;
};

class BookmarksScreen : public BookmarkStoreTest {
  protected:
    ~BookmarksScreen() override { ui::Application::shared().reset(); }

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
        device::setCurrent(*device::profileMatching(profile));
        window = std::make_shared<ui::Window>(screen);
        presenter = std::make_shared<ui::ViewController>();
        window->setRootViewController(presenter);
        window->makeKeyAndVisible();
        vc = std::make_shared<BookmarksVC>();
        vc->setStore(store);
        vc->setRateLookup(screenRate);
    }
    void open(bool totals = false) {
        prepare(totals, "iPhone SE (1st generation)", ui::Rect{0, 0, 320, 568});
        HKModalPresentation::open(vc, *presenter, presenter->view());
        time.advance(1);
        drain();
        window->layoutIfNeeded();
        table = vc->tableView();
        ASSERT_TRUE(table);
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
        for (const auto& v : menu->alertTopActionStackView()->arrangedSubviews())
            if (auto a = std::dynamic_pointer_cast<HKAlertAction>(v); a && a->title(ui::stateNormal) == title)
                action = a;
        EXPECT_TRUE(action) << title;
        if (!action) return nullptr;
        menu->dismissAlertController(*action);
        time.advance(1);
        drain();
        return sheet();
    }
    ui::Rect cardFrame(BookmarkDefaultCell& c) {
        return c.bookmarkView()->convertRectTo(c.bookmarkView()->bounds(), vc->view().get());
    }
    std::shared_ptr<ui::View> bookmarkTFAccessory() { return vc->bookmarkTF()->inputAccessoryView(); }
    template <class Cell> std::shared_ptr<Cell> cell(ui::IndexPath p) {
        return std::dynamic_pointer_cast<Cell>(table->cellForRow(p));
    }

    PrivateSettings settings;
    std::shared_ptr<FeedbackRecorder> feedback = std::make_shared<FeedbackRecorder>();
    foundation::Shared<FeedbackManager>::Override feedbackScope{feedback};
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::ViewController> presenter;
    std::shared_ptr<BookmarksVC> vc;
    std::shared_ptr<ui::TableView> table;
};

} // namespace

TEST_F(BookmarksScreen, RowsShowTotalsRecordsAndLockedCards) {
    UserDefaultsManager::shared().setBool(true, SettingsKey::isHidePrivateEnabled);
    add("Lunch", 3600, "USD", 100);
    add("", 7200, "GBP", 50, true);
    open(true);
    ASSERT_EQ(table->numberOfSections(), 2);
    EXPECT_EQ(table->numberOfRows(1), 2);

    auto total = cell<BookmarkTotalCell>({0, 0});
    ASSERT_TRUE(total);
    EXPECT_EQ(total->outputCurrencyCodeLabel()->text(), "EUR");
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

TEST_F(BookmarksScreen, EmptyStoreShowsTheEmptyLabelAndHidesTheMoreButton) {
    open();
    EXPECT_EQ(table->numberOfSections(), 0);
    EXPECT_FALSE(vc->emptyLabel()->isHidden());
    EXPECT_EQ(vc->emptyLabel()->text(), "List is empty.");
    EXPECT_TRUE(vc->topbarOtherBtn()->isHidden());

    // A store change while the screen is up reloads it.
    add("Later", 3600, "USD", 1);
    drain();
    EXPECT_EQ(table->numberOfSections(), 1);
    EXPECT_TRUE(vc->emptyLabel()->isHidden());
    EXPECT_FALSE(vc->topbarOtherBtn()->isHidden());
}

TEST_F(BookmarksScreen, SwipesOnTheTableDeleteRowsAndDays) {
    add("yesterday", -3600, "USD", 1);
    add("", 3600, "USD", 2);
    add("newest", 7200, "GBP", 3);
    open();
    ASSERT_EQ(table->numberOfSections(), 2);

    auto leading = table->swipeRow({0, 1}, false);
    ASSERT_TRUE(leading);
    EXPECT_EQ(leading->actions.at(0)->title, "Add Label");
    auto trailing = table->swipeRow({0, 0}, true);
    ASSERT_TRUE(trailing);
    ASSERT_EQ(trailing->actions.size(), 2u);
    EXPECT_EQ(trailing->actions[0]->title, "Delete");
    EXPECT_EQ(trailing->actions[1]->title, "More");
    EXPECT_FALSE(trailing->performsFirstActionWithFullSwipe);
    ASSERT_EQ(table->swipeActionRects().size(), 2u);
    EXPECT_LT(table->cellForRow({0, 0})->frame().minX(), 0) << "the row slides aside for its actions";

    // "Delete" through a tap on its drawn button.
    ui::Touch touch;
    touch.view = table;
    auto r = table->swipeActionRects()[0];
    touch.windowLocation = table->convertPointTo({r.midX(), r.midY()}, nullptr);
    table->touchesEnded({touch});
    drain();
    EXPECT_EQ(titles(store->fetchAllItems()), (std::vector<std::string>{"yesterday", ""}));
    EXPECT_EQ(table->numberOfSections(), 2);
    EXPECT_EQ(table->numberOfRows(0), 1);
    EXPECT_EQ(feedback->kinds, std::vector<int>{5});

    // The only record of a day takes its section with it.
    ASSERT_TRUE(table->swipeRow({1, 0}, true));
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
    vc->didSelectRow(*table, {0, 0});
    EXPECT_EQ(vc->selectedUUIDs().size(), 1u);
    EXPECT_FALSE(table->isRowSelected({0, 0}));

    vc->setSelectionMode(false);
    EXPECT_TRUE(vc->selectedUUIDs().empty());
    EXPECT_TRUE(table->indexPathsForSelectedRows().empty());
    EXPECT_EQ(vc->topbarTitleLabel()->text(), "Bookmarks");
}

TEST_F(BookmarksScreen, EditorsSaveToTheirRecordAndNothingOnceItIsGone) {
    auto lunch = add("Lunch", 3600, "USD", 12.5);
    auto other = add("Other", 7200, "USD", 1);
    open();

    // The title editor over the second row; the record is removed remotely before the save.
    vc->beginTitleEditing({0, 1});
    ASSERT_FALSE(vc->bookmarkTF()->isHidden());
    EXPECT_EQ(vc->bookmarkTF()->text(), "Lunch");
    ASSERT_TRUE(store->softDeleteItems({lunch.uuid}));
    vc->bookmarkTF()->setText("Dinner");
    vc->textFieldShouldReturn(*vc->bookmarkTF());
    time.advance(1);
    drain();
    EXPECT_TRUE(vc->bookmarkTF()->isHidden());
    EXPECT_TRUE(vc->bookmarkTFContainerView()->isHidden());
    EXPECT_EQ(store->fetchItems({lunch.uuid}).at(0).title, "Lunch") << "nothing written for a gone record";

    // The value editor accepts only plain numbers while typing, whatever the locale.
    drain();
    auto item = vc->model().item({0, 0});
    ASSERT_TRUE(item);
    ASSERT_EQ(item->uuid, other.uuid);
    vc->beginValueEditing(*item);
    auto& field = *vc->inputValueTF();
    EXPECT_EQ(field.text(), "1");
    EXPECT_FALSE(vc->kbInputValueAccessoryView()->isHidden());
    struct Case {
        const char* typed;
        bool accepted;
    };
    for (auto [typed, accepted] : {Case{"2.", true}, Case{"e3", true}, Case{",5", false}, Case{"a", false}}) {
        EXPECT_EQ(vc->shouldChangeCharacters(field, {field.text().size(), 0}, typed), accepted) << typed;
    }
    field.setText("2.5e1");
    vc->saveEditedValue();
    EXPECT_DOUBLE_EQ(store->fetchItems({other.uuid}).at(0).inputValue, 25);
    EXPECT_TRUE(vc->kbInputValueAccessoryView()->isHidden());
    EXPECT_EQ(table->alpha(), 1);
}

TEST_F(BookmarksScreen, RowActionsOnTheTotalsRowFlipTheGrouping) {
    add("Lunch", 3600, "USD", 10);
    open(true);
    UserDefaultsManager::shared().setBool(false, SettingsKey::isTotalsByInput);
    vc->showRowActions({0, 0});
    EXPECT_TRUE(UserDefaultsManager::isTotalsByInput());
    EXPECT_EQ(feedback->kinds, std::vector<int>{14});
    vc->showRowActions({0, 0});
    EXPECT_FALSE(UserDefaultsManager::isTotalsByInput());
}

TEST_F(BookmarksScreen, CurrencyEditsGoThroughThePickerToTheRecordTheyOpenedFor) {
    using Mode = BookmarkListActions::EditMode;
    auto lunch = add("Lunch", 3600, "USD", 10);
    open();
    auto item = vc->model().item({0, 0});
    ASSERT_TRUE(item);
    vc->editItemCurrency(*item, "USD", Mode::inputCurrency);
    time.advance(1);
    drain();
    auto picker = std::dynamic_pointer_cast<CurrencyVC>(vc->navigationController()->topViewController());
    ASSERT_TRUE(picker) << "pushed over the list";
    EXPECT_EQ(picker->selectionMode(), SelectionMode::none);
    EXPECT_EQ(picker->selectedCurrencyCode(), "USD");
    EXPECT_EQ(picker->delegate().get(), static_cast<CurrencyVCDelegate*>(vc.get()));
    EXPECT_TRUE(vc->respondsTo(CurrencyVCDelegate::Op::selectedWithCode));

    vc->currencySelectedWithCode("JPY");
    EXPECT_EQ(store->fetchItems({lunch.uuid}).at(0).inputCurrency, "JPY");
    EXPECT_EQ(banner(), "Saved!");
    vc->editItemCurrency(*item, "EUR", Mode::outputCurrency);
    vc->currencySelectedWithCode("GBP");
    EXPECT_EQ(store->fetchItems({lunch.uuid}).at(0).outputCurrency, "GBP");
    EXPECT_TRUE(feedback->kinds.empty());

    // Removed elsewhere while the picker was open: nothing is written, and the user hears why.
    ASSERT_TRUE(store->softDeleteItems({lunch.uuid}));
    vc->currencySelectedWithCode("AUD");
    EXPECT_EQ(store->fetchItems({lunch.uuid}).at(0).outputCurrency, "GBP");
    EXPECT_EQ(banner(), "Error");
    EXPECT_EQ(feedback->kinds, std::vector<int>{3});
}

TEST_F(BookmarksScreen, TheRowSheetLiftsTheCardClearOfTheTopBarAndGivesItBack) {
    for (int i = 0; i < 6; ++i)
        add("Row " + std::to_string(i), 600.0 * i, "USD", i + 1);
    open();
    // Scroll until the third row's top lies 10 points under the top bar's lower edge.
    const double bar = vc->topbarContainerView()->frame().height();
    auto rowTop = [&] { return table->convertRectTo(table->rectForRow({0, 2}), vc->view().get()).minY(); };
    table->setContentOffset(ui::Point{0, table->contentOffset().y + rowTop() - (bar + 10)});
    window->layoutIfNeeded();
    ASSERT_TRUE(vc->isRowUnderTopBar({0, 2}));

    vc->showRowActions({0, 2});
    EXPECT_FALSE(sheet()) << "the row moves first";
    time.advance(0.4);
    drain();
    window->layoutIfNeeded();
    EXPECT_DOUBLE_EQ(rowTop(), bar + 40);
    auto alert = std::dynamic_pointer_cast<HKAlertController>(sheet());
    ASSERT_TRUE(alert);
    auto row = cell<BookmarkDefaultCell>({0, 2});
    ASSERT_TRUE(row);
    ASSERT_TRUE(alert->alertHeaderView()) << "the card's snapshot heads the sheet";
    EXPECT_EQ(alert->sourceHeaderStartRect(), cardFrame(*row));
    EXPECT_EQ(alert->sourceHeaderFinalRect(), cardFrame(*row));

    time.advance(1);
    drain();
    EXPECT_TRUE(row->isHidden()) << "the card stands in the sheet, not in the list";
    EXPECT_EQ(row->alpha(), 1);
    alert->dismissAlertController(*alert->cancelAction());
    time.advance(1);
    drain();
    EXPECT_FALSE(row->isHidden());
    EXPECT_FALSE(sheet());
}

TEST_F(BookmarksScreen, ASharedSelectionEndsMultiSelectACancelledShareKeepsIt) {
    add("first", 3600, "USD", 1);
    add("second", 7200, "USD", 2);
    open();
    vc->setSelectionMode(true);
    cell<BookmarkDefaultCell>({0, 1})->selectTapped();
    auto share = [&] {
        return std::dynamic_pointer_cast<ui::ActivityViewController>(pickFromMoreMenu("Share Selected"));
    };
    auto activity = share();
    ASSERT_TRUE(activity);
    const std::string text = *activity->activityItems().at(0).text;
    EXPECT_NE(text.find("first"), std::string::npos);
    EXPECT_EQ(text.find("second"), std::string::npos) << "only the selection";
    activity->complete(std::nullopt);
    time.advance(1);
    drain();
    EXPECT_TRUE(vc->selectionMode()) << "cancelled: the selection stays";
    EXPECT_EQ(vc->selectedUUIDs().size(), 1u);

    activity = share();
    ASSERT_TRUE(activity);
    activity->complete("com.apple.UIKit.activity.Message");
    time.advance(1);
    drain();
    EXPECT_FALSE(vc->selectionMode());
    EXPECT_TRUE(vc->selectedUUIDs().empty());
}

TEST_F(BookmarksScreen, TheConvertersCursorsHideWhileAValueIsEditedAndComeBackAsItsExpressionSays) {
    struct Panel final : BookmarksVCConverter {
        std::shared_ptr<ui::View> cursor = ui::make<ui::View>(), small = ui::make<ui::View>(),
                                  expression = ui::make<ui::View>();
        std::shared_ptr<ui::View> cursorView() const override { return cursor; }
        std::shared_ptr<ui::View> cursorViewSmall() const override { return small; }
        std::shared_ptr<ui::View> inputExpressionLabel() const override { return expression; }
    };
    auto lunch = add("Lunch", 3600, "USD", 10);
    open();
    auto panel = std::make_shared<Panel>();
    vc->setConverterVC(panel);
    struct Case {
        bool showCursor, expressionHidden;
        bool cursorHidden, smallHidden;
    };
    for (auto c : {Case{true, true, false, true}, Case{true, false, true, false},
                   Case{false, true, true, true}, Case{false, false, true, false}}) {
        SCOPED_TRACE(testing::Message() << c.showCursor << c.expressionHidden);
        UserDefaultsManager::shared().setBool(c.showCursor, SettingsKey::isShowCursor);
        panel->expression->setHidden(c.expressionHidden);
        panel->cursor->setHidden(false);
        panel->small->setHidden(false);
        vc->beginValueEditing(lunch);
        EXPECT_TRUE(panel->cursor->isHidden());
        EXPECT_TRUE(panel->small->isHidden());
        vc->saveEditedValue();
        EXPECT_EQ(panel->cursor->isHidden(), c.cursorHidden);
        EXPECT_EQ(panel->small->isHidden(), c.smallHidden);
    }
}

TEST_F(BookmarksScreen, ThePopoversOfTheListGoAtOnceWhenTappedAway) {
    add("Lunch", 3600, "USD", 10);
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
    EXPECT_EQ(popover->delegate().get(), static_cast<ui::AdaptivePresentationControllerDelegate*>(vc.get()));
    auto container = popover->containerView();
    ASSERT_TRUE(container);
    ASSERT_TRUE(popover->attemptInteractiveDismissal());
    EXPECT_EQ(container->alpha(), 0) << "no fade";
    time.advance(1);
    drain();
    EXPECT_FALSE(sheet());

    // Sharing from the menu: the activity sheet is a popover at the more button too.
    auto activity =
        std::dynamic_pointer_cast<ui::ActivityViewController>(pickFromMoreMenu("Share All Of Them"));
    ASSERT_TRUE(activity);
    ASSERT_TRUE(activity->popoverPresentationController());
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
        if (!menu) return false;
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
    pushed->setStore(store);
    pushed->setRateLookup(screenRate);
    auto nav = vc->navigationController();
    nav->pushViewController(pushed, false);
    time.advance(1);
    drain();
    window->layoutIfNeeded();
    EXPECT_FALSE(pushed->topbarOtherBtn()->isHidden());
    EXPECT_FALSE(pushed->topbarCloseBtn()->isHidden());
    EXPECT_TRUE(opensMenu(*pushed->topbarCloseBtn()));
    pushed->topbarOtherBtn()->sendActions(ui::touchUpInside);
    time.advance(1);
    drain();
    EXPECT_EQ(nav->topViewController(), vc) << "back pops the list";
}

TEST_F(BookmarksScreen, RemovingFromTheMoreMenuAsksFirst) {
    auto lunch = add("Lunch", 3600, "USD", 10);
    open();
    auto removed = [&] { return store->fetchItems({lunch.uuid}).at(0).isDeleted; };
    // "Remove All" from the more menu: the confirmation it brings up.
    auto ask = [&] { return std::dynamic_pointer_cast<ui::AlertController>(pickFromMoreMenu("Remove All")); };
    auto confirm = ask();
    ASSERT_TRUE(confirm);
    EXPECT_EQ(confirm->title(), "Are you sure ?");
    EXPECT_EQ(confirm->message(), "All items will be deleted immediately. You can\u2019t undo this action.");
    EXPECT_EQ(feedback->kinds.back(), 10);
    EXPECT_FALSE(removed()) << "nothing goes before the answer";
    ASSERT_EQ(confirm->actions().size(), 2u);
    EXPECT_EQ(confirm->actions()[1].title(), "Cancel");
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

TEST_F(BookmarksScreen, TheTitleEditorFloatsTheCardAboveTheKeyboardAndSavesAsItGoes) {
    auto taxi = add("", 3600, "USD", 10);
    open();
    struct KeyboardHeight {
        explicit KeyboardHeight(double h) { ui::setOnScreenKeyboardHeight(h); }
        ~KeyboardHeight() { ui::setOnScreenKeyboardHeight(0); }
    };
    auto overlay = vc->bookmarkTFContainerView();
    for (auto [keyboard, title] : {std::pair{100.0, "Taxi"}, std::pair{400.0, ""}}) {
        SCOPED_TRACE(keyboard);
        KeyboardHeight height(keyboard);
        auto row = cell<BookmarkDefaultCell>({0, 0});
        ASSERT_TRUE(row);
        const ui::Rect card = cardFrame(*row);
        vc->beginTitleEditing({0, 0});
        EXPECT_TRUE(row->isHidden()) << "the card floats instead of the row";
        EXPECT_TRUE(vc->bookmarkTF()->isFirstResponder());
        // The keyboard's height takes in the 44 points of its bar.
        const double top =
            std::max(25.0, vc->view()->bounds().height() - (keyboard + 44 + card.height() + 100));
        EXPECT_EQ(overlay->frame(), (ui::Rect{card.minX(), top, card.width(), card.height()}));
        EXPECT_EQ(table->alpha(), 0);
        EXPECT_EQ(vc->topbarContainerView()->alpha(), 0);

        // The keyboard carries the "Done" bar, on top of the keyboard.
        auto bar = vc->kbToolbar();
        ASSERT_TRUE(bar);
        EXPECT_FALSE(bar->isHidden());
        EXPECT_EQ(bar->frame().maxY(), vc->view()->bounds().height() - keyboard);
        EXPECT_EQ(bookmarkTFAccessory(), bar);

        vc->bookmarkTF()->setText(title);
        // Saved by the return key, then by "Done".
        if (*title)
            vc->textFieldShouldReturn(*vc->bookmarkTF());
        else
            bar->kbDismissBtn()->sendActions(ui::touchUpInside);
        EXPECT_TRUE(bar->isHidden());
        EXPECT_EQ(store->fetchItems({taxi.uuid}).at(0).title, title);
        EXPECT_EQ(overlay->frame(), card) << "back to its row";
        EXPECT_EQ(table->alpha(), 1);
        EXPECT_EQ(vc->topbarContainerView()->alpha(), 1);
        time.advance(1);
        drain();
        EXPECT_TRUE(overlay->isHidden());
        auto refreshed = cell<BookmarkDefaultCell>({0, 0});
        ASSERT_TRUE(refreshed);
        EXPECT_FALSE(refreshed->isHidden());
        EXPECT_EQ(refreshed->titleLabel()->text(), *title ? title : " ");
    }
}

TEST_F(BookmarksScreen, TheListsIndicatorShowsWhileDraggingInTheThemesColours) {
    for (int i = 0; i < 6; ++i)
        add("Row " + std::to_string(i), 600.0 * i, "USD", i + 1);
    UserDefaultsManager::shared().setThemeModeSelected(1);
    open();
    std::shared_ptr<KTWatchScrollIndicator> indicator;
    for (const auto& v : vc->mainContainerView()->subviews())
        if (!indicator) indicator = std::dynamic_pointer_cast<KTWatchScrollIndicator>(v);
    ASSERT_TRUE(indicator) << "attached inside the main container";
    EXPECT_EQ(indicator->indicatorView()->backgroundColor(), graphics::Color::hsb(0, 0, 0.025, 0.5));

    vc->scrollViewWillBeginDragging(*table);
    EXPECT_EQ(indicator->alpha(), 1);
    vc->scrollViewDidEndDragging(*table, false);
    time.advance(1);
    drain();
    EXPECT_EQ(indicator->alpha(), 0) << "faded out once the drag ends";
}

TEST_F(BookmarksScreen, CardTextFollowsTheUsersTextSizeAndBoldText) {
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
    for (const auto& c :
         {Case{row->titleLabel(), 22.5, W::semibold}, Case{row->inputLabel(), 25.5, W::medium},
          Case{row->inputCurrencyCodeLabel(), 24, W::medium},
          Case{row->conversionRateLabel(), 18, W::medium}}) {
        SCOPED_TRACE(c.size);
        EXPECT_DOUBLE_EQ(c.label->font().pointSize, c.size);
        EXPECT_EQ(c.label->font().weight, c.weight);
    }
}

TEST_F(BookmarksScreen, EmbeddedTheListOpensThePickerAsASheetThatThePickCloses) {
    auto lunch = add("Lunch", 3600, "USD", 10);
    prepare(false, "iPad Pro (12.9-inch)", ui::Rect{0, 0, 1024, 1366});
    vc->setForceHideCloseBtn(true);
    presenter->addChild(vc);
    presenter->view()->addSubview(vc->view());
    vc->didMoveToParent(presenter.get());
    time.advance(1);
    drain();

    auto item = vc->model().item({0, 0});
    ASSERT_TRUE(item);
    vc->editItemCurrency(*item, "EUR", BookmarkListActions::EditMode::outputCurrency);
    time.advance(1);
    drain();
    auto picker = std::dynamic_pointer_cast<CurrencyVC>(presenter->presentedViewController());
    ASSERT_TRUE(picker);
    vc->currencySelectedWithCode("CHF");
    time.advance(1);
    drain();
    EXPECT_EQ(store->fetchItems({lunch.uuid}).at(0).outputCurrency, "CHF");
    EXPECT_FALSE(presenter->presentedViewController()) << "the sheet closes with the pick";
}
