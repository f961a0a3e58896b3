// The list's table: sections, rows and their cells, headers, swipes and selection.
#include <algorithm>

#include "app/bookmarks/BookmarkCellFill.hpp"
#include "app/bookmarks/BookmarkDefaultCell.hpp"
#include "app/bookmarks/BookmarkListActions.hpp"
#include "app/bookmarks/BookmarkPrivateCell.hpp"
#include "app/bookmarks/BookmarkTotalCell.hpp"
#include "app/bookmarks/BookmarksVC.hpp"
#include "app/interface-kit/FeedbackManager.hpp"
#include "app/preferences/ThemeManager.hpp"
#include "app/preferences/UserDefaultsManager.hpp"
#include "platform/foundation/Date.hpp"
#include "platform/foundation/NumberFormatter.hpp"
#include "platform/foundation/StringFormat.hpp"
#include "platform/foundation/StringTable.hpp"
#include "platform/graphics/Font.hpp"
#include "platform/ui/ContextualAction.hpp"

namespace {

// Section and row pass through unchanged, so the table and the model must number their sections
// alike: section 2, row 0 of the table is {2, 0} in the model.
BookmarkIndexPath modelPath(ui::IndexPath p) {
    return BookmarkIndexPath{p.section, p.row};
}

// With no minimum of fraction digits a whole amount gets no padding zeros: 5.0 becomes "5", not
// "5.00". If the formatter yields nothing, the text is empty.
std::string plainDecimal(double value) {
    foundation::NumberFormatter f;
    f.setNumberStyle(foundation::NumberFormatter::Style::decimal);
    f.setMinimumFractionDigits(0);
    return f.string(value).value_or("");
}

} // namespace

int BookmarksVC::numberOfSections(ui::TableView&) {
    return model_.sectionCount();
}

// Row counts come straight from the model, so the model must be up to date before the table is
// told of inserted or deleted rows.
int BookmarksVC::numberOfRows(ui::TableView&, int section) {
    return model_.rowCount(section);
}

// The model's row kind picks one of three cells. An index without a kind falls back to the totals
// cell, so the table still gets a cell; heightForRow makes the same fallback and must stay in
// step.
std::shared_ptr<ui::TableViewCell> BookmarksVC::cellForRow(ui::TableView& table, ui::IndexPath path) {
    auto kind = model_.rowKind(modelPath(path));
    if (!kind || *kind == BookmarkListModel::RowKind::totals) {
        auto cell = table.dequeueReusableCell(BookmarkTotalCell::reuseIdentifier, path);
        // Here -1 stands for "no row"; fillTotalCell shows its no-total state when the model has
        // no line for the number it gets.
        fillTotalCell(*cell, kind ? path.row : -1);
        return cell;
    }
    auto item = model_.item(modelPath(path));
    auto self = std::static_pointer_cast<BookmarksVC>(shared_from_this());
    // A locked row gets only its delegate and its looks. Nothing of the record is handed to the
    // cell, so its title and amounts stay out of the view.
    if (*kind == BookmarkListModel::RowKind::locked) {
        auto cell = std::static_pointer_cast<BookmarkPrivateCell>(
            table.dequeueReusableCell(BookmarkPrivateCell::reuseIdentifier, path));
        cell->setDelegate(std::static_pointer_cast<BookmarkPrivateCellDelegate>(self));
        cell->updateAppearance();
        return cell;
    }
    auto cell = std::static_pointer_cast<BookmarkDefaultCell>(
        table.dequeueReusableCell(BookmarkDefaultCell::reuseIdentifier, path));
    cell->setDelegate(std::static_pointer_cast<BookmarkDefaultCellDelegate>(self));
    fillDefaultCell(*cell, *item);
    return cell;
}

// The cast is unchecked, so the caller must pass a cell dequeued under BookmarkTotalCell's
// identifier.
void BookmarksVC::fillTotalCell(ui::TableViewCell& tableCell, int row) {
    auto line = model_.totalLine(row);
    auto& cell = static_cast<BookmarkTotalCell&>(tableCell);
    if (!line) return cell.showNoTotal();
    cell.setTotalData({line->inputCurrency, line->amount, line->outputCurrency});
    cell.configure();
    cell.setShowOptionals(!model_.isOutputCurrencyDiffers());
    cell.configure();
}

// Cells are reused, so flags such as the lock's are set both ways, not just switched on; otherwise
// a public card could inherit the lock of the private one shown before it.
void BookmarksVC::fillDefaultCell(BookmarkDefaultCell& cell, const QuondelTapeItem& item) {
    cell.titleLabel()->setText(item.title);
    // The flag is taken from the record, not the label, because an empty title is shown as a
    // single space. The title editor turns that space back into empty text.
    cell.setEnableTitleCell(!item.title.empty());
    // An untitled card keeps its title line's height.
    if (item.title.empty()) cell.titleLabel()->setText(" ");
    cell.inputCurrencyCodeLabel()->setText(item.inputCurrency);
    cell.inputFlagImage()->setImage(BookmarkCellFill::flag(item.inputCurrency));
    cell.outputCurrencyCodeLabel()->setText(item.outputCurrency);
    cell.outputFlagImage()->setImage(BookmarkCellFill::flag(item.outputCurrency));
    cell.inputLabel()->setText(plainDecimal(item.inputValue));
    // rate_ takes precedence when set, otherwise the latest rates are used. The rate multiplies
    // the input: 20 at a rate of 1.5 shows 30 in the output currency.
    auto rate = (rate_ ? rate_ : BookmarkListModel::latestRates())(item.inputCurrency, item.outputCurrency);
    // Without a rate the amount label keeps what it showed.
    if (rate) BookmarkCellFill::showAmount(*cell.outputLabel(), item.inputValue * *rate, item.outputCurrency);
    cell.setIsSelectionIndicatorHidden(!selectionMode_);
    cell.privateLockBtn()->setHidden(!item.isPrivate);
    cell.setEnableLockViewInCell(item.isPrivate);
    // The layout is forced now, so updateAppearance runs on a cell already laid out for its new
    // texts.
    cell.setNeedsLayout();
    cell.layoutIfNeeded();
    cell.updateAppearance();
}

// Both swipe sides ask this first, so selection mode and a row's place under the top bar are
// weighed in one spot.
bool BookmarksVC::canEditRow(ui::TableView&, ui::IndexPath path) {
    return model_.canEditRow(modelPath(path), selectionMode_, isRowUnderTopBar(path));
}

double BookmarksVC::heightForRow(ui::TableView&, ui::IndexPath path) {
    auto kind = model_.rowKind(modelPath(path));
    return BookmarkListModel::rowHeight(kind.value_or(BookmarkListModel::RowKind::totals));
}

std::shared_ptr<ui::View> BookmarksVC::viewForHeader(ui::TableView& table, int section) {
    double width = table.bounds().width();
    auto header = ui::make<ui::View>(ui::Rect{0, 0, width, BookmarkListModel::headerHeight});
    header->setBackgroundColor(table.backgroundColor());
    // The label is inset by 20 on both sides: a table 320 wide gives 280. Below 40 the width stops
    // at 0 instead of turning negative.
    auto label =
        ui::make<ui::Label>(ui::Rect{20, 0, std::max(0.0, width - 40), BookmarkListModel::headerHeight});
    label->setBackgroundColor(ui::Color{0, 0, 0, 0});
    label->setTextColor(ThemeManager::contrastTextColor());
    label->setTextAlignment(graphics::TextAlignment::center);
    // The scale factor is added to the size, not multiplied: a factor of 2 gives 16.
    label->setFont(bodyFont(UserDefaultsManager::shared().fontScaleFactor() + 14,
                            graphics::FontWeight::regular, graphics::FontWeight::medium));
    label->setText(model_.headerTitle(section, foundation::Date::now()));
    header->addSubview(label);
    return header;
}

std::optional<ui::SwipeActionsConfiguration> BookmarksVC::trailingSwipeActions(ui::TableView& table,
                                                                               ui::IndexPath path) {
    if (!canEditRow(table, path)) return std::nullopt;
    auto item = model_.item(modelPath(path));
    if (!item) return std::nullopt;
    // The actions can outlive the screen, so they hold it weakly; once it is gone they do nothing
    // to the list but still call done.
    std::weak_ptr<BookmarksVC> weak = weakThis();
    // Both act on the record the row showed when the actions were built.
    std::string uuid = item->uuid;
    auto remove = std::make_shared<ui::ContextualAction>(
        ui::ContextualAction::Style::destructive, foundation::localizedCapitalized(foundation::T("Delete")),
        [weak, uuid, path](ui::ContextualAction&, ui::View&, const std::function<void(bool)>& done) {
            // The uuid decides which record goes; the path only finds its day and the row to
            // animate out.
            if (auto s = weak.lock()) s->deleteRow(uuid, path);
            FeedbackManager::shared().play(5);
            done(true);
        });
    auto more = std::make_shared<ui::ContextualAction>(
        ui::ContextualAction::Style::normal, foundation::localizedCapitalized(foundation::T("More")),
        [weak, path](ui::ContextualAction&, ui::View&, const std::function<void(bool)>& done) {
            if (auto s = weak.lock()) s->showRowActions(path);
            done(true);
        });
    return ui::SwipeActionsConfiguration{{remove, more}, false};
}

std::optional<ui::SwipeActionsConfiguration> BookmarksVC::leadingSwipeActions(ui::TableView& table,
                                                                              ui::IndexPath path) {
    if (!canEditRow(table, path)) return std::nullopt;
    auto label = std::make_shared<ui::ContextualAction>(
        ui::ContextualAction::Style::normal, model_.leadingSwipeTitle(modelPath(path)),
        [weak = weakThis(), path](ui::ContextualAction&, ui::View&, const std::function<void(bool)>& done) {
            if (auto s = weak.lock()) s->beginTitleEditing(path);
            // Reports false because the tap merely opens the editor; the title is saved later,
            // when editing ends.
            done(false);
        });
    label->backgroundColor = ThemeManager::darkBaseColor();
    return ui::SwipeActionsConfiguration{{label}, true};
}

void BookmarksVC::deleteRow(const std::string& uuid, ui::IndexPath path) {
    // The day is counted before the deletion, while the record is still in it. With three records
    // one row can be animated out; with one, the day's section may go too, which deleting a row
    // can't express, so the list is reloaded instead.
    auto day = model_.dayIndex(path.section);
    bool onlyOfDay = !day || model_.recordsOfDay(*day).size() < 2;
    // After a failed deletion the reload brings the list back in line with the store.
    if (!BookmarkListActions(store()).deleteItem(uuid)) {
        reloadData(true, false);
        return;
    }
    if (onlyOfDay || !tableView_) {
        reloadData(true, false);
        return;
    }
    std::weak_ptr<BookmarksVC> weak = weakThis();
    tableView_->performBatchUpdates(
        [&] {
            // This comes before deleteRows because the table then compares counts: of three rows
            // it expects the model to report two.
            reloadData(false, false);
            tableView_->deleteRows({path});
        },
        [weak](bool) {
            // The full reload waits for the end of the animation, so it doesn't cut it short.
            if (auto s = weak.lock()) s->reloadData(true, false);
        });
}

void BookmarksVC::didSelectRow(ui::TableView& table, ui::IndexPath path) {
    if (!selectionMode_) return;
    auto item = model_.item(modelPath(path));
    if (!item) return; // the totals section
    // A hidden private record is deselected at once and leaves before the lists are touched, so it
    // never joins the selection.
    if (model_.isHiddenPrivate(*item)) {
        table.deselectRow(path, false);
        return;
    }
    // The uuid and the path are added together; didDeselectRow must take out both.
    selectedUUIDs_.push_back(item->uuid);
    selectedIndexpaths_.push_back(path);
    showSelectionTitle();
    FeedbackManager::shared().play(0);
}

void BookmarksVC::didDeselectRow(ui::TableView&, ui::IndexPath path) {
    if (!selectionMode_) return;
    auto item = model_.item(modelPath(path));
    if (!item) return;
    // Each list is searched by value, so an entry missing from one doesn't stop its removal from
    // the other.
    if (auto it = std::find(selectedUUIDs_.begin(), selectedUUIDs_.end(), item->uuid);
        it != selectedUUIDs_.end())
        selectedUUIDs_.erase(it);
    if (auto it = std::find(selectedIndexpaths_.begin(), selectedIndexpaths_.end(), path);
        it != selectedIndexpaths_.end())
        selectedIndexpaths_.erase(it);
    showSelectionTitle();
    FeedbackManager::shared().play(0);
}
