/*
 * Runs the quick action list as a presented screen, from its tiles through editing, reordering and
 * adding to running an entry. The screen fixture opens the list inside a navigation controller,
 * and settle() lets pushes, dismissals and other pending work finish, so results are read after it
 * unless a test looks at the moment before. The stored order is the source of truth and the list's
 * own array has to follow it. Messages to the converter are caught by a recording delegate that
 * also notes the state at that moment, because several tests are about order: stored before told,
 * or told after closing.
 */
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/interface-kit/HKAlertAction.hpp"
#include "app/interface-kit/HKAlertController.hpp"
#include "app/preferences/ThemeManager.hpp"
#include "app/quick-actions/QACell.hpp"
#include "app/quick-actions/QAEditCurrencyRounding.hpp"
#include "app/quick-actions/QAEditCustomConversion.hpp"
#include "app/quick-actions/QAEditCustomFee.hpp"
#include "app/quick-actions/QAEditCustomRate.hpp"
#include "app/quick-actions/QuickActionVC.hpp"
#include "app/quick-actions/tests/support/ScreenFixture.hpp"

using quick_actions_testing::ScreenFixture;

namespace {

// Records each message with the fee stored and whether the list was still on screen when it came.
class RecordingDelegate final : public QuickActionVCDelegate {
  public:
    // A snapshot taken while the message is delivered. Codes and rate stay empty and zero for
    // messages that carry none.
    struct Message {
        std::string name;
        std::vector<std::string> codes;
        double rate = 0;
        double taxValue = 0;
        bool listOnScreen = false;
    };
    bool respondsTo(Op op) const override { return answeredBy<RecordingDelegate>().contains(op); }
    void kbToggleCurrencyRounding() override { record("rounding"); }
    void kbShare() override { record("share"); }
    void kbAddTransactionfee() override { record("addFee"); }
    void kbSubTransactionfee() override { record("subFee"); }
    void kbQuickCurrencyChangeWithCurrencyArray(const std::vector<std::string>& codes) override {
        record("pair", codes);
    }
    void kbCustomRateWithCurrencyArray(const std::vector<std::string>& codes, double rate) override {
        record("rate", codes, rate);
    }

    // Both readers are optional; when unset, a message records a fee of 0 and a list that is not
    // shown.
    std::function<double()> readTax;
    std::function<bool()> listShown;
    std::vector<Message> messages;

  private:
    // The state is read here and not after the test has settled, since by then the fee would be
    // stored and the list gone whatever the order had been.
    void record(std::string name, std::vector<std::string> codes = {}, double rate = 0) {
        messages.push_back({std::move(name), std::move(codes), rate, readTax ? readTax() : 0,
                            listShown ? listShown() : false});
    }
};

class QuickActionListTest : public ScreenFixture {
  protected:
    // The readers capture the fixture, so the recorder must not receive messages after the test
    // has ended.
    std::shared_ptr<RecordingDelegate> recorder() {
        auto d = std::make_shared<RecordingDelegate>();
        d->readTax = [this] { return taxValue(); };
        d->listShown = [this] { return listIsPresented(); };
        return d;
    }
    // Runs the entry at `row` and lets the dismissal finish.
    void run(int row) {
        // Calls the action directly with section 0, without going through a touch on the tile.
        list->performAction({0, row});
        settle();
    }
};

TEST(QuickActionTileSize, TwoColumnsOfTheRootWidth) {
    // The width grows by half of what the root gains, in whole points: from 375 to 414 the root
    // gains 39 and the tile 19. The height stays at 110.
    const std::vector<std::pair<double, double>> widths{{375, 167}, {414, 186}, {320, 139}};
    for (const auto& [width, tile] : widths) {
        EXPECT_EQ(QuickActionVC::tileSize(width).width, tile) << width;
        EXPECT_EQ(QuickActionVC::tileSize(width).height, 110) << width;
    }
}

TEST_F(QuickActionListTest, TilesShowEveryEntryWithItsTitleAndEditButton) {
    // A fixed word, a lower-case pair, a fee code with one underscore too many and a fee without a
    // number: two entries that can be shown and two that cannot.
    openList({"cam", "cc_eur_usd", "tf_2_Bank_fee", "tf__x"});
    auto grid = list->collectionView();
    ASSERT_EQ(grid->numberOfItems(0), 4);
    auto tile = [&](int row) { return std::dynamic_pointer_cast<QACell>(grid->cellForItem({0, row})); };
    // The cast gives null for a missing or foreign cell, so the tiles are checked before they are
    // used below.
    ASSERT_TRUE(tile(0) && tile(1) && tile(2) && tile(3));
    EXPECT_EQ(tile(0)->titleLabel()->text(), "Camera");
    EXPECT_TRUE(tile(0)->editButton()->isHidden());
    EXPECT_TRUE(tile(0)->titleImageView()->image().has_value());
    EXPECT_EQ(tile(1)->titleLabel()->text(), "EUR to USD");
    EXPECT_FALSE(tile(1)->editButton()->isHidden());
    // Unrecognised and unreadable entries stay, empty, with their edit button.
    EXPECT_EQ(tile(2)->titleLabel()->text(), "");
    EXPECT_FALSE(tile(2)->titleImageView()->image().has_value());
    EXPECT_FALSE(tile(3)->editButton()->isHidden());
    // The expected width is computed from a root width of 320, so the screen under test has to be
    // that wide.
    EXPECT_EQ(grid->frameForItem({0, 0}).width(), QuickActionVC::tileSize(320).width);
}

TEST_F(QuickActionListTest, EditOpensTheEditorOfTheEntryWithItsFields) {
    openList(
        {"cc_eur_usd", "cr_EUR_USD_0.92", "cr_EUR_USD_1,1", "tf__x", "currency_rounding", "share", "junk"});
    auto top = [&] { return nav->topViewController(); };
    // Returns to the list before each edit, so editors do not pile up. Whatever is on top
    // afterwards is the answer: an editor, or the list itself if nothing opened.
    auto edit = [&](int row) {
        nav->popToRootViewController(false);
        settle();
        list->editAction({0, row});
        settle();
        return top();
    };

    auto pair = std::dynamic_pointer_cast<QAEditCustomConversion>(edit(0));
    ASSERT_TRUE(pair);
    EXPECT_EQ(pair->currentMode(), CCMode::edit);
    // The code keeps its stored lower case until something is saved, while the currencies looked
    // up from it carry upper-case codes.
    EXPECT_EQ(pair->stringCodeToSave(), "cc_eur_usd");
    EXPECT_EQ(pair->inputCurrencyObject()->code, "EUR");
    EXPECT_EQ(pair->outputCurrencyObject()->code, "USD");

    auto rate = std::dynamic_pointer_cast<QAEditCustomRate>(edit(1));
    ASSERT_TRUE(rate);
    EXPECT_EQ(rate->exchangeRate(), 0.92);
    EXPECT_EQ(rate->exchangeTextField()->text(), "0.92");

    // A rate that does not read opens nothing; neither do kinds without an editor.
    for (int row : {2, 5, 6})
        EXPECT_EQ(edit(row), list) << row;

    // An unreadable fee still opens its editor with the number left empty, unlike the unreadable
    // rate in row 2.
    auto fee = std::dynamic_pointer_cast<QAEditCustomFee>(edit(3));
    ASSERT_TRUE(fee);
    EXPECT_EQ(fee->exchangeFeeString(), "");
    EXPECT_EQ(fee->exchangeTitleString(), "x");
    EXPECT_EQ(fee->titleTextField()->text(), "x");

    EXPECT_TRUE(std::dynamic_pointer_cast<QAEditCurrencyRounding>(edit(4)));
    EXPECT_TRUE(feedback.kinds().empty()) << "opening an editor plays nothing";
}

TEST_F(QuickActionListTest, MoveWritesTheOrderAndRewritesTheKeypadOrderOnce) {
    openList({"cam", "share", "currency_rounding"});
    // Counts writes, not changes: the keypad order is written again with the same value, which the
    // comparison with the earlier copy shows.
    int keypadWrites = 0;
    auto token =
        settings->observe(UserDefaultsManager::Property::storedBasicKeypadOrder, [&] { ++keypadWrites; });
    const auto keypad = settings->storedBasicKeypadOrder();

    list->moveAction(0, 2);
    EXPECT_EQ(stored(), (std::vector<std::string>{"share", "currency_rounding", "cam"}));
    EXPECT_EQ(list->tableArray(), stored());
    EXPECT_EQ(keypadWrites, 1);
    EXPECT_EQ(settings->storedBasicKeypadOrder(), keypad);

    // Outside the list: nothing is written, the entry stays.
    list->moveAction(0, 3);
    // With three rows, target 3 is one past the end and source -1 lies before the start.
    list->moveAction(-1, 0);
    EXPECT_EQ(stored(), (std::vector<std::string>{"share", "currency_rounding", "cam"}));
    EXPECT_EQ(keypadWrites, 1);
}

TEST_F(QuickActionListTest, MoveKeepsAChangeSyncedInMeanwhile) {
    openList({"cam", "share", "currency_rounding"});
    // Another device put an entry first; the shown row 0 is no longer the stored row 0.
    settings->setStoredQuickActionOrder({"cc_USD_EUR", "cam", "share", "currency_rounding"});
    // The move refers to the rows as shown and is dropped because the stored list has changed.
    // Applied by index, it would have taken out cc_USD_EUR and put it behind share, moving an
    // entry the user did not drag.
    list->moveAction(0, 2);
    EXPECT_EQ(stored(), (std::vector<std::string>{"cc_USD_EUR", "cam", "share", "currency_rounding"}));
    EXPECT_EQ(list->tableArray(), stored()) << "the list shows what is stored";
}

TEST_F(QuickActionListTest, DraggingATileMovesIt) {
    openList({"cam", "share", "currency_rounding"});
    auto grid = list->collectionView();
    ASSERT_TRUE(grid->beginInteractiveMovementForItem({0, 0}));
    // The position is given in the grid's own coordinates. The frame is kept for the cancelled
    // drag below, which aims at the same slot.
    const auto target = grid->frameForItem({0, 2});
    grid->updateInteractiveMovementTargetPosition({target.midX(), target.midY()});
    grid->endInteractiveMovement();
    EXPECT_EQ(stored(), (std::vector<std::string>{"share", "currency_rounding", "cam"}));
    // Moving has to reorder the tiles without adding or losing one.
    EXPECT_EQ(grid->numberOfItems(0), 3);

    // A cancelled drag moves nothing.
    ASSERT_TRUE(grid->beginInteractiveMovementForItem({0, 0}));
    grid->updateInteractiveMovementTargetPosition({target.midX(), target.midY()});
    // The drag has already reached its target here, so the order is written on ending the drag and
    // not while it is under way.
    grid->cancelInteractiveMovement();
    EXPECT_EQ(stored(), (std::vector<std::string>{"share", "currency_rounding", "cam"}));
}

TEST_F(QuickActionListTest, ALongPressDragsATileAndLightsTheTopBarMeanwhile) {
    // Set before the list opens because the bar's colour during the drag is compared with a fixed
    // white.
    settings->setThemeModeSelected(1);
    openList({"cam", "share", "currency_rounding"});
    auto grid = list->collectionView();
    // Touches go to the window, so the tile's centre is converted out of the grid's coordinates; a
    // null target stands for the window.
    auto centre = [&](int row) {
        const auto frame = grid->frameForItem({0, row});
        return grid->convertPointTo({frame.midX(), frame.midY()}, nullptr);
    };
    const auto bar = list->topbarContainerView();

    // Between tiles nothing starts.
    const auto first = grid->frameForItem({0, 0});
    // Five points to the right of the first tile is the gap between the columns, where a long
    // press has no tile to pick up.
    window->sendTouch(ui::TouchPhase::began, grid->convertPointTo({first.maxX() + 5, first.midY()}, nullptr));
    time.advance(1);
    EXPECT_FALSE(list->currentDragIndexpath());
    window->sendTouch(ui::TouchPhase::ended, grid->convertPointTo({first.maxX() + 5, first.midY()}, nullptr));
    settle();

    window->sendTouch(ui::TouchPhase::began, centre(0));
    // One second is long enough for the press to be taken as a drag.
    time.advance(1);
    ASSERT_TRUE(list->currentDragIndexpath());
    EXPECT_EQ(bar->backgroundColor(), graphics::Color::white(1));
    // Clipping is off during the drag, so a tile can be drawn beyond the grid's edges; it has to
    // be on again afterwards.
    EXPECT_FALSE(grid->clipsToBounds());
    window->sendTouch(ui::TouchPhase::moved, centre(2));
    window->sendTouch(ui::TouchPhase::ended, centre(2));
    settle();
    EXPECT_EQ(stored(), (std::vector<std::string>{"share", "currency_rounding", "cam"}));
    // Releasing undoes the drag's visible state: the bar is fully transparent again, and below the
    // grid clips and no dragged row is left.
    EXPECT_EQ(bar->backgroundColor(), (graphics::Color{0, 0, 0, 0}));
    EXPECT_TRUE(grid->clipsToBounds());
    EXPECT_FALSE(list->currentDragIndexpath());
}

TEST_F(QuickActionListTest, ThePlusButtonOffersTheThreeEditorsInAddMode) {
    // The editors opened for adding start from the current currencies, so these are set first and
    // expected in the editor below.
    UserDefaultsManager::setInputCurrencyCode("GBP");
    UserDefaultsManager::setOutputCurrencyCode("JPY");
    openList({"cam"});
    list->topbarOtherBtn()->sendActions(ui::touchUpInside);
    settle();
    // The sheet may be presented by the list or by its navigation controller, so both are asked.
    auto sheet = std::dynamic_pointer_cast<HKAlertController>(
        list->presentedViewController() ? list->presentedViewController() : nav->presentedViewController());
    ASSERT_TRUE(sheet);
    ASSERT_EQ(sheet->alertTopActionStackView()->arrangedSubviews().size(), 3u);
    auto first =
        std::dynamic_pointer_cast<HKAlertAction>(sheet->alertTopActionStackView()->arrangedSubviews()[0]);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->currentTitle(), "New Conversion Action");
    // Dismissing the sheet with an action runs that action, which pushes the editor; this needs
    // settling before the top controller is read.
    sheet->dismissAlertController(*first);
    settle();
    auto pair = std::dynamic_pointer_cast<QAEditCustomConversion>(nav->topViewController());
    ASSERT_TRUE(pair);
    EXPECT_EQ(pair->currentMode(), CCMode::add);
    EXPECT_EQ(pair->inputCurrencyObject()->code, "GBP");
    EXPECT_EQ(pair->outputCurrencyObject()->code, "JPY");

    nav->popViewController(false);
    list->openRateEditor();
    settle();
    auto rate = std::dynamic_pointer_cast<QAEditCustomRate>(nav->topViewController());
    ASSERT_TRUE(rate);
    // A new rate starts as the text "1.0". It is saved as text, so the stored code ends in 1.0 and
    // not in 1.
    EXPECT_EQ(rate->exchangeTextField()->text(), "1.0");
    ASSERT_TRUE(rate->save());
    EXPECT_EQ(stored().back(), "cr_GBP_JPY_1.0");
}

TEST_F(QuickActionListTest, EditorTitlesShowWholeOnTheSmallPhone) {
    openList({"cc_eur_usd", "cr_EUR_USD_0.92", "tf_ATM_1.5"});
    // Also false when the list itself is still on top, so a tap that opened no editor fails the
    // test and does not pass on the list's own title.
    const auto titleShown = [&] {
        auto editor = std::dynamic_pointer_cast<HKModalViewContoller>(nav->topViewController());
        return editor && editor != list && editor->topbarTitleLabel()->showsWholeText();
    };
    // Added from the plus button's sheet.
    for (const char* kind : {"New Conversion Action", "New Custom Exchange Rate", "New Transaction Fee"}) {
        nav->popToRootViewController(false);
        settle();
        // Goes through real taps, first on the plus button and then on the sheet's row, so both
        // must be reachable on the small screen.
        ASSERT_TRUE(window->tapAccessibilityIdentifier("TopBarOtherButton")) << kind;
        settle();
        ASSERT_TRUE(window->tapAccessibilityIdentifier(kind)) << kind;
        settle();
        EXPECT_TRUE(titleShown()) << kind;
    }
    // Edited from a tile's edit button.
    for (int row = 0; row < 3; ++row) {
        nav->popToRootViewController(false);
        settle();
        auto cell = std::dynamic_pointer_cast<QACell>(list->collectionView()->cellForItem({0, row}));
        ASSERT_TRUE(cell) << row;
        const auto& edit = *cell->editButton();
        // The button's centre is converted to window coordinates, because the tap is delivered to
        // the window and has to find the button by itself.
        window->tap(edit.convertPointTo(edit.bounds().center(), nullptr));
        settle();
        EXPECT_TRUE(titleShown()) << row;
    }
}

TEST_F(QuickActionListTest, HoldingThePlusButtonOffersTheOptionsWhoseFirstLeadsToTheAddSheet) {
    openList({"cam"});
    auto plus = list->topbarOtherBtn();
    const auto centre = plus->convertPointTo({plus->bounds().midX(), plus->bounds().midY()}, nullptr);
    window->sendTouch(ui::TouchPhase::began, centre);
    // Long enough to count as a hold, so the release afterwards must not act as a plain tap that
    // opens the add sheet at once.
    time.advance(1);
    window->sendTouch(ui::TouchPhase::ended, centre);
    settle();
    // Asked anew each time, because the first option replaces one sheet with another.
    auto presented = [&] {
        return std::dynamic_pointer_cast<HKAlertController>(list->presentedViewController()
                                                                ? list->presentedViewController()
                                                                : nav->presentedViewController());
    };
    auto options = presented();
    ASSERT_TRUE(options);
    auto titles = [](const HKAlertController& sheet) {
        std::vector<std::string> out;
        for (const auto& v : sheet.alertTopActionStackView()->arrangedSubviews())
            if (auto a = std::dynamic_pointer_cast<HKAlertAction>(v))
                out.push_back(a->currentTitle().value_or(""));
        return out;
    };
    EXPECT_EQ(titles(*options), (std::vector<std::string>{"New Quick Action", "Edit Mode", "Reorder"}));
    options->dismissAlertController(
        *std::dynamic_pointer_cast<HKAlertAction>(options->alertTopActionStackView()->arrangedSubviews()[0]));
    settle();
    auto add = presented();
    ASSERT_TRUE(add);
    // Guards against reading the old options sheet again, which would make the check of its titles
    // meaningless.
    EXPECT_NE(add, options);
    EXPECT_EQ(titles(*add).front(), "New Conversion Action");
}

// The tile lights while pressed and the press does not keep the grid from running the tile.
TEST_F(QuickActionListTest, APressedTileLightsUntilReleasedAndStillRuns) {
    openList({"currency_rounding", "cam"}, recorder());
    auto grid = list->collectionView();
    auto cell = grid->cellForItem({0, 1});
    // The colour at rest is read before the touch, to compare with after the release.
    const auto resting = cell->backgroundColor();
    const auto frame = grid->frameForItem({0, 1});
    const auto centre = grid->convertPointTo({frame.midX(), frame.midY()}, nullptr);
    window->sendTouch(ui::TouchPhase::began, centre);
    // The tile lights as soon as the finger is down; no time is advanced in between.
    EXPECT_EQ(cell->backgroundColor(), ThemeManager::elevatedBackgroundColor());
    // Without this, equal colours at rest and when pressed would let the test pass with no
    // highlight at all.
    EXPECT_NE(resting, ThemeManager::elevatedBackgroundColor());
    window->sendTouch(ui::TouchPhase::ended, centre);
    EXPECT_EQ(cell->backgroundColor(), resting);
    settle();
    EXPECT_EQ(nav->viewControllers().size(), 2u); // the camera entry ran

    // A press the system cancels does not leave the tile lit.
    nav->popViewController(false);
    settle();
    // Fetched again after coming back, since the grid need not show the same cell object as
    // before.
    auto again = grid->cellForItem({0, 1});
    window->sendTouch(ui::TouchPhase::began, centre);
    EXPECT_EQ(again->backgroundColor(), ThemeManager::elevatedBackgroundColor());
    window->sendTouch(ui::TouchPhase::cancelled, centre);
    // A cancelled press puts the resting colour back just as a release does.
    EXPECT_EQ(again->backgroundColor(), resting);
}

TEST_F(QuickActionListTest, AFeeNotAppliedIsStoredBeforeTheConverterHearsOfIt) {
    auto d = recorder();
    // Caption off and nothing stored, so the fee of 1.5 counts as not applied and running the
    // entry adds it.
    setTax(false, 0);
    openList({"tf_1.5_ATM fee"}, d);
    run(0);
    ASSERT_EQ(d->messages.size(), 1u);
    EXPECT_EQ(d->messages[0].name, "addFee");
    // The value read during the message is already 1.5, which shows that the fee was stored before
    // the converter was told.
    EXPECT_EQ(d->messages[0].taxValue, 1.5);
    EXPECT_FALSE(listIsPresented());
    EXPECT_EQ(feedback.kinds().front(), 8);

    // Applied (caption on, same fee; or the stored 0 standing for 2.5): removed, fee unchanged.
    const std::vector<std::tuple<std::string, double, std::string>> cases{
        {"tf_1.5_ATM fee", 1.5, "subFee"}, {"tf_2.5_Card", 0, "subFee"}, {"tf_3_Card", 1.5, "addFee"}};
    // A stored 1.5 matches the first fee, and a stored 0 matches 2.5, so both are removed and the
    // stored value stays. The 3 does not match 1.5, so it is added and replaces the stored value.
    for (const auto& [code, stored, expected] : cases) {
        setTax(true, stored);
        d->messages.clear();
        openList({code}, d);
        run(0);
        ASSERT_EQ(d->messages.size(), 1u) << code;
        EXPECT_EQ(d->messages[0].name, expected) << code;
        // The one case that adds has a fee of 3, hence the fixed number.
        EXPECT_EQ(taxValue(), expected == "addFee" ? 3 : stored) << code;
    }
}

TEST_F(QuickActionListTest, EachKindSendsItsMessageAndClosesAsItShould) {
    auto d = recorder();
    openList(
        {"cc_eur_usd", "cr_EUR_usd_0.5", "cr_EUR_USD_1,1", "currency_rounding", "convert_together", "junk"},
        d);
    // Running an entry that closes the list ends that screen, so the list is opened again from the
    // stored order before the next row.
    run(0);
    ASSERT_EQ(d->messages.size(), 1u);
    EXPECT_EQ(d->messages[0].name, "pair");
    EXPECT_EQ(d->messages[0].codes, (std::vector<std::string>{"eur", "usd"})) << "passed on as stored";
    EXPECT_FALSE(listIsPresented());

    openList(stored(), d);
    run(1);
    ASSERT_EQ(d->messages.size(), 2u);
    EXPECT_EQ(d->messages[1].codes, (std::vector<std::string>{"EUR", "usd"}));
    // The rate reaches the converter as a parsed number, while the codes keep the mixed case they
    // were stored in.
    EXPECT_EQ(d->messages[1].rate, 0.5);

    // A rate that does not read only closes the list.
    openList(stored(), d);
    run(2);
    EXPECT_EQ(d->messages.size(), 2u);
    EXPECT_FALSE(listIsPresented());

    openList(stored(), d);
    run(3);
    ASSERT_EQ(d->messages.size(), 3u);
    EXPECT_EQ(d->messages[2].name, "rounding");

    // Group conversion and unknown entries keep the list open after the feedback.
    openList(stored(), d);
    // Clears what the earlier rows played, so that the two entries of 8 below belong to rows 4 and
    // 5.
    feedback.clear();
    run(4);
    run(5);
    EXPECT_EQ(d->messages.size(), 3u);
    EXPECT_TRUE(listIsPresented());
    EXPECT_EQ(feedback.kinds(), (std::vector<int>{8, 8}));
    // A row outside the list plays nothing.
    list->performAction({0, 6});
    // The list has six entries, so row 6 is one past the end and is refused before the feedback.
    EXPECT_EQ(feedback.kinds().size(), 2u);
}

TEST_F(QuickActionListTest, ShareIsSentOnlyOnceTheListHasGone) {
    auto d = recorder();
    openList({"share"}, d);
    // Called without settling, to look at the moment when the dismissal has started but not
    // finished.
    list->performAction({0, 0});
    EXPECT_TRUE(d->messages.empty());
    settle();
    ASSERT_EQ(d->messages.size(), 1u);
    EXPECT_EQ(d->messages[0].name, "share");
    // The recorder asked at delivery whether the list was presented, so this proves the order and
    // not just the final state.
    EXPECT_FALSE(d->messages[0].listOnScreen);
}

TEST_F(QuickActionListTest, CameraPushesTheScannerAndKeepsTheList) {
    openList({"cam"}, recorder());
    run(0);
    EXPECT_TRUE(listIsPresented());
    // The list and the scanner on top of it; going back leads to the list again.
    EXPECT_EQ(nav->viewControllers().size(), 2u);
    EXPECT_NE(nav->topViewController(), list);
}

TEST_F(QuickActionListTest, WithoutADelegateEveryClosingEntryStillCloses) {
    // Covers rounding, share, a fee, a rate and a pair. The currencies A and B are made up, so
    // closing does not depend on known codes either.
    for (const std::string code : {"currency_rounding", "share", "tf_1_x", "cr_A_B_1", "cc_A_B"}) {
        openList({code});
        run(0);
        EXPECT_FALSE(listIsPresented()) << code;
    }
}

TEST_F(QuickActionListTest, AnEditorsSaveShowsWhenItPopsBack) {
    openList({"cam"});
    // Opens the editor directly instead of going through the plus button's sheet.
    list->openFeeEditor();
    settle();
    auto fee = std::dynamic_pointer_cast<QAEditCustomFee>(nav->topViewController());
    ASSERT_TRUE(fee);
    fee->titleTextField()->setText("Card");
    fee->exchangeFeeTextField()->setText("2");
    // A successful save also pops the editor, which is why the list is expected on top once things
    // have settled.
    ASSERT_TRUE(fee->save());
    settle();
    EXPECT_EQ(nav->topViewController(), list);
    // The new entry is appended at the end, and the list has picked it up from the settings
    // without being opened again.
    EXPECT_EQ(list->tableArray(), (std::vector<std::string>{"cam", "tf_2_Card"}));
    EXPECT_EQ(list->collectionView()->numberOfItems(0), 2);
}

} // namespace
