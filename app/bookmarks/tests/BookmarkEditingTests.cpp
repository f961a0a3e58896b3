// Editing from the list: titles, values and currencies go to the record they were opened for;
// the row sheet and the converter's cursors while a value is edited.
#include <gtest/gtest.h>

#include "app/bookmarks/tests/support/BookmarksScreenTest.hpp"

using namespace bookmarks_testing;

// Runs two editors in turn: the title editor loses its record before the save and must write
// nothing, then the value editor saves to the record that is left.
TEST_F(BookmarksScreen, EditorsSaveToTheirRecordAndNothingOnceItIsGone) {
    auto lunch = add("Lunch", 3600, "USD", 12.5);
    auto other = add("Other", 7200, "USD", 1);
    open();

    // The title editor over the second row; the record is removed remotely before the save.
    vc->beginTitleEditing({0, 1});
    ASSERT_FALSE(vc->bookmarkTF()->isHidden());
    EXPECT_EQ(vc->bookmarkTF()->text(), "Lunch");
    // A soft delete leaves the row in the table, which is why its title can still be fetched and
    // compared below.
    ASSERT_TRUE(store->softDeleteItems({lunch.uuid}));
    vc->bookmarkTF()->setText("Dinner");
    vc->textFieldShouldReturn(*vc->bookmarkTF());
    // The editor closes over time, so the test's clock is moved on and the queued work run before
    // the views are checked.
    time.advance(1);
    drain();
    EXPECT_TRUE(vc->bookmarkTF()->isHidden());
    EXPECT_TRUE(vc->bookmarkTFContainerView()->isHidden());
    EXPECT_EQ(store->fetchItems({lunch.uuid}).at(0).title, "Lunch") << "nothing written for a gone record";

    // The value editor accepts only plain numbers while typing, whatever the locale.
    drain();
    // With "Lunch" gone, "Other" has moved up to the first row; the uuid check makes sure the
    // value goes to it.
    auto item = vc->model().item({0, 0});
    ASSERT_TRUE(item);
    ASSERT_EQ(item->uuid, other.uuid);
    vc->beginValueEditing(*item);
    auto& field = *vc->inputValueTF();
    // The whole amount 1 is shown without decimals.
    EXPECT_EQ(field.text(), "1");
    EXPECT_FALSE(vc->kbInputValueAccessoryView()->isHidden());
    struct Case {
        const char* typed;
        bool accepted;
    };
    // Each text is proposed at the end of "1" and never put in, so the cases do not build on one
    // another: "12." and "1e3" pass as steps towards a number, while "1,5" and "1a" are turned
    // away.
    for (auto [typed, accepted] : {Case{"2.", true}, Case{"e3", true}, Case{",5", false}, Case{"a", false}}) {
        EXPECT_EQ(vc->shouldChangeCharacters(field, {field.text().size(), 0}, typed), accepted) << typed;
    }
    // Saving reads the exponent as well: 2.5e1 is 2.5 times 10, so 25 is stored.
    field.setText("2.5e1");
    vc->saveEditedValue();
    EXPECT_DOUBLE_EQ(store->fetchItems({other.uuid}).at(0).inputValue, 25);
    EXPECT_TRUE(vc->kbInputValueAccessoryView()->isHidden());
    EXPECT_EQ(table->alpha(), 1);
}

// Calls the list as the picker's delegate instead of tapping in the picker, so each pick must find
// its record and its field from the edit begun before it.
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
    // The cast gives the delegate part of the list, so that both sides of the comparison have the
    // same pointer type.
    EXPECT_EQ(picker->delegate().get(), static_cast<CurrencyVCDelegate*>(vc.get()));
    EXPECT_TRUE(vc->respondsTo(CurrencyVCDelegate::Op::selectedWithCode));

    vc->currencySelectedWithCode("JPY");
    EXPECT_EQ(store->fetchItems({lunch.uuid}).at(0).inputCurrency, "JPY");
    EXPECT_EQ(banner(), "Saved!");
    // The second edit differs in its mode, so this pick must reach the output currency.
    vc->editItemCurrency(*item, "EUR", Mode::outputCurrency);
    vc->currencySelectedWithCode("GBP");
    EXPECT_EQ(store->fetchItems({lunch.uuid}).at(0).outputCurrency, "GBP");
    EXPECT_TRUE(feedback->kinds.empty());

    // Removed elsewhere while the picker was open: nothing is written, and the user hears why.
    ASSERT_TRUE(store->softDeleteItems({lunch.uuid}));
    // No new edit is begun here, so the pick still belongs to the output edit above; GBP staying
    // in place shows that nothing was written.
    vc->currencySelectedWithCode("AUD");
    EXPECT_EQ(store->fetchItems({lunch.uuid}).at(0).outputCurrency, "GBP");
    EXPECT_EQ(banner(), "Error");
    // The list was empty after both good saves, so this one entry comes from the failed pick.
    EXPECT_EQ(feedback->kinds, std::vector<int>{3});
}

// Follows a row partly covered by the bar through the whole life of its sheet: it scrolls clear,
// its card moves into the sheet, and cancelling brings it back.
TEST_F(BookmarksScreen, TheRowSheetLiftsTheCardClearOfTheTopBarAndGivesItBack) {
    for (int i = 0; i < 6; ++i)
        add("Row " + std::to_string(i), 600.0 * i, "USD", i + 1);
    open();
    // Scroll until the third row's top lies 10 points under the top bar's lower edge.
    const double bar = vc->topbarContainerView()->frame().height();
    // A lambda, because the position has to be measured afresh after each scroll.
    auto rowTop = [&] { return table->convertRectTo(table->rectForRow({0, 2}), vc->view().get()).minY(); };
    // Scrolls by the distance still missing. With a bar of 100 and the row at 300, the offset
    // grows by 300 - 110 = 190 and the row comes to rest at 110.
    table->setContentOffset(ui::Point{0, table->contentOffset().y + rowTop() - (bar + 10)});
    window->layoutIfNeeded();
    // Guards the set-up: unless the row counts as covered, the sheet would have no reason to move
    // it first.
    ASSERT_TRUE(vc->isRowUnderTopBar({0, 2}));

    vc->showRowActions({0, 2});
    EXPECT_FALSE(sheet()) << "the row moves first";
    time.advance(0.4);
    drain();
    window->layoutIfNeeded();
    // The row started 10 points below the bar and ends 40 below it, so it was moved by 30.
    EXPECT_DOUBLE_EQ(rowTop(), bar + 40);
    auto alert = std::dynamic_pointer_cast<HKAlertController>(sheet());
    ASSERT_TRUE(alert);
    auto row = cell<BookmarkDefaultCell>({0, 2});
    ASSERT_TRUE(row);
    ASSERT_TRUE(alert->alertHeaderView()) << "the card's snapshot heads the sheet";
    // Start and end are the same rectangle, measured after the scroll, so the card does not travel
    // as the sheet opens.
    EXPECT_EQ(alert->sourceHeaderStartRect(), cardFrame(*row));
    EXPECT_EQ(alert->sourceHeaderFinalRect(), cardFrame(*row));

    time.advance(1);
    drain();
    EXPECT_TRUE(row->isHidden()) << "the card stands in the sheet, not in the list";
    // The row is hidden by its flag alone; its alpha is left at 1, so clearing the flag is enough
    // to bring it back.
    EXPECT_EQ(row->alpha(), 1);
    alert->dismissAlertController(*alert->cancelAction());
    time.advance(1);
    drain();
    EXPECT_FALSE(row->isHidden());
    EXPECT_FALSE(sheet());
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
    // With the cursor setting on, a hidden expression brings back the large cursor and a visible
    // one the small cursor. With the setting off, both stay hidden either way.
    for (auto c : {Case{true, true, false, true}, Case{true, false, true, false},
                   Case{false, true, true, true}, Case{false, false, true, false}}) {
        SCOPED_TRACE(testing::Message() << c.showCursor << c.expressionHidden);
        UserDefaultsManager::shared().setBool(c.showCursor, SettingsKey::isShowCursor);
        panel->expression->setHidden(c.expressionHidden);
        // Both cursors are shown first, so finding them hidden below proves that beginning the
        // edit hid them.
        panel->cursor->setHidden(false);
        panel->small->setHidden(false);
        vc->beginValueEditing(lunch);
        EXPECT_TRUE(panel->cursor->isHidden());
        EXPECT_TRUE(panel->small->isHidden());
        // Saved with the text untouched, as only the end of editing matters here.
        vc->saveEditedValue();
        EXPECT_EQ(panel->cursor->isHidden(), c.cursorHidden);
        EXPECT_EQ(panel->small->isHidden(), c.smallHidden);
    }
}

TEST_F(BookmarksScreen, TheTitleEditorFloatsTheCardAboveTheKeyboardAndSavesAsItGoes) {
    auto taxi = add("", 3600, "USD", 10);
    open();
    // The keyboard height is global to the process. The destructor puts it back to 0 even when an
    // ASSERT leaves the test early, so it cannot leak into the next one.
    struct KeyboardHeight {
        explicit KeyboardHeight(double h) { ui::setOnScreenKeyboardHeight(h); }
        ~KeyboardHeight() { ui::setOnScreenKeyboardHeight(0); }
    };
    auto overlay = vc->bookmarkTFContainerView();
    // The rounds share one record: the first gives it a title above a low keyboard, the second
    // clears that title above a high one.
    for (auto [keyboard, title] : {std::pair{100.0, "Taxi"}, std::pair{400.0, ""}}) {
        SCOPED_TRACE(keyboard);
        KeyboardHeight height(keyboard);
        auto row = cell<BookmarkDefaultCell>({0, 0});
        ASSERT_TRUE(row);
        // Measured while the card is still in its row, since the return to this place is checked
        // later.
        const ui::Rect card = cardFrame(*row);
        vc->beginTitleEditing({0, 0});
        EXPECT_TRUE(row->isHidden()) << "the card floats instead of the row";
        EXPECT_TRUE(vc->bookmarkTF()->isFirstResponder());
        // The keyboard's height takes in the 44 points of its bar.
        const double top =
            std::max(25.0, vc->view()->bounds().height() - (keyboard + 44 + card.height() + 100));
        // In a view 600 points high with a card of 80, the low keyboard gives 600 - 324 = 276. The
        // high one gives 600 - 624 = -24, which the lower limit lifts to 25.
        EXPECT_EQ(overlay->frame(), (ui::Rect{card.minX(), top, card.width(), card.height()}));
        EXPECT_EQ(table->alpha(), 0);
        EXPECT_EQ(vc->topbarContainerView()->alpha(), 0);

        // The keyboard carries the "Done" bar, on top of the keyboard.
        auto bar = vc->kbToolbar();
        ASSERT_TRUE(bar);
        EXPECT_FALSE(bar->isHidden());
        // The bar's lower edge lies on the keyboard's upper edge.
        EXPECT_EQ(bar->frame().maxY(), vc->view()->bounds().height() - keyboard);
        EXPECT_EQ(bookmarkTFAccessory(), bar);

        vc->bookmarkTF()->setText(title);
        // Saved by the return key, then by "Done".
        if (*title)
            vc->textFieldShouldReturn(*vc->bookmarkTF());
        else
            bar->kbDismissBtn()->sendActions(ui::touchUpInside);
        // Checked before the clock moves: the title is stored and the frames and alphas are at
        // their final values at once, and only the overlay's hiding waits for the time to pass.
        EXPECT_TRUE(bar->isHidden());
        EXPECT_EQ(store->fetchItems({taxi.uuid}).at(0).title, title);
        EXPECT_EQ(overlay->frame(), card) << "back to its row";
        EXPECT_EQ(table->alpha(), 1);
        EXPECT_EQ(vc->topbarContainerView()->alpha(), 1);
        time.advance(1);
        drain();
        EXPECT_TRUE(overlay->isHidden());
        // The cell is fetched again, because the save may have refreshed the row and the earlier
        // pointer could be out of date.
        auto refreshed = cell<BookmarkDefaultCell>({0, 0});
        ASSERT_TRUE(refreshed);
        EXPECT_FALSE(refreshed->isHidden());
        // An empty title is stored as empty but shown as a single space.
        EXPECT_EQ(refreshed->titleLabel()->text(), *title ? title : " ");
    }
}

// Here the list is a child of another controller, and the picker must be presented over that
// controller instead of being pushed.
TEST_F(BookmarksScreen, EmbeddedTheListOpensThePickerAsASheetThatThePickCloses) {
    auto lunch = add("Lunch", 3600, "USD", 10);
    prepare(false, "iPad Pro (12.9-inch)", ui::Rect{0, 0, 1024, 1366});
    vc->setForceHideCloseBtn(true);
    // The usual order for a child controller: it is added, then its view, and then it is told that
    // the move is complete.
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
    // The test never dismisses the picker itself, so its absence here is the work of the pick.
    EXPECT_FALSE(presenter->presentedViewController()) << "the sheet closes with the pick";
}
