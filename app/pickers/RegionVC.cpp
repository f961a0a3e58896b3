/*
 * Runs the region picker: it shows the rows of a RegionList in a collection view, keeps search,
 * section index, scroll indicator and theme in step with them, and reports the pick. Loading the
 * view wires the controls, creates the index and builds the list; a search or a theme update
 * rebuilds the list and then reloads the collection view. Row numbers are positions in the current
 * list, so the flag cache, the index and the cells all depend on that order of rebuild first,
 * reload second. Callbacks hold the controller weakly and do nothing once it is gone.
 */
#include "app/pickers/RegionVC.hpp"

#include <algorithm>

#include "app/interface-kit/KTCollectionViewIndex.hpp"
#include "app/interface-kit/KTWatchScrollIndicator.hpp"
#include "app/pickers/RegionCell.hpp"
#include "app/preferences/SharedConstants.hpp"
#include "app/preferences/ThemeManager.hpp"
#include "app/preferences/UserDefaultsManager.hpp"
#include "packages/rates/KTCurrencyManager.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/foundation/StringFormat.hpp"
#include "platform/foundation/StringTable.hpp"
#include "platform/ui/CollectionView.hpp"
#include "platform/ui/CollectionViewCell.hpp"
#include "platform/ui/CollectionViewDataSource.hpp"
#include "platform/ui/CollectionViewDelegate.hpp"
#include "platform/ui/IndexPath.hpp"
#include "platform/ui/InterfaceFile.hpp"
#include "platform/ui/LayoutConstraint.hpp"
#include "platform/ui/NavigationController.hpp"
#include "platform/ui/PresentationController.hpp"
#include "platform/ui/View.hpp"
#include "platform/ui/ViewController.hpp"

namespace {
// The key names a position, not a region: row 12 of section 0 is "0_12". A cached flag is
// therefore right only until the list is rebuilt.
std::string flagKey(ui::IndexPath p) {
    return std::to_string(p.section) + "_" + std::to_string(p.row);
}
std::string upper(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}
} // namespace

// The interface file "RegionVC": the search bar (hidden) over the collection view.
struct RegionVCFile {
    static std::shared_ptr<ui::View> build(RegionVC& owner) {
        return PickerChrome::build(owner, owner.outlets_);
    }
};

RegionVC::RegionVC() : HKModalViewContoller("RegionVC") {
    // The function-local static runs the registration once, on the first construction, however
    // many pickers are made later.
    static const bool registered = [] {
        ui::InterfaceFile::add<RegionVC>("RegionVC", &RegionVCFile::build);
        return true;
    }();
    (void)registered;
}

// Creates the index on the first call. Code that must cope with its absence, such as
// loadRegionData, tests the member instead of calling this.
const std::shared_ptr<KTCollectionViewIndex>& RegionVC::collectionViewIndex() {
    if (!collectionViewIndex_) {
        // The controller owns the index, so callbacks holding a strong pointer would form a cycle
        // and neither would be released.
        std::weak_ptr<ui::ViewController> weak = selfController();
        const auto screen = [weak] { return std::dynamic_pointer_cast<RegionVC>(weak.lock()); };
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

// Hands the driver the current collection view and container on each call, so callers should come
// through here instead of using driver_ directly.
ScrollIndicatorDriver& RegionVC::scrollIndicator() {
    driver_.indicator(collectionView(), mainContainerView());
    return driver_;
}

void RegionVC::viewDidLoad() {
    HKModalViewContoller::viewDidLoad();
    if (fromExtension_) {
        // The extension's sheet stops at half height.
        ui::ViewController* shown = navigationController();
        // Inside a navigation controller that one is the presented controller and owns the sheet;
        // otherwise the picker itself does.
        if (!shown) shown = this;
        if (shown->presentingViewController())
            if (auto sheet = shown->presentationController(); sheet && sheet->isSheet())
                sheet->setDetents({ui::PresentationController::Detent::medium});
    }
    std::weak_ptr<ui::ViewController> weak = selfController();
    PickerChrome::connect(*this, outlets_, [weak](const std::string& text) {
        if (auto s = std::dynamic_pointer_cast<RegionVC>(weak.lock())) s->searchTextChanged(text);
    });
    if (auto cv = collectionView()) {
        cv->registerCell(RegionCell::reuseIdentifier, [] { return RegionCell::make(); });
        cv->setContentInset(ui::EdgeInsets{0, 30, 50, 30});
        // The cast shares ownership with the controller's own pointer and only changes the
        // interface it is seen through.
        cv->setPrefetchDataSource(
            std::dynamic_pointer_cast<ui::CollectionViewDataSourcePrefetching>(selfController()));
    }
    chrome_.installKeyboardBar(outlets_, [weak] {
        if (auto s = std::dynamic_pointer_cast<RegionVC>(weak.lock())) s->dismissKeyboard();
    });
    // Asking for the index here creates it, which has to happen before loadRegionData below, since
    // that method hands over titles only to an index that exists.
    if (auto container = mainContainerView())
        PickerChrome::placeIndex(*container, collectionViewIndex(), isCompactHeight(*this) ? 30 : 60,
                                 isCompactHeight(*this) ? 30 : 60);
    loadRegionData();
    updateDefaultUI();
    scrollIndicator().made()->setHidden(isCompactHeight(*this));
}

void RegionVC::viewWillAppear(bool animated) {
    HKModalViewContoller::viewWillAppear(animated);
    if (!selectedRegionCode_) return;
    std::weak_ptr<ui::ViewController> weak = selfController();
    const auto code = *selectedRegionCode_;
    // Posted so that the scroll runs in a later turn of the main loop, not in the middle of
    // appearing. The code is copied, so the block does not depend on the selection staying
    // unchanged.
    foundation::RunLoop::main().post([weak, code] {
        if (auto s = std::dynamic_pointer_cast<RegionVC>(weak.lock())) s->scrollToRegion(code, false);
    });
}

void RegionVC::scrollToRegion(const std::string& code, bool animated) {
    const auto& regions = list_.allRegionData();
    const auto at =
        std::find_if(regions.begin(), regions.end(), [&](const KTRegion& r) { return r.code == code; });
    // The region may be missing from the data or filtered out by the search; the list then stays
    // where it is.
    if (at == regions.end()) return;
    if (auto cv = collectionView())
        cv->scrollToItem({0, static_cast<int>(at - regions.begin())}, ui::CollectionView::ScrollPosition::top,
                         animated);
}

void RegionVC::updateDefaultUI() {
    const int theme = static_cast<int>(ThemeManager::effectiveThemeMode());
    const bool light = theme == 1;
    colourScrollIndicator(*scrollIndicator().made(), theme);
    // Only stored here; cellForItem applies it, so visible cells take the new colour through the
    // reload at the end of this method.
    cellTextColor_ = light ? graphics::Color::black() : graphics::Color::white(1);
    if (topbarTitleImage()) {
        topbarTitleImage()->setImage(std::nullopt);
        topbarTitleImage()->setHidden(false);
    }
    if (topbarTitleLabel()) topbarTitleLabel()->setHidden(false);
    HKModalViewContoller::updateDefaultUI();
    std::weak_ptr<ui::ViewController> weak = selfController();
    chrome_.applyButtons(*this, [weak] {
        if (auto s = std::dynamic_pointer_cast<RegionVC>(weak.lock())) s->toggleSearchBar();
    });
    if (topbarDragImageView()) topbarDragImageView()->setHidden(true);
    if (topbarTitleLabel()) topbarTitleLabel()->setText(foundation::T("Region"));
    PickerChrome::applyTheme(*this, outlets_, light, fromExtension_);
    chrome_.applyKeyboardBarTheme(light, UserDefaultsManager::shared().fontScaleFactor());
    auto cv = collectionView();
    if (cv) {
        // The background is passed on from container to collection view, from there to the index
        // on the next line, and to each cell in cellForItem, so this order matters.
        if (auto container = mainContainerView()) cv->setBackgroundColor(container->backgroundColor());
        if (collectionViewIndex_) collectionViewIndex_->setBackgroundColor(cv->backgroundColor());
    }
    loadRegionData();
    // Must follow loadRegionData, so that the rows asked for are those of the rebuilt list.
    if (cv) cv->reloadData();
}

// Rebuilds the list and the index but does not touch the collection view. After the view is on
// screen a caller has to follow up with reloadData, as searchTextChanged and updateDefaultUI do.
void RegionVC::loadRegionData() {
    // Cached flags are keyed by row, and after a rebuild the same row can hold another region.
    imagePreloader_.clear();
    // Tests whether data was set, not whether it has entries: an empty map gives an empty picker,
    // not the package's regions.
    if (regionData_)
        list_.loadRegionData(searchString_, *regionData_, RegionList::displayLocale());
    else
        list_.loadRegionData(searchString_);
    if (!collectionViewIndex_) return;
    // The section index is shown only for the unfiltered list.
    collectionViewIndex_->setHidden(!searchString_.empty());
    collectionViewIndex_->setIndexTitles(list_.indexTitles());
    collectionViewIndex_->invalidateIntrinsicContentSize();
    collectionViewIndex_->setNeedsDisplay();
}

void RegionVC::searchTextChanged(const std::string& text) {
    searchString_ = text;
    loadRegionData();
    if (auto cv = collectionView()) cv->reloadData();
}

void RegionVC::toggleSearchBar() {
    const bool shown = PickerChrome::toggleSearchBar(*this, outlets_);
    // Once the bar is hidden again, the view returns to the selected region, provided the current
    // search text still lets it through.
    if (!shown && selectedRegionCode_) scrollToRegion(*selectedRegionCode_, true);
}

void RegionVC::dismissKeyboard() {
    PickerChrome::dismissKeyboard(*this, outlets_);
}

void RegionVC::didSelectRegion(ui::IndexPath path) {
    const auto& regions = list_.allRegionData();
    if (path.row < 0 || static_cast<std::size_t>(path.row) >= regions.size()) return;
    // Copied before the delegate is called, because the delegate could cause the list to be
    // rebuilt and leave a reference into it dangling.
    const auto identifier = regions[static_cast<std::size_t>(path.row)].localeIdentifier;
    // The delegate may drop the last outside reference to the picker; this one keeps it alive
    // until the closing below is done.
    auto keepAlive = selfController();
    if (delegate_ && delegate_->respondsTo(RegionVCDelegate::Op::regionSelected))
        delegate_->regionSelectedWithRegion(identifier);
    auto* nav = navigationController();
    // With two or more controllers on the stack there is a screen to go back to, so the picker is
    // popped. As the only one, it is closed by dismissing the whole navigation controller, and
    // without one it dismisses itself.
    if (nav && nav->viewControllers().size() > 1)
        nav->popViewController(true);
    else if (nav)
        nav->dismiss(true);
    else
        dismiss(true);
}

void RegionVC::scrollToIndexTitle() {
    if (!collectionViewIndex_) return;
    const auto& titles = collectionViewIndex_->indexTitles();
    // No selected title counts as the first one.
    const int i = collectionViewIndex_->selectedIndex().value_or(0);
    if (i < 0 || static_cast<std::size_t>(i) >= titles.size()) return;
    // Looking up only titles the index shows matters, because the map can still hold positions of
    // titles from earlier builds.
    const auto found = list_.collectionViewIndexData().find(titles[static_cast<std::size_t>(i)]);
    auto cv = collectionView();
    // The row count is taken from the collection view, not the list, as that is what scrollToItem
    // works on.
    if (found == list_.collectionViewIndexData().end() || !cv || found->second >= cv->numberOfItems(0))
        return;
    cv->scrollToItem({0, found->second},
                     found->second == 0 ? ui::CollectionView::ScrollPosition::bottom
                                        : ui::CollectionView::ScrollPosition::top,
                     true);
    // The index's second callback, set up in collectionViewIndex, fades the indicator out again.
    scrollIndicator().show();
}

void RegionVC::prefetchFlags(const std::vector<ui::IndexPath>& paths) {
    const auto& regions = list_.allRegionData();
    for (const auto& p : paths) {
        std::optional<graphics::Image> flag;
        if (p.row >= 0 && static_cast<std::size_t>(p.row) < regions.size())
            flag = KTCurrencyManager::shared()
                       .getCurrencyObject(regions[static_cast<std::size_t>(p.row)].currency)
                       .FlagUIImage();
        // A row without a flag, or beyond the end of the list, has its old entry removed, so
        // cellForItem cannot pick up an outdated image.
        if (flag)
            imagePreloader_.insert_or_assign(flagKey(p), *flag);
        else
            imagePreloader_.erase(flagKey(p));
    }
}

// Dropping an entry costs only time: cellForItem fetches the flag itself when the cache has none.
void RegionVC::cancelPrefetchFlags(const std::vector<ui::IndexPath>& paths) {
    for (const auto& p : paths)
        imagePreloader_.erase(flagKey(p));
}

bool RegionVC::respondsTo(ui::CollectionViewDataSource::Op) const {
    return false;
}

bool RegionVC::respondsTo(ui::CollectionViewDelegate::CollectionOp op) const {
    using Op = ui::CollectionViewDelegate::CollectionOp;
    // These are the five layout and selection operations this class overrides.
    return op == Op::sizeForItem || op == Op::insetForSection || op == Op::minimumLineSpacing ||
           op == Op::minimumInteritemSpacing || op == Op::didSelectItem;
}

ui::Size RegionVC::sizeForItem(ui::CollectionView&, ui::IndexPath) {
    const double width = mainContainerView() ? mainContainerView()->bounds().size.width : 375;
    const int columns = isCompactHeight(*this) ? 2 : 1;
    // The 60 is the left and right content inset of 30 each from viewDidLoad, and the 10 is
    // minimumInteritemSpacing, so these values must change together. A width of 375 in one column
    // gives 375 - 60 = 315; a width of 667 in two gives (667 - 10 - 60) / 2 = 298.5. A 17 point
    // font makes the row 68 high.
    return {(width - (columns - 1) * 10.0 - 60) / columns, 4 * ThemeManager::labelFont(0).pointSize};
}

ui::EdgeInsets RegionVC::insetForSection(ui::CollectionView&, int section) {
    return section == 0 ? ui::EdgeInsets{15, 0, 0, 0} : ui::EdgeInsets{0, 0, 20, 0};
}

std::shared_ptr<ui::CollectionViewCell> RegionVC::cellForItem(ui::CollectionView& view, ui::IndexPath path) {
    auto cell =
        std::dynamic_pointer_cast<RegionCell>(view.dequeueReusableCell(RegionCell::reuseIdentifier, path));
    const auto& regions = list_.allRegionData();
    // A row beyond the list returns the dequeued cell unfilled, and a null cell is passed on as
    // null.
    if (!cell || path.row < 0 || static_cast<std::size_t>(path.row) >= regions.size()) return cell;
    const auto& region = regions[static_cast<std::size_t>(path.row)];
    cell->regionNameLabel()->setHidden(false);
    if (view.backgroundColor()) cell->setCellBackgroundColor(*view.backgroundColor());
    cell->regionNameLabel()->setTextColor(cellTextColor_);
    // A region named "Germany" with the currency "eur" reads "Germany - EUR".
    cell->regionNameLabel()->setText(foundation::localizedCapitalized(region.name) + " - " +
                                     upper(region.currency));
    const auto cached = imagePreloader_.find(flagKey(path));
    // Every fill sets the flag, so a reused cell never keeps another row's.
    cell->flagimageView()->setImage(
        cached != imagePreloader_.end()
            ? std::optional(cached->second)
            : KTCurrencyManager::shared().getCurrencyObject(region.currency).FlagUIImage());
    // Set on every fill for the same reason as the flag: a reused cell could otherwise keep the
    // dot of the selected row.
    cell->selectionIndicator()->setHidden(!selectedRegionCode_ || *selectedRegionCode_ != region.code);
    return cell;
}
