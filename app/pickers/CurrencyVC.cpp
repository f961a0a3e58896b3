/*
 * Shows currencies in a collection view and turns a tap into a pick. With no search, favourites
 * sit in section 0 and all currencies in section 1. A search edit or a heart tap takes one path:
 * the list state changes, loadCurrencyData rebuilds the lists and drops the prepared flags, then
 * the collection reloads, so counts, cells and index agree. configureCell fills cells from state
 * that updateDefaultUI sets beforehand: text colour, heart images and flags by position. A tapped
 * cell's code goes to dispatchCurrencyPick, whose answer decides whether the picker is dismissed,
 * popped or stays open.
 */
#include "app/pickers/CurrencyVC.hpp"

#include <algorithm>
#include <charconv>

#include "app/interface-kit/KTCollectionViewIndex.hpp"
#include "app/interface-kit/KTWatchScrollIndicator.hpp"
#include "app/pickers/CurrencyCell.hpp"
#include "app/pickers/CurrencyHeaderView.hpp"
#include "app/pickers/CurrencyPick.hpp"
#include "app/pickers/PickerChrome.hpp"
#include "app/preferences/SharedConstants.hpp"
#include "app/preferences/ThemeManager.hpp"
#include "app/preferences/UserDefaultsManager.hpp"
#include "packages/rates/KTCurrencyManager.hpp"
#include "packages/rates/KTForex.hpp"
#include "platform/foundation/NumberFormatter.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/foundation/StringFormat.hpp"
#include "platform/foundation/StringTable.hpp"
#include "platform/ui/CollectionReusableView.hpp"
#include "platform/ui/CollectionView.hpp"
#include "platform/ui/CollectionViewCell.hpp"
#include "platform/ui/CollectionViewDataSource.hpp"
#include "platform/ui/CollectionViewDelegate.hpp"
#include "platform/ui/IndexPath.hpp"
#include "platform/ui/InterfaceFile.hpp"
#include "platform/ui/LayoutConstraint.hpp"
#include "platform/ui/LongPressGestureRecognizer.hpp"
#include "platform/ui/NavigationController.hpp"
#include "platform/ui/View.hpp"
#include "platform/ui/ViewController.hpp"

namespace {
// Key of a position in imagePreloader_. The separator keeps positions apart: section 1, row 12
// gives "1_12" and section 11, row 2 gives "11_2", which would both read "112" without it.
std::string positionKey(ui::IndexPath p) {
    return std::to_string(p.section) + "_" + std::to_string(p.row);
}
const graphics::Color kClear{0, 0, 0, 0};
} // namespace

// The interface file "CurrencyVC": the search bar (hidden) over the collection view.
struct CurrencyVCFile {
    // The class names this struct a friend, which is what lets it pass the private outlets_ to the
    // shared picker layout.
    static std::shared_ptr<ui::View> build(CurrencyVC& owner) {
        return PickerChrome::build(owner, owner.outlets_);
    }
};

CurrencyVC::CurrencyVC(std::shared_ptr<KTForex> forex)
    : HKModalViewContoller("CurrencyVC"), list_(KTCurrencyManager::shared()),
      forex_(forex ? std::move(forex) : KTCurrencyManager::shared().forex()) {
    // A function-local static is initialised once per process, so the first picker constructed
    // registers the interface file and later ones skip it.
    static const bool registered = [] {
        ui::InterfaceFile::add<CurrencyVC>("CurrencyVC", &CurrencyVCFile::build);
        return true;
    }();
    (void)registered;
}

// Builds the index on first use and keeps it. Code that must not create it, such as
// loadCurrencyData, reads collectionViewIndex_ directly and checks for null.
const std::shared_ptr<KTCollectionViewIndex>& CurrencyVC::collectionViewIndex() {
    if (!collectionViewIndex_) {
        // The screen owns the index and the index holds these callbacks, so they capture a weak
        // reference; a strong one would form a cycle and the picker would never be released. After
        // the screen is gone the callbacks do nothing.
        std::weak_ptr<ui::ViewController> weak = selfController();
        const auto screen = [weak] { return std::dynamic_pointer_cast<CurrencyVC>(weak.lock()); };
        collectionViewIndex_ = PickerChrome::makeIndex(
            [screen] {
                if (auto s = screen()) s->scrollToIndexTitle();
            },
            [screen] {
                if (auto s = screen()) s->scrollIndicator().fadeOut();
            });
    }
    return collectionViewIndex_;
}

// Hands the current collection view and container to the driver before returning it. Callers here
// dereference made() straight away without a null check, so they must go through this method and
// not use driver_ directly.
ScrollIndicatorDriver& CurrencyVC::scrollIndicator() {
    driver_.indicator(collectionView(), mainContainerView());
    return driver_;
}

void CurrencyVC::viewDidLoad() {
    HKModalViewContoller::viewDidLoad();
    std::weak_ptr<ui::ViewController> weak = selfController();
    PickerChrome::connect(*this, outlets_, [weak](const std::string& text) {
        if (auto s = std::dynamic_pointer_cast<CurrencyVC>(weak.lock())) s->searchTextChanged(text);
    });
    if (auto cv = collectionView()) {
        // The reuse identifiers registered here are the ones cellForItem and
        // viewForSupplementaryElement ask for, so both sides must change together, and
        // registration has to come before the first reload.
        cv->registerSupplementaryView(ui::collectionElementKindSectionHeader,
                                      CurrencyHeaderView::reuseIdentifier,
                                      [] { return CurrencyHeaderView::make(); });
        cv->registerCell(CurrencyCell::favReuseIdentifier, [] { return CurrencyCell::makeFavouriteCell(); });
        cv->registerCell(CurrencyCell::otherReuseIdentifier, [] { return CurrencyCell::makeListCell(); });
        // The 30 on the left and right is the 60 that sizeForItem subtracts from the width;
        // changing one without the other makes the columns miscount their space.
        cv->setContentInset(ui::EdgeInsets{20, 30, 50, 30});
        cv->setPrefetchDataSource(
            std::dynamic_pointer_cast<ui::CollectionViewDataSourcePrefetching>(selfController()));
    }
    chrome_.installKeyboardBar(outlets_, [weak] {
        if (auto s = std::dynamic_pointer_cast<CurrencyVC>(weak.lock())) s->dismissKeyboard();
    });
    loadCurrencyData();
    updateDefaultUI();
    // The collectionViewIndex() call in the arguments creates the index if nothing has asked for
    // it yet.
    if (auto container = mainContainerView())
        PickerChrome::placeIndex(*container, collectionViewIndex(), isCompactHeight(*this) ? 50 : 100, 80);
    scrollIndicator().made()->setHidden(isCompactHeight(*this));
    // The recogniser is attached to the collection view itself, so gesture.view() in
    // handleLongGesture is the collection and locations come out in its coordinates.
    if (auto cv = collectionView())
        cv->addGestureRecognizer(
            std::make_shared<ui::LongPressGestureRecognizer>([weak](ui::GestureRecognizer& g) {
                if (auto s = std::dynamic_pointer_cast<CurrencyVC>(weak.lock())) s->handleLongGesture(g);
            }));
}

void CurrencyVC::viewWillAppear(bool animated) {
    HKModalViewContoller::viewWillAppear(animated);
    // Without a preselected currency the scroll position is left alone.
    if (!selectedCurrencyCode_) return;
    std::vector<std::string> favourites, all;
    for (const auto& c : list_.favCurrencyData())
        favourites.push_back(c.code);
    for (const auto& c : list_.allCurrencyData())
        all.push_back(c.code);
    std::weak_ptr<ui::ViewController> weak = selfController();
    const auto code = *selectedCurrencyCode_;
    // The scroll is posted to the main run loop, so it runs after this call has returned and not
    // in the middle of the appearance. The codes are copied because the lists may be rebuilt in
    // between, and the screen is held weakly because it may have closed by then.
    foundation::RunLoop::main().post([weak, code, favourites, all] {
        auto s = std::dynamic_pointer_cast<CurrencyVC>(weak.lock());
        // The rows below are worked out for the unfiltered sections, so a search begun in the
        // meantime cancels the scroll.
        if (!s || !s->searchString().empty()) return;
        auto cv = s->collectionView();
        if (!cv) return;
        // Favourites are tried first, so a code present in both sections scrolls to its favourite.
        // For example, the third favourite becomes section 0, row 2. A code in neither list
        // scrolls nowhere.
        if (auto f = std::find(favourites.begin(), favourites.end(), code); f != favourites.end())
            cv->scrollToItem({0, static_cast<int>(f - favourites.begin())},
                             ui::CollectionView::ScrollPosition::bottom, false);
        else if (auto a = std::find(all.begin(), all.end(), code); a != all.end())
            cv->scrollToItem({1, static_cast<int>(a - all.begin())}, ui::CollectionView::ScrollPosition::top,
                             false);
    });
}

// An unset mode gives an empty title, while SelectionMode::none is a mode of its own and gives
// "Currencies".
std::string CurrencyVC::title() const {
    if (!selectionMode_) return {};
    switch (*selectionMode_) {
    case SelectionMode::inputCurrency:
        return foundation::T("Convert From");
    case SelectionMode::outputCurrency:
        return foundation::T("Convert To");
    case SelectionMode::baseCurrency:
        return foundation::T("Base Currency");
    case SelectionMode::none:
        return foundation::T("Currencies");
    }
    return {};
}

// Reapplies everything that depends on the theme and ends with a full reload. The order matters:
// the text colour and heart images are read by configureCell, so they must be set before
// reloadData, or the cells would be filled with the previous ones.
void CurrencyVC::updateDefaultUI() {
    const int theme = static_cast<int>(ThemeManager::effectiveThemeMode());
    const bool light = theme == 1;
    colourScrollIndicator(*scrollIndicator().made(), theme);
    cellTextColor_ = light ? graphics::Color::black() : graphics::Color::white(1);
    if (topbarTitleImage()) {
        topbarTitleImage()->setImage(std::nullopt);
        topbarTitleImage()->setHidden(false);
    }
    if (topbarTitleLabel()) topbarTitleLabel()->setHidden(false);
    if (topbarDragImageView()) topbarDragImageView()->setHidden(true);
    HKModalViewContoller::updateDefaultUI();

    std::weak_ptr<ui::ViewController> weak = selfController();
    chrome_.applyButtons(*this, [weak] {
        if (auto s = std::dynamic_pointer_cast<CurrencyVC>(weak.lock())) s->toggleSearchBar();
    });
    favImage_ = topBarSymbol("heart.fill");
    unfavImage_ = topBarSymbol("heart");
    if (topbarTitleLabel()) topbarTitleLabel()->setText(title());
    PickerChrome::applyTheme(*this, outlets_, light, fromExtension_);
    chrome_.applyKeyboardBarTheme(light, UserDefaultsManager::shared().fontScaleFactor());
    auto cv = collectionView();
    if (cv) {
        // The collection copies the container's background and the index then copies the
        // collection's, so this follows applyTheme and keeps that order.
        if (auto container = mainContainerView()) cv->setBackgroundColor(container->backgroundColor());
        if (collectionViewIndex_) collectionViewIndex_->setBackgroundColor(cv->backgroundColor());
    }
    loadCurrencyData();
    if (cv) cv->reloadData();
}

// Rebuilds the data but does not redraw the collection; callers that may change the rows call
// reloadData afterwards.
void CurrencyVC::loadCurrencyData() {
    // Prepared flags are keyed by position, not by code. Once rows move, "0_1" may belong to
    // another currency, so keeping the old entries would show wrong flags.
    imagePreloader_.clear();
    list_.loadCurrencyData();
    if (!collectionViewIndex_) return;
    // The index is hidden during a search and its titles are left as they were; they are refreshed
    // on the first load after the search ends.
    collectionViewIndex_->setHidden(list_.isSearching());
    if (!list_.isSearching()) {
        collectionViewIndex_->setIndexTitles(list_.indexTitles());
        collectionViewIndex_->invalidateIntrinsicContentSize();
        collectionViewIndex_->setNeedsDisplay();
    }
}

void CurrencyVC::searchTextChanged(const std::string& text) {
    // The search string must be set before loading, since loadCurrencyData filters the lists and
    // decides on the index from it.
    list_.setSearchString(text);
    loadCurrencyData();
    if (auto cv = collectionView()) cv->reloadData();
}

void CurrencyVC::toggleSearchBar() {
    PickerChrome::toggleSearchBar(*this, outlets_);
}

void CurrencyVC::dismissKeyboard() {
    PickerChrome::dismissKeyboard(*this, outlets_);
}

// Takes the code from the label of the cell, not from the list, so a position for which the
// collection returns no cell, or a cell with no code yet, picks nothing.
void CurrencyVC::didSelectCurrency(ui::IndexPath indexPath) {
    auto cv = collectionView();
    auto cell = cv ? std::dynamic_pointer_cast<CurrencyCell>(cv->cellForItem(indexPath)) : nullptr;
    if (!cell || cell->currCodeLabel()->text().empty()) return;
    // The delegate's reaction or the closing itself may release the last outside reference to the
    // picker; this one keeps it alive until the method returns.
    auto keepAlive = selfController();
    const auto closing = dispatchCurrencyPick(selectionMode_, cell->currCodeLabel()->text(), delegate_.get(),
                                              isOnlyScreen(*this));
    if (!closing) return;
    if (*closing == CurrencyPickClosing::dismiss) {
        // Inside a navigation controller the whole navigation is dismissed, otherwise just this
        // screen.
        auto* nav = navigationController();
        if (nav)
            nav->dismiss(true);
        else
            dismiss(true);
        return;
    }
    // A root screen has nothing beneath it to pop to, so the picker then stays open.
    if (auto* nav = navigationController(); nav && nav->viewControllers().size() > 1)
        nav->popViewController(true);
}

// Updates the stored favourite, then the tapped heart, then the lists and the collection. The cell
// may be null, as when the context menu's cell has gone before its action runs; the reload redraws
// the hearts in any case.
void CurrencyVC::toggleFavourite(const KTCurrency& currency, CurrencyCell* cell) {
    const bool now = CurrencyList::toggleFavourite(currency.code);
    if (cell) cell->favBtn()->setImage(now ? favImage_ : unfavImage_, ui::stateNormal);
    loadCurrencyData();
    if (auto cv = collectionView()) cv->reloadData();
}

void CurrencyVC::favouriteButtonTapped(CurrencyCell& cell) {
    auto cv = collectionView();
    auto path = cv ? cv->indexPath(cell) : std::nullopt;
    if (!path) return;
    const auto* currency = list_.currencyAt({path->section, path->row});
    if (!currency) return;
    // currencyAt returns a pointer into the list, and toggleFavourite rebuilds that list, so the
    // currency is copied first.
    const KTCurrency picked = *currency;
    toggleFavourite(picked, &cell);
    cv->scrollToItem(*path, ui::CollectionView::ScrollPosition::centeredHorizontally, true);
}

void CurrencyVC::scrollToIndexTitle() {
    // Empty titles must be turned away here: the clamp below would get an upper bound of -1 under
    // a lower bound of 0, which is undefined.
    if (!collectionViewIndex_ || collectionViewIndex_->indexTitles().empty()) return;
    const auto& titles = collectionViewIndex_->indexTitles();
    // No selection counts as the first title, and an index past the end is pulled back. With 5
    // titles, 7 becomes 4.
    const int i =
        std::clamp(collectionViewIndex_->selectedIndex().value_or(0), 0, static_cast<int>(titles.size()) - 1);
    const auto found = list_.collectionViewIndexData().find(titles[static_cast<std::size_t>(i)]);
    auto cv = collectionView();
    if (found == list_.collectionViewIndexData().end() || !cv) return;
    const ui::IndexPath target{found->second.section, found->second.item};
    // The target comes from the list, but the scroll acts on what the collection currently holds,
    // so a position it does not have is ignored.
    if (target.section >= cv->numberOfSections() || target.row >= cv->numberOfItems(target.section)) return;
    const bool heart = target.section == 0 && target.row == 0;
    cv->scrollToItem(
        target, heart ? ui::CollectionView::ScrollPosition::bottom : ui::CollectionView::ScrollPosition::top,
        true);
    scrollIndicator().show();
}

// Looks each flag up ahead of display. A position without a currency or flag is erased, so no flag
// prepared earlier stays under its key, and configureCell looks it up itself.
void CurrencyVC::prefetchItems(const std::vector<ui::IndexPath>& paths) {
    for (const auto& p : paths) {
        const auto* currency = list_.currencyAt({p.section, p.row});
        auto flag = currency ? currency->FlagUIImage() : std::nullopt;
        if (flag)
            imagePreloader_.insert_or_assign(positionKey(p), *flag);
        else
            imagePreloader_.erase(positionKey(p));
    }
}

void CurrencyVC::cancelPrefetching(const std::vector<ui::IndexPath>& paths) {
    for (const auto& p : paths)
        imagePreloader_.erase(positionKey(p));
}

// Optional data source callbacks must be listed here as well as overridden, or this answers false
// for them.
bool CurrencyVC::respondsTo(ui::CollectionViewDataSource::Op op) const {
    using Op = ui::CollectionViewDataSource::Op;
    return op == Op::numberOfSections || op == Op::viewForSupplementaryElement;
}

bool CurrencyVC::respondsTo(ui::CollectionViewDelegate::CollectionOp op) const {
    using Op = ui::CollectionViewDelegate::CollectionOp;
    return op == Op::sizeForItem || op == Op::insetForSection || op == Op::minimumLineSpacing ||
           op == Op::minimumInteritemSpacing || op == Op::didSelectItem || op == Op::referenceSizeForHeader ||
           op == Op::contextMenuForItem;
}

int CurrencyVC::numberOfItems(ui::CollectionView&, int section) {
    return static_cast<int>(list_.currencies(section).size());
}

ui::Size CurrencyVC::sizeForItem(ui::CollectionView&, ui::IndexPath path) {
    // 375 stands in while there is no container. Three columns then give (375 - 20 - 60) / 3,
    // about 98.3 each: two gaps of 10, matching minimumInteritemSpacing, and the side insets of
    // 60.
    const double width = mainContainerView() ? mainContainerView()->bounds().size.width : 375;
    const bool favourites = list_.isFavouritesSection(path.section);
    const int columns = favourites ? (isCompactHeight(*this) ? 5 : 3) : (isCompactHeight(*this) ? 2 : 1);
    const double w = (width - (columns - 1) * 10.0 - 60) / columns;
    return {w, favourites ? 120 : 5 * ThemeManager::labelFont(0).pointSize};
}

ui::EdgeInsets CurrencyVC::insetForSection(ui::CollectionView&, int section) {
    if (section == 0) return {15, 0, 0, 0};
    if (section == 1) return {20, 0, 20, 0};
    return {};
}

ui::Size CurrencyVC::referenceSizeForHeader(ui::CollectionView& view, int) {
    return {view.bounds().size.width, 50};
}

// Falls back to a blank view for other kinds or an unexpected header type, so the collection gets
// a view on each path.
std::shared_ptr<ui::CollectionReusableView> CurrencyVC::viewForSupplementaryElement(ui::CollectionView& view,
                                                                                    const std::string& kind,
                                                                                    ui::IndexPath path) {
    if (kind != ui::collectionElementKindSectionHeader) return ui::make<ui::CollectionReusableView>();
    auto header = std::dynamic_pointer_cast<CurrencyHeaderView>(
        view.dequeueReusableSupplementaryView(kind, CurrencyHeaderView::reuseIdentifier, path));
    if (!header) return ui::make<ui::CollectionReusableView>();
    header->setBackgroundColor(view.backgroundColor());
    header->setSection(path.section);
    if (const auto& label = header->label()) {
        label->setBackgroundColor(view.backgroundColor());
        label->setFont(ThemeManager::currencyHeaderFont(14));
        label->setTextColor(graphics::Color::white(0.5));
        label->setHidden(false);
        label->setText(list_.headerTitle(path.section));
    }
    return header;
}

std::shared_ptr<ui::CollectionViewCell> CurrencyVC::cellForItem(ui::CollectionView& view,
                                                                ui::IndexPath path) {
    const bool favourites = list_.isFavouritesSection(path.section);
    auto cell = std::dynamic_pointer_cast<CurrencyCell>(view.dequeueReusableCell(
        favourites ? CurrencyCell::favReuseIdentifier : CurrencyCell::otherReuseIdentifier, path));
    if (cell) configureCell(*cell, path);
    return cell;
}

// Converts the opener's amount into the given currency, or answers nothing when the amount, source
// currency, rates or the pair's rate is missing. An amount of "12.5" at a rate of 2 formats 25.
std::optional<std::string> CurrencyVC::valueText(const std::string& code) const {
    if (!inputNumberString_ || !inputCurrencyCode_ || !forex_) return std::nullopt;
    const auto latest = forex_->latestExchangeData();
    if (!latest) return std::nullopt;
    double amount = 0;
    const auto& s = *inputNumberString_;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), amount, std::chars_format::fixed);
    // The whole string must be a plain decimal number: "1,234" stops at the comma and "1e5" at the
    // letter, so both give no value.
    if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    const auto rate = latest->getExchangeRate(*inputCurrencyCode_, code);
    if (!rate) return std::nullopt;
    foundation::NumberFormatter formatter;
    if (UserDefaultsManager::isCurrencyRoundingEnabled()) {
        formatter.setNumberStyle(foundation::NumberFormatter::Style::currency);
        formatter.setCurrencyCode(code);
        auto symbol = KTCurrencyManager::shared().getCurrencyObject(code).symbol;
        // A catalog symbol that is empty or contains the decimal separator is replaced by the
        // formatter's own.
        if (symbol.empty() || symbol.find(formatter.decimalSeparator()) != std::string::npos)
            symbol = formatter.currencySymbol();
        formatter.setCurrencySymbol(symbol + " ");
    } else {
        formatter.setMaximumFractionDigits(3);
    }
    return formatter.string(amount * *rate);
}

void CurrencyVC::configureCell(CurrencyCell& cell, ui::IndexPath path) {
    const auto* currency = list_.currencyAt({path.section, path.row});
    if (!currency) return;
    const bool favourites = list_.isFavouritesSection(path.section);
    if (favourites) {
        cell.currNameLabel()->setHidden(true);
        cell.currValueLabel()->setHidden(selectionMode_ == SelectionMode::inputCurrency);
    } else {
        cell.currNameLabel()->setHidden(false);
        cell.currValueLabel()->setHidden(true);
    }
    if (auto cv = collectionView(); cv && cv->backgroundColor())
        cell.setCellBackgroundColor(*cv->backgroundColor());
    cell.currCodeLabel()->setTextColor(cellTextColor_);
    cell.currNameLabel()->setTextColor(cellTextColor_);
    cell.currValueLabel()->setTextColor(cellTextColor_.withAlphaComponent(0.5));
    cell.setDelegate(std::dynamic_pointer_cast<CurrencyCellDelegate>(selfController()));
    cell.favBtn()->setImage(CurrencyList::isFavourite(currency->code) ? favImage_ : unfavImage_,
                            ui::stateNormal);
    cell.currCodeLabel()->setText(currency->code);
    cell.currNameLabel()->setText(foundation::localizedCapitalized(currency->name));
    // Uses the prepared flag when there is one, otherwise loads it now, so prefetching is
    // optional.
    const auto cached = imagePreloader_.find(positionKey(path));
    cell.flagimageView()->setImage(cached != imagePreloader_.end() ? std::optional(cached->second)
                                                                   : currency->FlagUIImage());
    // Every fill sets the value, so a reused cell never shows another row's amount.
    const auto value = cell.currValueLabel()->isHidden() ? std::nullopt : valueText(currency->code);
    cell.currValueLabel()->setText(value.value_or(std::string()));
    // With no selected code the comparison is true for every currency, so the indicator stays
    // hidden.
    cell.selectionIndicator()->setHidden(selectedCurrencyCode_ != currency->code);
}
