// The list's sheets (row actions, edit values, removal) and its two inline editors.
#include <algorithm>

#include "app/bookmarks/BookmarkDefaultCell.hpp"
#include "app/bookmarks/BookmarkListActions.hpp"
#include "app/bookmarks/BookmarkShareText.hpp"
#include "app/bookmarks/BookmarkValueText.hpp"
#include "app/bookmarks/BookmarksVC.hpp"
#include "app/bookmarks/KTBioAuthenticator.hpp"
#include "app/interface-kit/FeedbackManager.hpp"
#include "app/interface-kit/HKAlertAction.hpp"
#include "app/interface-kit/HKAlertController.hpp"
#include "app/interface-kit/ViewUtilities.hpp"
#include "app/pickers/CurrencyVC.hpp"
#include "app/preferences/ColorOperations.hpp"
#include "app/preferences/FormatterManager.hpp"
#include "app/preferences/SettingsKeys.hpp"
#include "app/preferences/ThemeManager.hpp"
#include "app/preferences/UserDefaultsManager.hpp"
#include "platform/foundation/Locale.hpp"
#include "platform/foundation/NumberFormatter.hpp"
#include "platform/foundation/StringFormat.hpp"
#include "platform/foundation/StringTable.hpp"
#include "platform/graphics/Font.hpp"
#include "platform/ui/AlertController.hpp"
#include "platform/ui/Control.hpp"
#include "platform/ui/NavigationController.hpp"
#include "platform/ui/PresentationController.hpp"
#include "platform/ui/TransitionCoordinator.hpp"

namespace {

// Looks the key up first and capitalizes the translated text, so the key must be spelled as the
// string table has it.
std::string capitalized(std::string_view key) {
    return foundation::localizedCapitalized(foundation::T(key));
}

// The value as the editor shows it: a full stop as decimal point, no grouping.
std::string plainValue(double value) {
    foundation::NumberFormatter f;
    // The fixed locale keeps the point whatever the user's region: 1234.5 becomes "1234.5", never
    // "1.234,5".
    f.setLocale(foundation::Locale("en_US_POSIX"));
    f.setNumberStyle(foundation::NumberFormatter::Style::decimal);
    f.setUsesGroupingSeparator(false);
    // No forced decimals, so 12 shows as "12", while up to 15 digits keep a small rate from being
    // rounded away before it is edited.
    f.setMinimumFractionDigits(0);
    f.setMaximumFractionDigits(15);
    return f.string(value).value_or("");
}

} // namespace

// Creates the editors once, hidden; beginValueEditing later fills, places and colours the value
// editor. The screen's view must exist, and the screen must already be owned by a shared_ptr, or
// shared_from_this fails.
void BookmarksVC::setupEditors() {
    std::weak_ptr<BookmarksVC> weak = weakThis();
    auto self = std::static_pointer_cast<ui::TextFieldDelegate>(
        std::static_pointer_cast<BookmarksVC>(shared_from_this()));
    setupTitleEditor();

    inputValueTF_ = ui::make<ui::TextField>();
    inputValueTF_->setDelegate(self);
    // The field itself is never seen: it only takes the keyboard's input, and the label in the bar
    // shows its text.
    inputValueTF_->setHidden(true);
    inputValueTF_->setKeyboardType(ui::KeyboardType::decimalPad);
    // Mirrors typing into the label. The closure holds the screen weakly, since the screen owns
    // the field and a strong capture would keep both alive forever.
    inputValueTF_->addTarget(
        [weak](ui::Control&) {
            auto s = weak.lock();
            if (s && s->inputValueEditLabel_) s->inputValueEditLabel_->setText(s->inputValueTF_->text());
        },
        ui::editingChanged);
    view()->addSubview(inputValueTF_);

    // The value editor's bar: what is typed, and "Save". Shown above the keyboard's place.
    kbInputValueAccessoryView_ = ui::make<ui::View>(ui::Rect{0, 0, 150, 70});
    auto divider = ui::make<ui::View>(ui::Rect{0, 0, 150, 1});
    divider->setAutoresizingMask(ui::flexibleWidth);
    // No member keeps the divider; beginValueEditing finds it again by this tag.
    divider->setTag(1);
    inputValueEditLabel_ = ui::make<ui::Label>();
    kbInputDismissBtn_ = ui::make<ui::Button>(ui::Button::Type::system);
    kbInputDismissBtn_->setTitle(capitalized("Save"), ui::stateNormal);
    kbInputDismissBtn_->setAccessibilityIdentifier("saveValueButton");
    kbInputDismissBtn_->addTarget(
        [weak](ui::Control&) {
            if (auto s = weak.lock()) s->saveEditedValue();
        },
        ui::touchUpInside);
    kbInputValueAccessoryView_->addSubview(divider);
    kbInputValueAccessoryView_->addSubview(inputValueEditLabel_);
    kbInputValueAccessoryView_->addSubview(kbInputDismissBtn_);
    kbInputValueAccessoryView_->setHidden(true);
    inputValueTF_->setInputAccessoryView(kbInputValueAccessoryView_);
    view()->addSubview(kbInputValueAccessoryView_);
}

// Gives null for no path, no table, a row that is off screen, or a cell of another type, so
// callers must test the result.
std::shared_ptr<BookmarkDefaultCell> BookmarksVC::rowCell(std::optional<ui::IndexPath> path) const {
    if (!path || !tableView_) return nullptr;
    return std::dynamic_pointer_cast<BookmarkDefaultCell>(tableView_->cellForRow(*path));
}

// Converts the card's bounds, which are in its own coordinates; its frame would be in its
// superview's and give a shifted rectangle.
ui::Rect BookmarksVC::cardFrame(BookmarkDefaultCell& cell) {
    const auto& card = cell.bookmarkView();
    return card->convertRectTo(card->bounds(), view().get());
}

void BookmarksVC::showRowActions(ui::IndexPath path) {
    // No kind means the path no longer matches the model, and the gesture is ignored.
    auto kind = model_.rowKind({path.section, path.row});
    if (!kind) return;
    if (*kind == BookmarkListModel::RowKind::totals) {
        // The flipped setting is stored before the reload, so that the rebuilt totals can follow
        // it.
        bool byInput = !UserDefaultsManager::isTotalsByInput();
        UserDefaultsManager::shared().setBool(byInput, SettingsKey::isTotalsByInput);
        reloadData(true, true);
        FeedbackManager::shared().play(14);
        showMessage(capitalized(byInput ? "Totals by Input" : "Totals by Output"), std::nullopt, true, false);
        return;
    }
    if (*kind == BookmarkListModel::RowKind::locked) return;
    auto item = model_.item({path.section, path.row});
    if (!item) return;
    // Set before any sheet opens: showItemActions and showEditValuesSheet read it to find the
    // row's cell and the path their actions work on.
    rowActionsPath_ = path;
    if (!tableView_ || !isRowUnderTopBar(path)) {
        showItemActions(*item);
        return;
    }
    // A row under the top bar first moves down clear of it, so its card can lift into the sheet.
    double bar = topbarContainerView() ? topbarContainerView()->frame().height() : 0;
    // With a bar of 88, a row top at 60 and an offset of 200, the target is 200 - (88 + 40 - 60) =
    // 132: the content moves down by 68 and the row ends at 128, 40 points below the bar. The
    // lower limit, minus the top inset, stops the table from scrolling past its start, so a row
    // near the top may move less.
    double rowTop = tableView_->convertRectTo(tableView_->rectForRow(path), view().get()).minY();
    ui::Point offset = tableView_->contentOffset();
    double target = std::max(-tableView_->contentInset().top, offset.y - (bar + 40 - rowTop));
    std::weak_ptr<BookmarksVC> weak = weakThis();
    auto table = tableView_;
    // The sheet waits for the end of the scroll, because showItemActions takes a snapshot of the
    // card and presentRowSheet measures its place. The closure carries its own copy of the record,
    // as the local one is gone by then.
    ui::View::animate(
        0.3,
        [table, offset, target] {
            table->setContentOffset(ui::Point{offset.x, target});
        },
        [weak, record = *item](bool) {
            if (auto s = weak.lock()) s->showItemActions(record);
        });
}

// Builds the sheet around a snapshot of the row's card. When the row has no cell on screen there
// is no header, and presentRowSheet then leaves out the lift.
void BookmarksVC::showItemActions(const QuondelTapeItem& item) {
    auto cell = rowCell(rowActionsPath_);
    auto header = cell ? snapshotView(*cell->bookmarkView()) : nullptr;
    auto alert = HKAlertController::make(std::nullopt, std::nullopt, header);
    std::weak_ptr<BookmarksVC> weak = weakThis();
    std::weak_ptr<BookmarkDefaultCell> weakCell = cell;
    // Actions keep the identifier rather than the record, so they work on what the store holds
    // when tapped, not on what it held when the sheet opened.
    const std::string uuid = item.uuid;
    // This helper captures locals by reference and is used only within this call. The stored
    // action captures just weak pointers and its own copy of the function, so an open sheet does
    // not keep the screen or the cell alive.
    auto add = [&](const std::string& title, HKAlertActionStyle style, std::optional<bool> immediate,
                   const std::function<void(BookmarksVC&)>& run) {
        alert->addAction(HKAlertAction::make(title, style, immediate, [weak, weakCell, run] {
            // Every action, "Cancel" too, first gives the row its card back.
            if (auto c = weakCell.lock()) {
                c->setHidden(false);
                c->setAlpha(1);
            }
            if (auto s = weak.lock()) run(*s);
        }));
    };
    using S = HKAlertActionStyle;
    add(capitalized("Share"), S::defaultStyle, std::nullopt, [uuid](BookmarksVC& s) {
        auto items = s.store().fetchItems({uuid});
        s.presentShareSheet(items, s.rowCell(s.rowActionsPath_));
    });
    add(capitalized("Edit Values"), S::defaultStyle, std::nullopt, [uuid](BookmarksVC& s) {
        auto items = s.store().fetchItems({uuid});
        // The record may have gone or been marked deleted while the sheet was open; then no editor
        // opens.
        if (!items.empty() && !items.front().isDeleted) s.showEditValuesSheet(items.front());
    });
    add(foundation::T("Use Conversion"), S::defaultStyle, true, [uuid](BookmarksVC& s) {
        // The list closes only if the conversion was used and the list was itself presented; a
        // pushed or embedded list stays.
        if (BookmarkListActions(s.store()).useConversion(uuid) && s.presentingViewController())
            s.dismiss(true);
    });
    // A lock is offered only where a check can open it again; one already there can always go.
    if (item.isPrivate || KTBioAuthenticator::shared().canAuthenticate()) {
        // Copied when the sheet is built, so the tap does what its title said: a sheet offering
        // "Add Lock" writes true even if the record has changed since.
        bool isPrivate = item.isPrivate;
        add(foundation::T(isPrivate ? "Remove Lock" : "Add Lock"), S::defaultStyle, true,
            [uuid, isPrivate](BookmarksVC& s) {
                BookmarkListActions(s.store()).setPrivate(uuid, !isPrivate);
                s.reloadData(true, false);
            });
    }
    // A copy for the delete action, since the member is overwritten when another row's actions are
    // opened. The identifier names the record to delete, the path the row to take away.
    auto path = rowActionsPath_;
    add(foundation::T("Delete"), S::destructive, std::nullopt, [uuid, path](BookmarksVC& s) {
        if (path) s.deleteRow(uuid, *path);
    });
    add(capitalized("Cancel"), S::cancel, std::nullopt, [](BookmarksVC&) {});
    presentRowSheet(alert, cell, header != nullptr);
}

// Both header rectangles are the card's present frame, so they have to be set before the alert is
// presented. Without a cell the table serves as the source view instead.
void BookmarksVC::presentRowSheet(const std::shared_ptr<HKAlertController>& alert,
                                  const std::shared_ptr<BookmarkDefaultCell>& cell, bool liftCard) {
    if (cell) {
        ui::Rect card = cardFrame(*cell);
        alert->setSourceHeaderStartRect(card);
        alert->setSourceHeaderFinalRect(card);
    }
    HKAlertController::presentAlert(alert, *this,
                                    cell ? std::static_pointer_cast<ui::View>(cell) : tableView_);
    // Only the custom sheet gets the tint and the lifted card; in another style, such as a
    // popover, the row stays visible.
    if (alert->modalPresentationStyle() != ui::ModalPresentationStyle::custom) return;
    alert->view()->setTintColor(withBrightness(ThemeManager::tintColor(), 0.4));
    if (!cell || !liftCard) return;
    // The card lifts into the sheet: the row fades as the sheet rises and stays empty under it.
    ui::View::animateSpring(0.5, 0, 0.5, 0, 0, [cell] { cell->setAlpha(0); });
    std::weak_ptr<BookmarkDefaultCell> weakCell = cell;
    // Trades the faded state for a hidden one with full alpha. Hiding comes first, as the card
    // would flash if alpha returned to 1 while it was visible. The row's actions reset both
    // values, because a tap may come before this has run.
    auto hide = [weakCell] {
        if (auto c = weakCell.lock()) {
            c->setHidden(true);
            c->setAlpha(1);
        }
    };
    // With a coordinator the swap waits until the transition has ended; without one there is no
    // end to wait for, so it happens at once.
    if (auto coordinator = alert->transitionCoordinator())
        coordinator->animateAlongsideTransition({}, hide);
    else
        hide();
}

// Offers the title, both currencies and the value of the record as buttons captioned with their
// present contents. The card is not lifted here, so the row stays in view behind the sheet.
void BookmarksVC::showEditValuesSheet(const QuondelTapeItem& item) {
    auto alert = HKAlertController::make(capitalized("Edit Values"), std::nullopt, nullptr);
    std::weak_ptr<BookmarksVC> weak = weakThis();
    auto path = rowActionsPath_;
    auto cell = rowCell(path);
    // An untitled record would give a blank button, so it gets "Edit Label" instead.
    alert->addAction(HKAlertAction::make(item.title.empty() ? capitalized("Edit Label") : item.title,
                                         HKAlertActionStyle::defaultStyle, std::nullopt, [weak, path] {
                                             auto s = weak.lock();
                                             if (s && path) s->beginTitleEditing(*path);
                                         }));
    using Mode = BookmarkListActions::EditMode;
    // The pairs live only as long as the loop, so each action copies its code and mode along with
    // the record.
    for (const auto& side : {std::pair{item.inputCurrency, Mode::inputCurrency},
                             std::pair{item.outputCurrency, Mode::outputCurrency}})
        alert->addAction(HKAlertAction::make(side.first, HKAlertActionStyle::defaultStyle, std::nullopt,
                                             [weak, item, code = side.first, mode = side.second] {
                                                 if (auto s = weak.lock())
                                                     s->editItemCurrency(item, code, mode);
                                             }));
    // This text is only the button's caption, in the formatter's default locale; the editor starts
    // from plainValue instead.
    foundation::NumberFormatter f;
    f.setNumberStyle(foundation::NumberFormatter::Style::decimal);
    f.setMinimumFractionDigits(0);
    alert->addAction(HKAlertAction::make(f.string(item.inputValue).value_or(""),
                                         HKAlertActionStyle::defaultStyle, std::nullopt, [weak, item] {
                                             if (auto s = weak.lock()) s->beginValueEditing(item);
                                         }));
    std::weak_ptr<BookmarkDefaultCell> weakCell = cell;
    alert->addAction(
        HKAlertAction::make(capitalized("Cancel"), HKAlertActionStyle::cancel, std::nullopt, [weakCell] {
            if (auto c = weakCell.lock()) c->setHidden(false);
        }));
    presentRowSheet(alert, cell, false);
}

void BookmarksVC::editItemCurrency(const QuondelTapeItem& item, const std::string& code,
                                   BookmarkListActions::EditMode mode) {
    // The picker answers with nothing but a currency code, so the record and the side being edited
    // are remembered here for currencySelectedWithCode.
    selectedEditUUID_ = item.uuid;
    editMode_ = mode;
    auto picker = std::make_shared<CurrencyVC>();
    picker->setSelectionMode(SelectionMode::none);
    picker->setSelectedCurrencyCode(code);
    picker->setDelegate(std::static_pointer_cast<CurrencyVCDelegate>(
        std::static_pointer_cast<BookmarksVC>(shared_from_this())));
    // Forgets a sheet from an earlier edit, so that the pick from a pushed picker does not try to
    // close it.
    presentedPicker_.reset();
    if (auto* nav = navigationController()) {
        nav->pushViewController(picker, true);
        return;
    }
    // Embedded without a navigation: the picker comes as a sheet, which the pick closes.
    presentedPicker_ = picker;
    present(picker, true);
}

void BookmarksVC::currencySelectedWithCode(const std::string& code) {
    // The record captured when the picker opened; nothing is written once it is gone.
    bool saved =
        selectedEditUUID_ && BookmarkListActions(store()).changeCurrency(*selectedEditUUID_, editMode_, code);
    // Reports failure both when no record was remembered and when the change was refused.
    reportEdit(saved);
    // A picker in selection mode none pops itself from a navigation, but cannot close a sheet.
    if (auto picker = std::exchange(presentedPicker_, {}).lock();
        picker && picker->presentingViewController())
        picker->dismiss(true);
}

void BookmarksVC::reportEdit(bool saved) {
    if (!saved) FeedbackManager::shared().play(3);
    showMessage(saved ? capitalized("Saved!") : foundation::T("Error"), std::optional<bool>(!saved), true,
                false);
}

bool BookmarksVC::presentationControllerShouldDismiss(ui::PresentationController& controller) {
    return popoverPresentationControllerShouldDismissPopover(controller);
}

bool BookmarksVC::popoverPresentationControllerShouldDismissPopover(ui::PresentationController& controller) {
    // With the container already invisible, the closing animation cannot be seen. The container
    // may be missing, and the dismissal goes ahead either way.
    if (auto container = controller.containerView()) container->setAlpha(0);
    return true;
}

void BookmarksVC::confirmRemove(const std::string& removeTitle) {
    // An empty selection means every item, and the warning says so. This flag only picks the
    // wording; removeItems is called without it.
    bool some = !selectedUUIDs_.empty();
    auto alert = std::make_shared<ui::AlertController>(
        foundation::T("Are you sure ?"),
        foundation::T(some ? "Selected items will be deleted immediately. You can\u2019t undo this action."
                           : "All items will be deleted immediately. You can\u2019t undo this action."),
        ui::AlertController::Style::alert);
    std::weak_ptr<BookmarksVC> weak = weakThis();
    // Cancelling also leaves multi-select, which empties the selection and reloads the list.
    alert->addAction(ui::AlertAction(capitalized("Cancel"), ui::AlertAction::Style::cancel,
                                     [weak](const ui::AlertAction&) {
                                         if (auto s = weak.lock()) s->setSelectionMode(false);
                                     }));
    alert->addAction(
        ui::AlertAction(removeTitle, ui::AlertAction::Style::defaultStyle, [weak](const ui::AlertAction&) {
            if (auto s = weak.lock()) s->removeItems();
        }));
    FeedbackManager::shared().play(10);
    present(alert, true);
}

// Opens the value editor for one record: remembers it, locks the table, fills and places the bar,
// then raises the keyboard. saveEditedValue undoes these steps.
void BookmarksVC::beginValueEditing(const QuondelTapeItem& item) {
    if (!inputValueTF_) return;
    editingUUID_ = item.uuid;
    if (tableView_) {
        // Dimmed and deaf to touches, so no other row can be opened while a value is typed;
        // endValueEditing restores both.
        tableView_->setAlpha(0.2);
        tableView_->setUserInteractionEnabled(false);
    }
    inputValueTF_->setText(plainValue(item.inputValue));
    // Copied by hand, as the label otherwise follows only editing events and would still show the
    // previous edit's text.
    inputValueEditLabel_->setText(inputValueTF_->text());
    // Worked out at each opening, since the view's size may have changed. In a 390 by 844 view
    // with a bottom inset of 34 the bar lies at y 740; the label spans x 20 to 270 and the button
    // 290 to 370. The label's width stops at zero in a view narrower than 140.
    ui::Rect b = view()->bounds();
    kbInputValueAccessoryView_->setFrame(
        ui::Rect{0, b.height() - 70 - view()->safeAreaInsets().bottom, b.width(), 70});
    kbInputValueAccessoryView_->viewWithTag(1)->setFrame(ui::Rect{0, 0, b.width(), 1});
    inputValueEditLabel_->setFrame(ui::Rect{20, 1, std::max(0.0, b.width() - 140), 69});
    kbInputDismissBtn_->setFrame(ui::Rect{b.width() - 100, 1, 80, 69});
    // Colours and fonts are set here rather than in setupEditors, so a theme or font scale changed
    // since then takes effect.
    kbInputValueAccessoryView_->setBackgroundColor(ThemeManager::bookmarkCellBackgroundColor());
    kbInputValueAccessoryView_->viewWithTag(1)->setBackgroundColor(ThemeManager::elevatedBackgroundColor());
    inputValueEditLabel_->setTextColor(ThemeManager::bookmarkDetailColor());
    inputValueEditLabel_->setFont(bodyFont(25, graphics::FontWeight::regular, graphics::FontWeight::medium));
    kbInputDismissBtn_->setTitleFont(bodyFont(UserDefaultsManager::shared().fontScaleFactor() + 14,
                                              graphics::FontWeight::regular, graphics::FontWeight::medium));
    kbInputDismissBtn_->setTitleColor(ThemeManager::tintColor(), ui::stateNormal);
    // The bar's visibility doubles as the sign that an edit is open; saveEditedValue does nothing
    // while it is hidden.
    kbInputValueAccessoryView_->setHidden(false);
    inputValueTF_->becomeFirstResponder();
    if (converterVC_) {
        if (auto cursor = converterVC_->cursorView()) cursor->setHidden(true);
        if (auto cursor = converterVC_->cursorViewSmall()) cursor->setHidden(true);
    }
}

// Shows at most one cursor. With the expression line visible the small cursor appears and the main
// one hides; with it hidden or missing the small one hides and the main one appears, provided the
// cursor setting is on.
void BookmarksVC::restoreConverterCursors() {
    if (!converterVC_) return;
    auto expression = converterVC_->inputExpressionLabel();
    const bool expressionHidden = !expression || expression->isHidden();
    if (auto small = converterVC_->cursorViewSmall()) small->setHidden(expressionHidden);
    if (auto cursor = converterVC_->cursorView())
        cursor->setHidden(!UserDefaultsManager::isShowCursor() || !expressionHidden);
}

// Puts away the keyboard and the bar and frees the table. It expects the editors to exist and
// leaves the converter's cursors to its caller.
void BookmarksVC::endValueEditing() {
    inputValueTF_->resignFirstResponder();
    kbInputValueAccessoryView_->setHidden(true);
    if (tableView_) {
        tableView_->setAlpha(1);
        tableView_->setUserInteractionEnabled(true);
    }
}

void BookmarksVC::saveEditedValue() {
    // Stops a second save, for example from the return key after "Save", once the bar has gone.
    if (!inputValueTF_ || kbInputValueAccessoryView_->isHidden()) return;
    // Taking the identifier out clears it, so a later call cannot write to this record again.
    std::string uuid = std::exchange(editingUUID_, {});
    bool saved = BookmarkListActions(store()).saveValue(uuid, inputValueTF_->text());
    // The editor closes whether or not the value was saved; after a failure the reloaded list
    // shows the stored value and the message tells of the error.
    endValueEditing();
    reloadData(true, false);
    reportEdit(saved);
    restoreConverterCursors();
}

bool BookmarksVC::shouldChangeCharacters(ui::TextField& field, graphics::TextRange range,
                                         const std::string& text) {
    // Only the value field is restricted; a title may hold any text.
    if (&field != inputValueTF_.get()) return true;
    std::string next = field.text();
    // Rejects a start beyond the text, for which replace would throw, and keeps the subtraction in
    // the next step from wrapping below zero.
    if (range.location > next.size()) return false;
    // Judges the whole text as it would become, not just the typed part: in "12.5", replacing one
    // character at 3 with "75" gives "12.75". A length running past the end is cut to what is
    // left.
    next.replace(range.location, std::min(range.length, next.size() - range.location), text);
    return BookmarkValueText::isAcceptable(next);
}

// Return acts as "Save" in the value editor; any other field is taken for the title editor, whose
// text is saved as the keyboard goes.
bool BookmarksVC::textFieldShouldReturn(ui::TextField& field) {
    if (&field == inputValueTF_.get())
        saveEditedValue();
    else
        endTitleEditing();
    return true;
}
