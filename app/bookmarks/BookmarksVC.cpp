/*
 * Runs the bookmark list screen. `reloadData` is the centre: it rebuilds the model from the store,
 * the settings and the rates, then updates title, buttons, empty label and table. Store
 * notifications, theme changes, the privacy lock and the menu's settings all end there.
 * Multi-select state lives in `selectionMode_` and the selected UUIDs, which decide the title, the
 * menu and what is shared or removed. Callbacks that may outlive the screen hold it weakly and do
 * nothing once it is gone.
 */
#include "app/bookmarks/BookmarksVC.hpp"

#include <algorithm>

#include "app/bookmarks/BookmarkDefaultCell.hpp"
#include "app/bookmarks/BookmarkListActions.hpp"
#include "app/bookmarks/BookmarkMoreMenu.hpp"
#include "app/bookmarks/BookmarkPrivacyLock.hpp"
#include "app/bookmarks/BookmarkPrivateCell.hpp"
#include "app/bookmarks/BookmarkShareText.hpp"
#include "app/bookmarks/BookmarkTotalCell.hpp"
#include "app/bookmarks/BookmarksBundle.hpp"
#include "app/bookmarks/BookmarksVCInterface.hpp"
#include "app/interface-kit/FeedbackManager.hpp"
#include "app/interface-kit/HKAlertAction.hpp"
#include "app/interface-kit/HKAlertController.hpp"
#include "app/interface-kit/ImageUtilities.hpp"
#include "app/interface-kit/InterfaceIdiom.hpp"
#include "app/interface-kit/KTWatchScrollIndicator.hpp"
#include "app/pickers/KeyboardDoneBar.hpp"
#include "app/preferences/ColorOperations.hpp"
#include "app/preferences/FormatterManager.hpp"
#include "app/preferences/SettingsKeys.hpp"
#include "app/preferences/ThemeManager.hpp"
#include "app/preferences/UserDefaultsManager.hpp"
#include "platform/foundation/NotificationCenter.hpp"
#include "platform/foundation/StringFormat.hpp"
#include "platform/foundation/StringTable.hpp"
#include "platform/graphics/Font.hpp"
#include "platform/ui/ActivityViewController.hpp"
#include "platform/ui/AlertController.hpp"
#include "platform/ui/Animation.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/InterfaceFile.hpp"
#include "platform/ui/KeyboardNotifications.hpp"
#include "platform/ui/LongPressGestureRecognizer.hpp"
#include "platform/ui/NavigationController.hpp"
#include "platform/ui/PopoverPresentationController.hpp"
#include "platform/ui/TapGestureRecognizer.hpp"

// The interface builder is registered once per process, by the first instance, under the same name
// that is passed to the base class; the two must stay equal.
BookmarksVC::BookmarksVC() : HKModalViewContoller("BookmarkVC") {
    static const bool registered = [] {
        ui::InterfaceFile::add<BookmarksVC>("BookmarkVC", &BookmarksVCInterface::build);
        return true;
    }();
    (void)registered;
}

// Works only once a shared pointer owns the screen, so it must not be called from the constructor.
std::weak_ptr<BookmarksVC> BookmarksVC::weakThis() {
    return std::static_pointer_cast<BookmarksVC>(shared_from_this());
}

// A store given to this screen takes precedence over the shared one. The choice is made on each
// call, so nothing here should keep the reference for later.
QuondelDBManager& BookmarksVC::store() const {
    return store_ ? *store_ : QuondelDBManager::shared();
}

// Connects a table to this screen; null only drops the current one. The screen must already be
// owned by a shared pointer, because it hands itself out as data source and delegate.
void BookmarksVC::setTableView(std::shared_ptr<ui::TableView> table) {
    tableView_ = std::move(table);
    if (!tableView_) return;
    auto self = std::static_pointer_cast<BookmarksVC>(shared_from_this());
    tableView_->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
    tableView_->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
    // Each kind of cell is registered under its own reuse identifier, the name by which a row has
    // to ask for it.
    tableView_->registerCell(BookmarkDefaultCell::reuseIdentifier,
                             [] { return ui::make<BookmarkDefaultCell>(); });
    tableView_->registerCell(BookmarkPrivateCell::reuseIdentifier,
                             [] { return ui::make<BookmarkPrivateCell>(); });
    tableView_->registerCell(BookmarkTotalCell::reuseIdentifier,
                             [] { return ui::make<BookmarkTotalCell>(); });
    // The screen holds the table and the table holds the recognizer, so a strong capture in its
    // closure would keep all three alive for ever.
    std::weak_ptr<BookmarksVC> weak = self;
    tableView_->addGestureRecognizer(
        std::make_shared<ui::LongPressGestureRecognizer>([weak](ui::GestureRecognizer& g) {
            if (auto s = weak.lock()) s->handleLongPress(g);
        }));
    tableView_->setContentInset(ui::EdgeInsets{0, 0, 40, 0});
    // Multi-select mode relies on several rows being selected at once.
    tableView_->setAllowsMultipleSelection(true);
}

void BookmarksVC::viewDidLoad() {
    HKModalViewContoller::viewDidLoad();
    if (emptyLabel_) emptyLabel_->setText(foundation::T("List is empty."));
    setupEditors();
    // This ends in a reload, so the list is filled as soon as the view has loaded, before it
    // appears.
    updateDefaultUI();
    if (auto title = topbarTitleLabel()) {
        // Lets the title receive the double tap added below, which scrolls the list to its top.
        title->setUserInteractionEnabled(true);
        std::weak_ptr<BookmarksVC> weak = weakThis();
        auto twoTaps = std::make_shared<ui::TapGestureRecognizer>([weak](ui::GestureRecognizer&) {
            if (auto s = weak.lock()) s->doubleTapped();
        });
        twoTaps->numberOfTapsRequired = 2;
        title->addGestureRecognizer(twoTaps);
    }
}

void BookmarksVC::viewDidAppear(bool animated) {
    HKModalViewContoller::viewDidAppear(animated);
    std::weak_ptr<BookmarksVC> weakSelf = weakThis();
    auto& center = foundation::NotificationCenter::defaultCenter();
    // Both keyboard observers are taken anew on each appearance and released in
    // `viewDidDisappear`, so a covered screen does not react to another screen's keyboard.
    keyboardShows_ = center.addObserver(ui::keyboardWillShowNotification, nullptr,
                                        [weakSelf](const foundation::Notification& n) {
                                            if (auto s = weakSelf.lock()) s->keyboardWillShow(n);
                                        });
    keyboardHides_ = center.addObserver(ui::keyboardWillHideNotification, nullptr,
                                        [weakSelf](const foundation::Notification& n) {
                                            if (auto s = weakSelf.lock()) s->keyboardWillHide(n);
                                        });
    if (storeChanges_) return;
    // One subscription for the screen's life: a change made while the screen is covered still
    // reaches the list.
    std::weak_ptr<BookmarksVC> weak = weakThis();
    storeChanges_ = foundation::NotificationCenter::defaultCenter().addObserver(
        QuondelDBManager::changeNotification, nullptr, [weak](const foundation::Notification&) {
            // Reloads without animation, even while covered, so the rows are current when the
            // screen shows again.
            if (auto s = weak.lock()) s->reloadData(true, false);
        });
}

// Hands the table and its container to the driver on each call, once both exist. Before that the
// driver is returned as it is, so callers check `made()` before they use an indicator.
ScrollIndicatorDriver& BookmarksVC::scrollIndicator() {
    if (tableView_ && mainContainerView()) indicator_.indicator(tableView_, mainContainerView());
    return indicator_;
}

void BookmarksVC::viewDidDisappear(bool animated) {
    HKModalViewContoller::viewDidDisappear(animated);
    // The store's changes still reach a covered list; the keyboard's do not.
    keyboardShows_.reset();
    keyboardHides_.reset();
}

void BookmarksVC::updateDefaultUI() {
    if (const auto& indicator = scrollIndicator().made())
        colourScrollIndicator(*indicator, UserDefaultsManager::shared().themeModeSelected());
    if (auto image = topbarTitleImage()) image->setImage(std::nullopt);
    // The base class styles the bar first; the buttons are set after it so that this screen's
    // images and actions have the last word.
    HKModalViewContoller::updateDefaultUI();
    applyTopBarButtons();
    if (kbToolbar_) kbToolbar_->applyTheme(UserDefaultsManager::shared().themeModeSelected() == 1);
    if (tableView_) {
        // The background is set before the empty label's colour, which is computed to contrast
        // with it. A table without a background counts as opaque black.
        tableView_->setBackgroundColor(view()->backgroundColor());
        if (emptyLabel_) {
            emptyLabel_->setTextColor(
                contrastingTextColor(tableView_->backgroundColor().value_or(ui::Color{0, 0, 0, 1})));
            emptyLabel_->setFont(bodyFont(UserDefaultsManager::shared().fontScaleFactor() + 16,
                                          graphics::FontWeight::regular, graphics::FontWeight::medium));
        }
    }
    // Reloading makes the table ask for its rows again, so they are shown under the new theme.
    reloadData(true, false);
}

// Gives the two bar buttons their roles and can run any number of times, as each theme update
// calls it. Alone in its navigation controller, the screen has the more button in
// `topbarOtherBtn`; otherwise, also without a navigation controller, that button goes back and
// `topbarCloseBtn` opens the menu.
void BookmarksVC::applyTopBarButtons() {
    auto other = topbarOtherBtn(), close = topbarCloseBtn();
    if (!other || !close) return;
    auto* nav = navigationController();
    const bool alone = nav && nav->viewControllers().size() == 1;
    auto more = BookmarksBundle::image("b_more");
    auto moreImage = more ? tinted(*more, ThemeManager::tintColor()) : std::nullopt;
    std::weak_ptr<BookmarksVC> weak = weakThis();
    auto showMore = [weak](ui::Control&) {
        if (auto s = weak.lock()) s->showShareActionSheet();
    };
    if (alone) {
        // Presented: the more button, and the base class's close.
        other->setTitle(std::nullopt, ui::stateNormal);
        other->setImage(moreImage, ui::stateNormal);
        // Removes only the target added by an earlier run and leaves others in place. Without
        // this, each theme update would add a handler and one tap would open several menus.
        if (moreTarget_ >= 0) other->removeTarget(moreTarget_);
        moreTarget_ = other->addTarget(showMore, ui::touchUpInside);
        other->setHidden(false);
        close->setTitle(std::nullopt, ui::stateNormal);
        close->setImage(topBarSymbol("xmark"), ui::stateNormal);
        close->setHidden(false);
        return;
    }
    // Pushed or embedded: back, and the more button in the close button's place.
    moreTarget_ = -1;
    other->setTitle(std::nullopt, ui::stateNormal);
    other->setImage(topBarSymbol("chevron.backward"), ui::stateNormal);
    // Clearing all targets makes any remembered target number stale, which is why `moreTarget_`
    // was set to -1 above.
    other->removeAllTargets();
    other->addTarget(
        [weak](ui::Control&) {
            if (auto s = weak.lock()) s->backBtnTapped();
        },
        ui::touchUpInside);
    other->setHidden(false);
    close->setTitle(std::string(), ui::stateNormal);
    close->setImage(moreImage, ui::stateNormal);
    // Whatever this button did before is removed, so that a tap opens the menu and does nothing
    // else.
    close->removeAllTargets();
    close->addTarget(showMore, ui::touchUpInside);
    close->setHidden(false);
}

void BookmarksVC::backBtnTapped() {
    if (auto* nav = navigationController()) nav->popViewController(true);
}

// Rebuilds the model in every case. `animated` reloads the table with a cross-fade whatever
// `reloadTable` says; with both false the table's rows are left alone and only the model and the
// surrounding views change.
void BookmarksVC::reloadData(bool reloadTable, bool animated) {
    if (auto title = topbarTitleLabel()) title->setText(foundation::T("Bookmarks"));
    model_.reload(store(), BookmarkListModel::Settings::current(),
                  rate_ ? rate_ : BookmarkListModel::latestRates());
    // Replaces the plain title set above, so it has to come after it.
    if (selectionMode_) showSelectionTitle();
    if (auto more = moreButton()) {
        // Counts private records too, so the menu stays reachable when all the records are locked.
        more->setEnabled(model_.recordCount() > 0);
        more->setHidden(model_.recordCount() == 0);
    }
    // Comes after the more button's own visibility and overrides it where both are the same
    // button.
    if (isPadIdiom() && !isInPopover())
        if (auto other = topbarOtherBtn()) other->setHidden(true);
    if (emptyLabel_) emptyLabel_->setHidden(model_.dayCount() > 0);
    if (!tableView_) return;
    if (animated) {
        // The closure shares ownership of the table, so it stays valid for as long as the
        // transition needs it.
        auto table = tableView_;
        ui::View::transition(*table, 0.3, ui::transitionCrossDissolve, [table] { table->reloadData(); });
    } else if (reloadTable) {
        tableView_->reloadData();
    }
}

// Entering and leaving both start from an empty selection. The selection is cleared before the
// reload because `reloadData` writes the selected count into the title.
void BookmarksVC::setSelectionMode(bool on) {
    selectionMode_ = on;
    selectedUUIDs_.clear();
    selectedIndexpaths_.clear();
    if (tableView_)
        for (auto p : tableView_->indexPathsForSelectedRows())
            tableView_->deselectRow(p, false);
    reloadData(true, false);
}

void BookmarksVC::showSelectionTitle() {
    if (auto title = topbarTitleLabel())
        title->setText(BookmarkMoreMenu::selectionTitle(selectedUUIDs_.size()));
}

void BookmarksVC::selectionButtonTapped(BookmarkDefaultCell& cell) {
    if (!tableView_) return;
    // A cell that is not at a row of the table has no path, and its tap is ignored.
    auto path = tableView_->indexPath(cell);
    if (!path) return;
    // The circle selects through the same path as a tap on the row.
    if (!tableView_->isRowSelected(*path)) {
        tableView_->selectRow(*path, true, ui::TableView::ScrollPosition::none);
        didSelectRow(*tableView_, *path);
    } else {
        tableView_->deselectRow(*path, true);
        didDeselectRow(*tableView_, *path);
    }
}

void BookmarksVC::togglePrivacyLock() {
    std::weak_ptr<BookmarksVC> weak = weakThis();
    // The handlers are positional: first the change, then the failure. Both run later, after the
    // identity check, when the screen may be gone.
    BookmarkPrivacyLock::toggle({[weak] {
                                     auto s = weak.lock();
                                     if (!s) return;
                                     // The model reads the flipped flag here, which turns locked
                                     // rows into saved ones or back.
                                     s->reloadData(true, false);
                                     FeedbackManager::shared().play(0);
                                 },
                                 [weak](const std::string& message) {
                                     auto s = weak.lock();
                                     if (!s) return;
                                     s->showAlert(message);
                                     FeedbackManager::shared().play(3);
                                 }});
}

void BookmarksVC::showAlert(const std::string& message) {
    auto alert =
        std::make_shared<ui::AlertController>(std::string(), message, ui::AlertController::Style::alert);
    alert->addAction(ui::AlertAction(foundation::T("Okay"), ui::AlertAction::Style::defaultStyle));
    present(alert, true);
}

void BookmarksVC::doubleTapped() {
    if (tableView_) tableView_->setContentOffset(ui::Point{0, 0}, true);
}

bool BookmarksVC::isRowUnderTopBar(ui::IndexPath path) const {
    // Checked first so that a question about a row never causes the view to load.
    if (!tableView_ || !isViewLoaded()) return false;
    // `view()` is not const, hence the cast; the view is only used as the target of the
    // conversion.
    auto root = const_cast<BookmarksVC*>(this)->view();
    ui::Rect row = tableView_->convertRectTo(tableView_->rectForRow(path), root.get());
    double bar = topbarContainerView() ? topbarContainerView()->frame().height() : 0;
    // Compares the row's top in the screen's coordinates. With a bar 60 high, a row starting at 95
    // counts as under it and one starting at 100 does not; without a bar the limit is 40.
    return row.minY() < bar + 40;
}

void BookmarksVC::handleLongPress(ui::GestureRecognizer& gesture) {
    // Reacting only to the start gives one sheet per press, although a long press goes through
    // several states. In multi-select mode the press is ignored.
    if (gesture.state() != ui::GestureState::began || !tableView_ || selectionMode_) return;
    auto path = tableView_->indexPathForRow(gesture.location(tableView_.get()));
    if (!path) return;
    showRowActions(*path);
}

void BookmarksVC::showShareActionSheet() {
    auto menu = BookmarkMoreMenu::make(model_, selectionMode_, selectedUUIDs_.size());
    auto alert = HKAlertController::make(menu.title, menu.message, nullptr);
    std::weak_ptr<BookmarksVC> weak = weakThis();
    for (const auto& entry : menu.entries) {
        auto style = entry.cancelStyle   ? HKAlertActionStyle::cancel
                     : entry.destructive ? HKAlertActionStyle::destructive
                                         : HKAlertActionStyle::defaultStyle;
        // The action and title are copied into the closure, as `menu` is local and gone by the
        // time an entry is tapped.
        auto kind = entry.action;
        auto title = entry.title;
        alert->addAction(HKAlertAction::make(entry.title, style, std::nullopt, [weak, kind, title] {
            auto s = weak.lock();
            if (!s) return;
            using A = BookmarkMoreMenu::Action;
            switch (kind) {
            case A::share:
                s->shareItems();
                break;
            case A::remove:
                // Removal goes through a confirmation, which is given the tapped entry's title,
                // not straight to `removeItems`.
                s->confirmRemove(title);
                break;
            case A::toggleSelection:
                // Inside multi-select this is the entry titled "Clear Selection" or "Cancel
                // Selection"; both leave the mode.
                s->setSelectionMode(!s->selectionMode_);
                break;
            case A::toggleTotalRow:
                // The stored value is flipped as it is at the tap, and before the reload, which
                // reads the settings again.
                UserDefaultsManager::shared().setBool(!UserDefaultsManager::isBookmarkTotalViewShown(),
                                                      SettingsKey::isBookmarkTotalViewShown);
                s->reloadData(true, true);
                break;
            case A::toggleTotalsBy:
                UserDefaultsManager::shared().setBool(!UserDefaultsManager::isTotalsByInput(),
                                                      SettingsKey::isTotalsByInput);
                s->reloadData(true, true);
                break;
            case A::cancel:
                // Cancel also ends multi-select; outside it, the menu just closes.
                if (s->selectionMode_) s->setSelectionMode(false);
                break;
            }
        }));
    }
    HKAlertController::presentAlert(alert, *this, moreButton());
}

void BookmarksVC::removeItems() {
    // The removal must come before `setSelectionMode(false)`, which empties the UUID list it uses.
    // The hide flag comes from the model, so it matches what the list is showing.
    BookmarkListActions(store()).removeItems(selectedUUIDs_, model_.settings().hidePrivate);
    FeedbackManager::shared().play(5);
    setSelectionMode(false);
}

void BookmarksVC::shareItems() {
    // Starts from the shareable records and narrows them, so a private record hidden in the
    // meantime is not sent even if its UUID is still selected. The result keeps the list's order,
    // newest first, not the order of selection.
    auto items = model_.shareableItems();
    // With nothing selected, all the shareable records are sent.
    if (selectionMode_ && !selectedUUIDs_.empty())
        std::erase_if(items, [&](const QuondelTapeItem& item) {
            return std::find(selectedUUIDs_.begin(), selectedUUIDs_.end(), item.uuid) == selectedUUIDs_.end();
        });
    presentShareSheet(items, moreButton());
}

std::shared_ptr<ui::Button> BookmarksVC::moreButton() const {
    auto* nav = navigationController();
    // Must use the same condition as `applyTopBarButtons`; otherwise `reloadData` would disable or
    // hide the wrong button and the sheets would point at it.
    return nav && nav->viewControllers().size() == 1 ? topbarOtherBtn() : topbarCloseBtn();
}

void BookmarksVC::presentShareSheet(const std::vector<QuondelTapeItem>& items,
                                    const std::shared_ptr<ui::View>& sender) {
    // The text is made once, at the rates known now, and does not change while the sheet is open.
    auto text = BookmarkShareText::make(
        items, rate_ ? rate_ : BookmarkListModel::latestRates(), [](double amount, const std::string& code) {
            return FormatterManager::formattedAmount(amount, code, false, false, KTCurrencyDecimal::auto_,
                                                     false, true);
        });
    auto sheet = std::make_shared<ui::ActivityViewController>(
        std::vector<ui::ActivityViewController::Item>{{text, std::nullopt, std::nullopt}});
    // A shared selection ends multi-select; a cancelled share keeps it for another try.
    sheet->completionWithItemsHandler = [weak = weakThis()](const std::optional<std::string>&,
                                                            bool completed) {
        auto s = weak.lock();
        // The check for a selection keeps an ordinary share from triggering a needless reload.
        if (s && completed && !s->selectedUUIDs_.empty()) s->setSelectionMode(false);
    };
    // A popover at the sender where the list's sheets are popovers.
    if (sender && (traitCollection().isRegularByRegular() || isInPopover())) {
        sheet->setModalPresentationStyle(ui::ModalPresentationStyle::popover);
        // The source view is set before presenting, so the popover has its anchor when it opens;
        // without a sender the default style is kept.
        sheet->popoverPresentationController()->setSourceView(sender);
    }
    present(sheet, true);
}
