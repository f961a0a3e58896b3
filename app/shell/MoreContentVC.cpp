/*
 * Shows the rows of one mode as a reorderable list and carries out the tapped one. The ids come
 * from the settings when the view loads and stay in tableArray_, which the data source, taps and
 * moves all index; MoreContentItem turns an id into what is shown and done. A tap either pushes a
 * screen or dismisses the sheet and then calls the delegate. A long press drives the list's
 * interactive movement, and moveItem writes the new order back to the settings.
 */
#include "app/shell/MoreContentVC.hpp"

#include <algorithm>
#include <cmath>

#include "app/bookmarks/BookmarksVC.hpp"
#include "app/charts/GraphVC.hpp"
#include "app/interface-kit/ImageUtilities.hpp"
#include "app/interface-kit/KTWatchScrollIndicator.hpp"
#include "app/pickers/CurrencyVC.hpp"
#include "app/pickers/DenominationVC.hpp"
#include "app/pickers/ExchangeBoardVC.hpp"
#include "app/pickers/SelectionMode.hpp"
#include "app/preferences/ThemeManager.hpp"
#include "app/preferences/UserDefaultsManager.hpp"
#include "app/quick-actions/KeypadIcons.hpp"
#include "app/shell/MCCell.hpp"
#include "app/shell/MoreContentItem.hpp"
#include "packages/rates/KTCurrencyManager.hpp"
#include "platform/foundation/StringFormat.hpp"
#include "platform/foundation/StringTable.hpp"
#include "platform/ui/Application.hpp"
#include "platform/ui/InterfaceFile.hpp"
#include "platform/ui/LayoutConstraint.hpp"
#include "platform/ui/LongPressGestureRecognizer.hpp"
#include "platform/ui/NavigationController.hpp"
#include "platform/ui/Window.hpp"

// The interface file "MoreContentVC": the list filling the main container.
struct MoreContentVCFile {
    // The owner gets just a weak reference to the list, so the returned view tree has to keep it
    // alive.
    static std::shared_ptr<ui::View> build(MoreContentVC& owner) {
        auto [root, container] = makeScreenRoot(owner);
        auto list = ui::make<ui::CollectionView>();
        addConstrained(*container, {list});
        ui::LayoutConstraint::activate({
            list->topAnchor().constraintEqualTo(container->topAnchor()),
            list->leadingAnchor().constraintEqualTo(container->leadingAnchor()),
            list->trailingAnchor().constraintEqualTo(container->trailingAnchor()),
            list->bottomAnchor().constraintEqualTo(container->bottomAnchor()),
        });
        owner.collectionView_ = list;
        return root;
    }
};

MoreContentVC::MoreContentVC() : HKModalViewContoller("MoreContentVC") {
    // A function-local static, so the builder is registered once, at the first construction,
    // however many screens are made. The name has to match the one passed to the base class.
    static const bool registered = [] {
        ui::InterfaceFile::add<MoreContentVC>("MoreContentVC", &MoreContentVCFile::build);
        return true;
    }();
    (void)registered;
}

// The mode has to be set before the view loads, because loadItems reads it there; setting it later
// does not reload the rows. Without a mode the list stays empty.
std::shared_ptr<MoreContentVC> MoreContentVC::make(std::optional<currentMode> mode,
                                                   std::shared_ptr<MoreContentVCDelegate> delegate) {
    auto screen = std::make_shared<MoreContentVC>();
    screen->setViewMode(mode);
    screen->setDelegate(std::move(delegate));
    return screen;
}

// Passes the current list and container to the driver on each call, so callers need no setup step
// of their own.
ScrollIndicatorDriver& MoreContentVC::scrollIndicator() {
    driver_.indicator(collectionView(), mainContainerView());
    return driver_;
}

// The list gets its delegate, data source and cell factory first and the rows last, because
// loadItems ends in reloadData, which relies on all three.
void MoreContentVC::viewDidLoad() {
    HKModalViewContoller::viewDidLoad();
    auto self = std::dynamic_pointer_cast<MoreContentVC>(selfController());
    if (auto cv = collectionView()) {
        auto& layout = cv->collectionViewLayout();
        layout.minimumInteritemSpacing = collectionViewMinInteritemSpacing;
        layout.minimumLineSpacing = collectionViewMinLineSpacing;
        // One row a line, centred between the margins the item size leaves.
        layout.sectionInset =
            ui::EdgeInsets{0, collectionViewLeadingMarigin, 0, collectionViewTrailingMarigin};
        cv->setDelegate(std::static_pointer_cast<ui::CollectionViewDelegate>(self));
        cv->setDataSource(std::static_pointer_cast<ui::CollectionViewDataSource>(self));
        cv->registerCell(MCCell::reuseIdentifier, [] { return MCCell::make(); });
        // The bottom inset follows the window's safe area so that the last row can scroll clear of
        // it; with no key window the list keeps the bottom inset it had.
        auto inset = cv->contentInset();
        inset.top = 15;
        inset.left = 0;
        inset.right = 0;
        if (auto* window = ui::Application::shared().keyWindow())
            inset.bottom = window->safeAreaInsets().bottom;
        cv->setContentInset(inset);
        // A top inset of 15 needs an offset of -15 for the list to start with that gap showing; at
        // offset 0 the first row would touch the top edge.
        cv->setContentOffset(ui::Point{0, -inset.top}, false);
        cv->setClipsToBounds(true);
        // The recognizer belongs to the list, which belongs to this screen's view. A strong
        // reference in its handler would close a cycle and keep the screen alive.
        std::weak_ptr<MoreContentVC> weak = self;
        auto press = std::make_shared<ui::LongPressGestureRecognizer>([weak](ui::GestureRecognizer& g) {
            auto s = weak.lock();
            auto list = s ? s->collectionView() : nullptr;
            if (list) s->handleLongGesture(g.state(), g.location(list.get()));
        });
        cv->addGestureRecognizer(press);
    }
    updateDefaultUI();
    loadItems();
}

// An empty mode matches neither comparison and ends in the last branch, which clears the ids.
// Stored ids are taken as they are, so one that MoreContentItem does not know still takes up a
// row.
void MoreContentVC::loadItems() {
    auto& settings = UserDefaultsManager::shared();
    if (viewMode_ == currentMode::openWindow) {
        if (topbarTitleLabel())
            topbarTitleLabel()->setText(foundation::localizedCapitalized(foundation::T("View")));
        tableArray_ = settings.storedWindowOrder();
    } else if (viewMode_ == currentMode::bookmark) {
        if (topbarTitleLabel())
            topbarTitleLabel()->setText(foundation::localizedCapitalized(foundation::T("Bookmarks")));
        tableArray_ = settings.storedBookmarkFunctionOrder();
    } else {
        tableArray_.clear();
    }
    if (auto cv = collectionView()) cv->reloadData();
}

void MoreContentVC::updateDefaultUI() {
    const int theme = UserDefaultsManager::shared().themeModeSelected();
    colourScrollIndicator(*scrollIndicator().made(), theme);
    if (topbarTitleImage()) {
        topbarTitleImage()->setImage(std::nullopt);
        topbarTitleImage()->setHidden(false);
    }
    if (topbarTitleLabel()) topbarTitleLabel()->setHidden(false);
    if (const auto& other = topbarOtherBtn()) {
        other->setTitle(std::string(), ui::stateNormal);
        other->setImage(topBarSymbol("questionmark"), ui::stateNormal);
        other->setHidden(true);
        // This method can run more than once. Without removing the earlier target each run would
        // add another, and one tap would then pop several screens. The token is 0 until a target
        // has been added.
        if (backToken_) other->removeTarget(backToken_);
        std::weak_ptr<ui::ViewController> weak = selfController();
        backToken_ = other->addTarget(
            [weak](ui::Control&) {
                if (auto s = std::dynamic_pointer_cast<MoreContentVC>(weak.lock())) s->backBtnTapped();
            },
            ui::touchUpInside);
    }
    if (const auto& close = topbarCloseBtn()) {
        close->setTitle(std::string(), ui::stateNormal);
        close->setImage(topBarSymbol("xmark"), ui::stateNormal);
        close->setHidden(false);
    }
    if (expandBtn()) expandBtn()->setHidden(false);
    if (topbarDragImageView()) topbarDragImageView()->setHidden(true);
    HKModalViewContoller::updateDefaultUI();
    // Read after the base class has done its part, so the list copies the container's colour as it
    // stands at the end of the update.
    if (auto cv = collectionView())
        if (auto container = mainContainerView()) cv->setBackgroundColor(container->backgroundColor());
}

void MoreContentVC::backBtnTapped() {
    if (auto* nav = navigationController()) nav->popViewController(true);
}

int MoreContentVC::numberOfItems(ui::CollectionView&, int) {
    return static_cast<int>(tableArray_.size());
}

std::shared_ptr<ui::CollectionViewCell> MoreContentVC::cellForItem(ui::CollectionView& view,
                                                                   ui::IndexPath path) {
    auto cell = view.dequeueReusableCell(MCCell::reuseIdentifier, path);
    auto row = std::dynamic_pointer_cast<MCCell>(cell);
    if (!row || path.row < 0 || static_cast<std::size_t>(path.row) >= tableArray_.size()) return cell;
    // A reused cell still has the look of its last use, so fonts and colours are set again each
    // time a row is filled.
    row->updateAppearance();
    if (!viewMode_) return cell;
    const auto item = MoreContentItem::find(*viewMode_, tableArray_[static_cast<std::size_t>(path.row)]);
    if (!item) return cell; // an unknown id keeps what the row showed
    if (auto title = row->titleLabel()) title->setText(item->title());
    if (auto icon = row->titleImageView()) {
        const auto image =
            KeypadIcons::named(item->iconName(UserDefaultsManager::shared().fontModeSelected()));
        // A missing asset clears the image; otherwise a reused cell would go on showing the icon
        // of another row.
        icon->setImage(image ? tinted(*image, ThemeManager::tintColor()) : std::nullopt);
    }
    if (item->hidesArrow)
        if (auto arrow = row->arrowImageView()) arrow->setHidden(true);
    return cell;
}

// One row fills a line: with a view 375 wide and margins of 15 the width is ceil(375 - 15 - 15) -
// 1 = 344. The height is fixed at 80.
ui::Size MoreContentVC::sizeForItem(ui::CollectionView&, ui::IndexPath) {
    const double width = view() ? view()->bounds().size.width : 0;
    return {std::ceil(width - collectionViewLeadingMarigin - collectionViewTrailingMarigin) - 1, 80};
}

void MoreContentVC::didSelectItem(ui::CollectionView&, ui::IndexPath path) {
    openItem(path.row);
}

// Rows out of range, a screen without a mode and unknown ids are ignored. The two bookmark actions
// leave the sheet and go to the delegate; the others build a screen and push it inside the sheet.
void MoreContentVC::openItem(int row) {
    if (!viewMode_ || row < 0 || static_cast<std::size_t>(row) >= tableArray_.size()) return;
    const auto item = MoreContentItem::find(*viewMode_, tableArray_[static_cast<std::size_t>(row)]);
    if (!item) return;
    using A = MoreContentItem::Action;
    if (item->action == A::bookmark || item->action == A::bookmarkWithTitle) {
        // The delegate is asked only once the sheet has gone, so what it opens is not covered.
        auto delegate = delegate_;
        const bool withTitle = item->action == A::bookmarkWithTitle;
        // The closure holds copies and not the screen, which may be gone by the time the dismissal
        // ends; its shared pointer keeps the delegate alive until then.
        auto done = [delegate, withTitle] {
            if (!delegate) return;
            const auto op = withTitle ? MoreContentVCDelegate::Op::kbBookmarkWithTitle
                                      : MoreContentVCDelegate::Op::kbBookmark;
            // A delegate may answer just one of the two operations. MoreContentCallbacks, for
            // example, says no for an empty callback, and the tap then does no more than close the
            // sheet.
            if (!delegate->respondsTo(op)) return;
            if (withTitle)
                delegate->kbBookmarkWithTitle();
            else
                delegate->kbBookmark();
        };
        dismiss(true, done);
        return;
    }
    auto* nav = navigationController();
    if (!nav) return;
    std::shared_ptr<ui::ViewController> next;
    switch (item->action) {
    case A::pushBookmarks:
        next = std::make_shared<BookmarksVC>();
        break;
    case A::pushGraph: {
        auto graph = std::make_shared<GraphVC>();
        // The chart opens on the pair of currencies that the settings hold at the moment of the
        // tap.
        auto& catalog = KTCurrencyManager::shared();
        graph->setInputCurrencyObject(catalog.getCurrencyObject(UserDefaultsManager::inputCurrencyCode()));
        graph->setOutputCurrencyObject(catalog.getCurrencyObject(UserDefaultsManager::outputCurrencyCode()));
        next = graph;
        break;
    }
    case A::pushExchangeBoard:
        next = std::make_shared<ExchangeBoardVC>();
        break;
    case A::pushDenominations:
        next = std::make_shared<DenominationVC>();
        break;
    case A::pushFavourites: {
        auto picker = std::make_shared<CurrencyVC>();
        picker->setSelectionMode(SelectionMode::none);
        next = picker;
        break;
    }
    // The bookmark actions have returned above, so this branch is for an action that has no screen
    // here; returning keeps a null controller from being pushed.
    default:
        return;
    }
    nav->pushViewController(next, true);
}

// The target is the row's index after the removal: moving 0 to 2 in a, b, c, d first leaves b, c,
// d and then gives b, c, a, d. With the last row as target the insertion point is the end of the
// shortened list, which is still valid.
void MoreContentVC::moveItem(ui::CollectionView&, ui::IndexPath from, ui::IndexPath to) {
    const auto count = static_cast<int>(tableArray_.size());
    if (from.row < 0 || from.row >= count || to.row < 0 || to.row >= count) return;
    auto id = tableArray_[static_cast<std::size_t>(from.row)];
    tableArray_.erase(tableArray_.begin() + from.row);
    tableArray_.insert(tableArray_.begin() + to.row, std::move(id));
    if (!viewMode_) return;
    auto& settings = UserDefaultsManager::shared();
    // The whole array is stored, under the setting of the current mode, so the two modes keep
    // separate orders.
    if (viewMode_ == currentMode::openWindow)
        settings.setStoredWindowOrder(tableArray_);
    else
        settings.setStoredBookmarkFunctionOrder(tableArray_);
    // Re-setting the keypad order tells the home screen to refresh the converter and the keypad.
    settings.setStoredBasicKeypadOrder(settings.storedBasicKeypadOrder());
}

// While a row is being dragged the list is not clipped and its rows can reach under the top bar;
// an opaque bar hides them there. Passing false takes the background away again.
void MoreContentVC::setTopBarOpaque(bool opaque) {
    const auto& bar = topbarContainerView();
    if (!bar) return;
    if (!opaque) {
        bar->setBackgroundColor(std::nullopt);
        return;
    }
    bar->setBackgroundColor(ThemeManager::effectiveThemeMode() == ThemeMode::light
                                ? graphics::Color::white(1)
                                : ThemeManager::darkBaseColor());
}

// Follows one press through its states: began lifts the row under the finger, changed moves it,
// ended drops it. The list's own movement calls do the reordering; the code around them handles
// the look of the lifted cell, the clipping and the top bar.
void MoreContentVC::handleLongGesture(ui::GestureState state, ui::Point location) {
    auto cv = collectionView();
    if (!cv) return;
    switch (state) {
    case ui::GestureState::began: {
        const auto path = cv->indexPathForItem(location);
        // A press between rows or below the last one lifts nothing.
        if (!path) return;
        if (auto cell = std::dynamic_pointer_cast<MCCell>(cv->cellForItem(*path))) {
            ui::View::animateSpring(0.2, 0, 0.8, 0, 0, [cell] {
                cell->setTransform(graphics::AffineTransform::scale(1.15, 1.15));
                cell->setBackgroundColor(ThemeManager::secondaryTextColor().withAlphaComponent(0.5));
            });
            // Remembered so that the ended state can find the enlarged cell again and shrink it.
            currentDragIndexpath_ = path;
        }
        cv->beginInteractiveMovementForItem(*path);
        // The enlarged cell must be able to draw beyond the list's edges, which clipping would cut
        // off; the ended state turns clipping on again.
        cv->setClipsToBounds(false);
        setTopBarOpaque(true);
        return;
    }
    case ui::GestureState::changed:
        // The lifted cell follows the finger; the item under it is the target.
        cv->updateInteractiveMovementTargetPosition(location);
        return;
    case ui::GestureState::ended: {
        // The cell is looked up by its starting path before the movement is ended, because once
        // the rows have changed places that path may name another one.
        const auto lifted = currentDragIndexpath_;
        if (lifted)
            if (auto cell = std::dynamic_pointer_cast<MCCell>(cv->cellForItem(*lifted))) {
                // The completion runs after the animation, when the screen may already be closed,
                // so it holds the screen weakly and clears the path only if the screen still
                // exists.
                std::weak_ptr<ui::ViewController> weak = selfController();
                ui::View::animateSpring(
                    0.2, 0, 0.8, 0, 0,
                    [cell] {
                        cell->setTransform(graphics::AffineTransform::identity());
                        cell->setBackgroundColor(ThemeManager::backgroundColor());
                    },
                    [weak](bool) {
                        if (auto s = std::dynamic_pointer_cast<MoreContentVC>(weak.lock()))
                            s->currentDragIndexpath_.reset();
                    });
            }
        cv->endInteractiveMovement();
        cv->setClipsToBounds(true);
        setTopBarOpaque(false);
        return;
    }
    default:
        // Cancelled or failed: the rows stay where they were.
        cv->cancelInteractiveMovement();
        return;
    }
}
