/*
 * Drives the currency, region, denomination and exchange-board screens inside an in-memory window
 * and checks what they show, what they store and what they hand back. A test first calls show(),
 * which builds the window and its presenter, then usually open(), which presents a screen modally
 * and lets it settle. Settings and rates are put in place before the screen is built. After that a
 * test acts through the screen's own methods or through window touches and keys, then moves
 * virtual time forward so that transitions end before it looks.
 */
#include <algorithm>

#include "app/interface-kit/HKModalPresentation.hpp"
#include "app/interface-kit/KTCollectionViewIndex.hpp"
#include "app/pickers/CurrencyCell.hpp"
#include "app/pickers/CurrencyHeaderView.hpp"
#include "app/pickers/CurrencyVC.hpp"
#include "app/pickers/DenominationCell.hpp"
#include "app/pickers/DenominationVC.hpp"
#include "app/pickers/ExchangeBoardVC.hpp"
#include "app/pickers/ExchangeCell.hpp"
#include "app/pickers/RegionCell.hpp"
#include "app/pickers/RegionVC.hpp"
#include "app/pickers/tests/support/PickersTestSupport.hpp"
#include "platform/device/DeviceProfile.hpp"
#include "platform/ui/Application.hpp"
#include "platform/ui/Host.hpp"
#include "platform/ui/IndexPath.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/NavigationController.hpp"
#include "platform/ui/PresentationController.hpp"
#include "platform/ui/ViewController.hpp"
#include "platform/ui/Window.hpp"

using pickers_testing::PickersTest;
using pickers_testing::rates;

namespace {

// Keeps the codes in the order they arrive, so comparing the whole vector checks both the value
// and that the picker reported it exactly once.
class CodeOpener final : public CurrencyVCDelegate {
  public:
    bool respondsTo(Op op) const override { return answeredBy<CodeOpener>().contains(op); }
    void currencySelectedWithCode(const std::string& code) override { codes.push_back(code); }
    std::vector<std::string> codes;
};

// Holds the window and the presenter that the tests' screens hang from. Both are empty until
// show() runs, and open() dereferences the presenter, so show() must come first.
class ScreenTest : public PickersTest {
  protected:
    // This body runs before the window, the presenter and the base fixture's members are
    // destroyed, so the shared application is reset while the test's settings, home and virtual
    // time still exist.
    ~ScreenTest() override { ui::Application::shared().reset(); }

    // The default frame is the portrait size of the device set below. A test that passes another
    // frame changes the window only; the device profile stays the same.
    void show(ui::Rect frame = {0, 0, 320, 568}) {
        device::setCurrent(*device::profileNamed("iPhone SE (1st generation)"));
        window = std::make_shared<ui::Window>(frame);
        presenter = std::make_shared<ui::ViewController>();
        window->setRootViewController(presenter);
        window->makeKeyAndVisible();
    }
    // Presents the screen and leaves it ready to inspect. One virtual second covers the timed part
    // of the presentation, drain() runs what was queued on the main run loop, and the layout pass
    // comes last so that it sees the results of both. The returned navigation controller is the
    // one that holds the screen.
    std::shared_ptr<ui::NavigationController> open(std::shared_ptr<ui::ViewController> screen) {
        auto nav = HKModalPresentation::open(std::move(screen), *presenter, presenter->view());
        time.advance(1);
        drain();
        window->layoutIfNeeded();
        return nav;
    }
    // The mode is set before the caller loads or presents the view. Each picker shares the
    // fixture's rate service.
    std::shared_ptr<CurrencyVC> picker(std::optional<SelectionMode> mode) {
        auto vc = std::make_shared<CurrencyVC>(forex);
        vc->setSelectionMode(mode);
        return vc;
    }

    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::ViewController> presenter;
};

// Prepared flags are stored by position, not by currency, so a flag kept across a change of the
// list would turn up on whichever currency now has that position. Both directions are checked:
// from the full list to a search, and back.
TEST_F(ScreenTest, PreparedFlagsAreDroppedWithEveryListChange) {
    show();
    UserDefaultsManager::setFavouriteCurrencies({"GBP", "JPY"});
    auto vc = picker(SelectionMode::none);
    // Asking for the view loads it, so that the collection view exists when its prefetch source is
    // removed on the next line.
    vc->view();
    vc->collectionView()->setPrefetchDataSource({}); // only what the test prepares
    open(vc);
    vc->prefetchItems({{1, 0}, {1, 1}});
    EXPECT_EQ(vc->imagePreloader().size(), 2u);
    vc->searchTextChanged("eur");
    EXPECT_TRUE(vc->imagePreloader().empty());
    vc->prefetchItems({{0, 0}}); // the first search result's flag
    EXPECT_EQ(vc->imagePreloader().count("0_0"), 1u);
    // Position 0_0 held the euro's flag during the search and belongs to GBP, the first favourite,
    // once the search is cleared. An entry left behind would show the wrong flag there.
    vc->searchTextChanged("");
    EXPECT_TRUE(vc->imagePreloader().empty());

    // The first favourite shows its own code and flag, not the search result's.
    auto cv = vc->collectionView();
    auto cell = std::dynamic_pointer_cast<CurrencyCell>(cv->cellForItem({0, 0}));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->currCodeLabel()->text(), "GBP");
    EXPECT_EQ(cell->flagimageView()->image().has_value(), true);
    EXPECT_EQ(cell->flagimageView()->image()->size(),
              KTCurrencyManager::shared().getCurrencyObject("GBP").FlagUIImage()->size());
}

// Here the collection view's own prefetching fills the preloader, instead of the test naming the
// rows.
TEST_F(ScreenTest, FlagsPreparedWhileScrollingMatchTheirRowsAfterASearch) {
    show();
    UserDefaultsManager::setFavouriteCurrencies({"GBP", "JPY"});
    auto vc = picker(SelectionMode::none);
    open(vc);
    auto cv = vc->collectionView();
    // Checks each prepared image against the list as it stands now. A key such as "1_12" is cut at
    // the underscore into section 1, item 12, and the currency found there must own the image. A
    // fatal assertion leaves only this lambda, not the test around it.
    const auto prepared = [&] {
        ASSERT_FALSE(vc->imagePreloader().empty());
        for (const auto& [key, image] : vc->imagePreloader()) {
            const auto cut = key.find('_');
            const auto* currency =
                vc->list().currencyAt({std::stoi(key.substr(0, cut)), std::stoi(key.substr(cut + 1))});
            ASSERT_TRUE(currency) << key;
            EXPECT_EQ(image.size(), currency->FlagUIImage()->size()) << key;
            // Flags of different currencies can have the same size, so the encoded pixels are
            // compared as well.
            EXPECT_EQ(image.pngData(), currency->FlagUIImage()->pngData()) << key << " " << currency->code;
        }
    };
    prepared(); // the rows below the first screen
    vc->searchTextChanged("dollar");
    prepared();
    // Clearing the search from a scrolled position means that the rows prepared next are not
    // simply those of a list standing at its top.
    cv->setContentOffset({0, 400}, false);
    vc->searchTextChanged("");
    prepared();
}

// Section 0 holds the favourites and section 1 the whole list, so JPY can be reached in both. The
// test removes it through the first, adds it back through the second, then holds a finger on a
// favourite.
TEST_F(ScreenTest, ContextMenuAndLongPressOnAFavourite) {
    show();
    UserDefaultsManager::setFavouriteCurrencies({"GBP", "JPY"});
    auto vc = picker(SelectionMode::none);
    open(vc);
    auto cv = vc->collectionView();
    auto menu = cv->contextMenu(cv->frameForItem({0, 1}).center());
    ASSERT_TRUE(menu);
    // The identifier is built from section and item: "0-1" is the second favourite, JPY.
    EXPECT_EQ(menu->identifier, "0-1");
    const auto* remove = menu->findAction("Remove from Favorites");
    ASSERT_TRUE(remove);
    EXPECT_TRUE(remove->attributes & ui::Action::destructive);
    // The handler is called directly, so the stored favourites can be checked without showing the
    // menu or tapping in it.
    remove->handler(*remove);
    EXPECT_EQ(UserDefaultsManager::favouriteCurrencies(), (std::vector<std::string>{"GBP"}));
    const auto& all = vc->list().allCurrencyData();
    // The position is looked up because the order of the full list comes from the catalog, not
    // from this test.
    const auto jpy =
        std::find_if(all.begin(), all.end(), [](const KTCurrency& c) { return c.code == "JPY"; });
    // Brings the row on screen before a menu is asked for at its centre.
    cv->scrollToItem({1, static_cast<int>(jpy - all.begin())}, ui::CollectionView::ScrollPosition::top,
                     false);
    menu = cv->contextMenu(cv->frameForItem({1, static_cast<int>(jpy - all.begin())}).center());
    ASSERT_TRUE(menu && menu->findAction("Add to Favorites"));
    menu->findAction("Add to Favorites")->handler(*menu->findAction("Add to Favorites"));
    // A currency that is added goes to the front: JPY now stands before GBP, although it was
    // second at the start.
    EXPECT_EQ(UserDefaultsManager::favouriteCurrencies(), (std::vector<std::string>{"JPY", "GBP"}));

    // A long press lifts a favourite while the finger is down, and nothing else.
    cv->setContentOffset({0, cv->minimumContentOffset().y}, false);
    // Lays the favourites out again at the top of the list, so that the point computed next lies
    // on a visible cell.
    window->layoutIfNeeded();
    // Touches are sent in window coordinates, while the item's frame is in those of the collection
    // view.
    const auto favourite = cv->convertPointTo(cv->frameForItem({0, 0}).center(), window.get());
    window->sendTouch(ui::TouchPhase::began, favourite);
    time.advance(0.6);
    // The finger stays on the same point, so the press is held for 1.1 seconds in all without
    // dragging the cell anywhere. The second wait gives the lift time to finish before the scale
    // is read.
    window->sendTouch(ui::TouchPhase::moved, favourite);
    time.advance(0.5);
    auto cell = std::dynamic_pointer_cast<CurrencyCell>(cv->cellForItem({0, 0}));
    ASSERT_TRUE(cell);
    EXPECT_EQ(vc->reorderingCell(), cell);
    EXPECT_EQ(cell->transform(), graphics::AffineTransform::scale(1.1, 1.1));
    // With clipping off, the cell enlarged to 1.1 can draw past the edge of the collection view.
    // Clipping has to come back with the release, which is checked below.
    EXPECT_FALSE(cv->clipsToBounds());
    window->sendTouch(ui::TouchPhase::ended, favourite);
    time.advance(1);
    EXPECT_EQ(vc->reorderingCell(), nullptr);
    EXPECT_EQ(cell->transform(), graphics::AffineTransform::identity());
    EXPECT_TRUE(cv->clipsToBounds());
    EXPECT_TRUE(window->presentedMenu()); // the same press opened the item's menu
    window->dismissMenu();
    // A lift without movement must not write a new order.
    EXPECT_EQ(UserDefaultsManager::favouriteCurrencies(), (std::vector<std::string>{"JPY", "GBP"}));
}

TEST_F(ScreenTest, SearchKeyboardCarriesADismissBar) {
    show({0, 0, 390, 844}); // tall enough for a card below the full height
    auto vc = picker(SelectionMode::none);
    open(vc);
    // The screen's top edge in the window. A smaller value means that the sheet stands higher.
    const auto top = [&] { return vc->view()->convertPointTo({0, 0}, window.get()).y; };
    const auto cardTop = top();
    const auto& bar = vc->chrome().kbAccessoryView();
    ASSERT_TRUE(bar);
    EXPECT_EQ(vc->searchBar()->inputAccessoryView(), bar);
    EXPECT_EQ(bar->frame().size, (ui::Size{150, 50}));
    EXPECT_EQ(vc->chrome().kbDismissBtn()->title(ui::stateNormal), std::optional<std::string>("Dismiss"));
    vc->toggleSearchBar();
    time.advance(1);
    EXPECT_TRUE(vc->searchBar()->isFirstResponder());
    const auto fullTop = top();
    EXPECT_LT(fullTop, cardTop); // typing takes the full height
    // Fires the button's action directly, without a touch on the accessory bar.
    vc->chrome().kbDismissBtn()->sendActions(ui::touchUpInside);
    time.advance(1);
    EXPECT_FALSE(vc->searchBar()->isFirstResponder());
    // The margin of 200 points tells a real return to the lower card from a small shift in layout.
    EXPECT_GT(top(), fullTop + 200); // a card again: the stored preference
}

// Opens the search bar by its button and types real key presses, for regions and then for
// currencies, and checks that the bar never covers the first thing in the list.
TEST_F(ScreenTest, SearchResultsStandBelowTheSearchBar) {
    show({0, 0, 390, 844});
    // The bottom of the bar that holds the search field, and a view's top, in the window.
    const auto barBottom = [&] {
        // Relies on the search field being the first responder and sitting directly inside its
        // bar. Without a field the result is 0, which any row would pass, but the expectation has
        // by then already failed the test.
        auto field = std::dynamic_pointer_cast<ui::View>(window->firstResponder());
        EXPECT_TRUE(field);
        auto bar = field ? field->superview() : nullptr;
        return bar ? bar->convertRectTo(bar->bounds(), window.get()).maxY() : 0.0;
    };
    const auto top = [&](const ui::View& v) { return v.convertRectTo(v.bounds(), window.get()).minY(); };
    // The keys go to the window and reach whichever view has the focus, so this takes the path of
    // a typing user instead of calling searchTextChanged(). The wait and the layout pass let the
    // results take their places.
    const auto type = [&](const std::string& text) {
        for (const auto& press : ui::parseKeys(text))
            window->sendKey(press);
        time.advance(1);
        window->layoutIfNeeded();
    };

    auto regions = std::make_shared<RegionVC>();
    open(regions);
    ASSERT_TRUE(window->tapAccessibilityIdentifier("TopBarOtherButton"));
    time.advance(1);
    window->layoutIfNeeded();
    auto first = regions->collectionView()->cellForItem({0, 0});
    ASSERT_TRUE(first);
    EXPECT_GE(top(*first), barBottom()); // opening the bar keeps the first row in sight
    type("bang");
    ASSERT_EQ(regions->list().allRegionData().size(), 1u);
    first = regions->collectionView()->cellForItem({0, 0});
    ASSERT_TRUE(first);
    EXPECT_GE(top(*first), barBottom());
    // Frees the presenter, so that the currency picker below is opened from the same starting
    // point as the region screen.
    regions->dismiss(false);
    drain();

    auto currencies = picker(SelectionMode::none);
    open(currencies);
    ASSERT_TRUE(window->tapAccessibilityIdentifier("TopBarOtherButton"));
    time.advance(1);
    type("dollar");
    const auto headers =
        currencies->collectionView()->visibleSupplementaryViews(ui::collectionElementKindSectionHeader);
    // A search folds favourites and all currencies into a single section, so just one header may
    // be visible.
    ASSERT_EQ(headers.size(), 1u);
    auto header = std::dynamic_pointer_cast<CurrencyHeaderView>(headers.front());
    ASSERT_TRUE(header);
    EXPECT_EQ(header->label()->text(), "Result");
    // The header stands above the first result, so here it is the header's text, not a cell, that
    // must clear the bar.
    EXPECT_GE(top(*header->label()), barBottom());
}

// What a pick writes and whether the screen closes depend on the selection mode and on whether the
// picker is the only screen in its navigation controller. Three combinations are played in turn on
// one presenter.
TEST_F(ScreenTest, PickClosesByModeAndPlace) {
    show();
    UserDefaultsManager::setFavouriteCurrencies({"GBP", "JPY"});
    // Input mode as the only screen: written and dismissed.
    auto vc = picker(SelectionMode::inputCurrency);
    auto opener = std::make_shared<CodeOpener>();
    vc->setDelegate(opener);
    open(vc);
    // Item 1 of section 0 is the second favourite, JPY.
    vc->didSelectCurrency({0, 1});
    time.advance(1);
    drain();
    EXPECT_EQ(UserDefaultsManager::inputCurrencyCode(), "JPY");
    EXPECT_EQ(opener->codes, (std::vector<std::string>{"JPY"}));
    EXPECT_EQ(presenter->presentedViewController(), nullptr);

    // Base mode as the only screen: written, and the picker stays.
    auto base = picker(SelectionMode::baseCurrency);
    auto nav = open(base);
    base->didSelectCurrency({0, 0});
    time.advance(1);
    // Reads the stored key itself, so the check does not depend on the settings' own accessor.
    EXPECT_EQ(settings->appGroupDefaults().stringForKey("baseCurrencyCodeForForexBoard"), "GBP");
    EXPECT_EQ(nav->viewControllers().size(), 1u);
    EXPECT_NE(presenter->presentedViewController(), nullptr);

    // Pushed in none mode: nothing written, popped.
    auto pushed = picker(SelectionMode::none);
    // The base picker is still open from the step before, so this one becomes the second
    // controller and a pop brings the count back to 1.
    nav->pushViewController(pushed, false);
    drain();
    window->layoutIfNeeded();
    pushed->didSelectCurrency({0, 1});
    time.advance(1);
    EXPECT_EQ(nav->viewControllers().size(), 1u);
    EXPECT_EQ(UserDefaultsManager::inputCurrencyCode(), "JPY");
}

// ZAR is not among the favourites, so its only row is in section 1. Opening the picker must scroll
// there, which it does through work queued on the main run loop and run by the drain in open().
TEST_F(ScreenTest, AppearanceScrollsToTheSelectionOnTheNextTurn) {
    show();
    UserDefaultsManager::setFavouriteCurrencies({"GBP"});
    auto vc = picker(SelectionMode::outputCurrency);
    vc->setSelectedCurrencyCode("ZAR");
    open(vc);
    window->layoutIfNeeded();
    const auto& all = vc->list().allCurrencyData();
    // Finds the row by code, since its index depends on the catalog's order.
    const auto at = std::find_if(all.begin(), all.end(), [](const KTCurrency& c) { return c.code == "ZAR"; });
    ASSERT_NE(at, all.end());
    const ui::IndexPath target{1, static_cast<int>(at - all.begin())};
    const auto visible = vc->collectionView()->indexPathsForVisibleItems();
    EXPECT_NE(std::find(visible.begin(), visible.end(), target), visible.end());
    auto cell = std::dynamic_pointer_cast<CurrencyCell>(vc->collectionView()->cellForItem(target));
    ASSERT_TRUE(cell);
    EXPECT_FALSE(cell->selectionIndicator()->isHidden());
}

// Uses the window size of show() turned on its side. No favourites are set here, so the first
// section shows the settings' own defaults, which must number at least five for item 4 to exist.
TEST_F(ScreenTest, LandscapePhoneListsTwoColumns) {
    show({0, 0, 568, 320});
    auto vc = picker(SelectionMode::none);
    open(vc);
    auto cv = vc->collectionView();
    const auto a = cv->frameForItem({1, 0}), b = cv->frameForItem({1, 1});
    EXPECT_DOUBLE_EQ(a.minY(), b.minY());
    // The same top edge and a start beyond the first cell's right edge mean that the two cells
    // stand side by side.
    EXPECT_GT(b.minX(), a.maxX());
    const auto f0 = cv->frameForItem({0, 0}), f4 = cv->frameForItem({0, 4});
    EXPECT_DOUBLE_EQ(f0.minY(), f4.minY()); // five favourites a row
}

// The base currency gets no row of its own: three favourites with EUR as base leave USD and GBP,
// and after the change to USD they leave EUR and GBP.
TEST_F(ScreenTest, BoardShowsRowsAndTakesANewBaseFromThePicker) {
    show();
    UserDefaultsManager::setFavouriteCurrencies({"USD", "EUR", "GBP"});
    UserDefaultsManager::setBaseCurrencyCodeForForexBoard("EUR");
    // With manual updates the opening of the board must not start a download, which the empty
    // pending list confirms below.
    UserDefaultsManager::setUpdateFrequencySelected(UpdateFrequency::manually);
    forex->setLatestExchangeData(rates({{"EUR", 0.8}, {"GBP", 0.5}}, 60));
    auto board = std::make_shared<ExchangeBoardVC>(forex);
    auto nav = open(board);
    auto table = board->tableView();
    ASSERT_EQ(table->numberOfRows(0), 2);
    auto row = std::dynamic_pointer_cast<ExchangeCell>(table->cellForRow({0, 1}));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->currencyCodeLabel()->text(), "GBP");
    // The row gives the value of one unit in the base currency. One GBP is 1 / 0.5 = 2 dollars,
    // and 2 × 0.8 = 1.60 EUR.
    EXPECT_EQ(row->resultValueLabel()->text(), "1.60");
    EXPECT_TRUE(forex->pending.empty());
    EXPECT_TRUE(board->topbarOtherBtn()->isHidden());

    board->showCurrencyPicker();
    drain();
    time.advance(1);
    window->layoutIfNeeded();
    // The board pushes its picker onto its own navigation controller, so the picker is the last
    // controller in the stack.
    auto picked = std::dynamic_pointer_cast<CurrencyVC>(nav->viewControllers().back());
    ASSERT_TRUE(picked);
    picked->didSelectCurrency({0, 0}); // USD, the first favourite
    time.advance(1);
    drain();
    ASSERT_EQ(nav->viewControllers().size(), 1u);
    EXPECT_EQ(board->baseCurrencyCodeBtn()->title(ui::stateNormal), std::optional<std::string>("USD"));
    EXPECT_EQ(table->numberOfRows(0), 2); // EUR, GBP

    // Without rates every row reads "N/A".
    forex->setLatestExchangeData(std::nullopt);
    // The fake service only stores the new value and notifies nobody, so the board has to be told
    // to read it again.
    board->reloadBoard();
    window->layoutIfNeeded();
    row = std::dynamic_pointer_cast<ExchangeCell>(table->cellForRow({0, 0}));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->resultValueLabel()->text(), "N/A");
}

// The rates are 600 seconds old and the chosen frequency is five minutes, 300 seconds, so opening
// the screen must ask for exactly one download. The test then answers it with a different rate.
TEST_F(ScreenTest, DenominationsRefreshAfterAForcedDownload) {
    show();
    UserDefaultsManager::setInputCurrencyCode("EUR");
    UserDefaultsManager::setOutputCurrencyCode("USD");
    UserDefaultsManager::setUpdateFrequencySelected(UpdateFrequency::fiveMinutes);
    forex->setLatestExchangeData(rates({{"EUR", 0.8}}, 600));
    auto table = std::make_shared<DenominationVC>(forex);
    open(table);
    ASSERT_EQ(forex->pending.size(), 1u);
    // Stores the new rates as the latest before the waiting completion is called, so a screen that
    // reads the service in its completion already sees them.
    forex->answer(rates({{"EUR", 0.5}}, 0));
    drain();
    window->layoutIfNeeded();
    auto cell = std::dynamic_pointer_cast<DenominationCell>(table->tableView()->cellForRow({0, 0}));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->currencyCodeLabel()->text(), "€ 5.00");
    // With the new rate, 5 EUR / 0.5 = 10 dollars. The old rate of 0.8 would give 6.25, so this
    // value proves that the table was rebuilt.
    EXPECT_EQ(cell->resultValueLabel()->text(), "$ 10.00");
    EXPECT_EQ(table->titleLabel()->text(), "Frequently Used Bank Notes");
}

} // namespace

namespace {

// The counterpart of CodeOpener for regions: keeps each identifier handed over, in order.
class RegionOpener final : public RegionVCDelegate {
  public:
    bool respondsTo(Op op) const override { return answeredBy<RegionOpener>().contains(op); }
    void regionSelectedWithRegion(const std::string& identifier) override { picked.push_back(identifier); }
    std::vector<std::string> picked;
};

TEST_F(ScreenTest, RegionPickHandsTheLocaleIdentifierAndPops) {
    // The names checked below are English, so the test must not inherit a LANGUAGE setting from
    // the shell that runs it.
    varnel_testing::ScopedEnv language("LANGUAGE", std::nullopt);
    show();
    auto root = std::make_shared<DenominationVC>(forex);
    auto nav = open(root);
    auto regions = std::make_shared<RegionVC>();
    // Three of the four entries are listed. "fr" is the one whose identifier has no region part.
    regions->setRegionData({{"AT", "de_AT"}, {"DE", "de_DE"}, {"US", "en_US"}, {"FR", "fr"}});
    regions->setSelectedRegionCode("US");
    auto opener = std::make_shared<RegionOpener>();
    regions->setDelegate(opener);
    nav->pushViewController(regions, false);
    drain();
    window->layoutIfNeeded();
    ASSERT_EQ(regions->list().allRegionData().size(), 3u);
    auto cell = std::dynamic_pointer_cast<RegionCell>(regions->collectionView()->cellForItem({0, 0}));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->regionNameLabel()->text(), "Austria - EUR");
    EXPECT_TRUE(cell->selectionIndicator()->isHidden());

    // Austria's identifier is "de_AT", so a single match also shows that the search does not look
    // at identifiers.
    regions->searchTextChanged("de");
    EXPECT_EQ(regions->list().allRegionData().size(), 1u); // Germany (DE); Austria's name lacks "de"
    EXPECT_TRUE(regions->collectionViewIndex()->isHidden());
    regions->searchTextChanged("");
    EXPECT_FALSE(regions->collectionViewIndex()->isHidden());

    // Row 2 is the United States. The delegate must get the full locale identifier "en_US", not
    // the region code "US" that was used to mark the selection.
    regions->didSelectRegion({0, 2});
    time.advance(1);
    EXPECT_EQ(opener->picked, (std::vector<std::string>{"en_US"}));
    EXPECT_EQ(nav->viewControllers().size(), 1u);
}

// Presents the same screen twice as a page sheet, and only the fromExtension flag differs.
TEST_F(ScreenTest, ExtensionRegionSheetStopsAtHalfHeight) {
    show();
    for (bool fromExtension : {false, true}) {
        auto regions = std::make_shared<RegionVC>();
        regions->setFromExtension(fromExtension);
        // The sheet is built by hand instead of with open(), because the test needs this exact
        // presentation style and reads the frame from its presentation controller.
        auto nav = std::make_shared<ui::NavigationController>(regions);
        nav->setModalPresentationStyle(ui::ModalPresentationStyle::pageSheet);
        presenter->present(nav, false);
        drain();
        window->layoutIfNeeded();
        const auto frame = nav->presentationController()->frameOfPresentedViewInContainerView();
        // One comparison covers both passes. Half of the 568-point window is 284: the ordinary
        // sheet must start above that line, the extension's sheet on it or below.
        EXPECT_EQ(frame.minY() >= window->bounds().height() / 2, fromExtension) << frame.minY();
        // The presenter must be free again before the next pass presents its own sheet.
        nav->dismiss(false);
        drain();
    }
}

} // namespace
